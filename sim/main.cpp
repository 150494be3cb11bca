// ombrel-sim: receiver simulators and an NTRIP caster for tests, demos and first runs.
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "sim/board/BoardMode.h"
#include "sim/caster/CasterMode.h"
#include "sim/nmea/NmeaMode.h"
#include "sim/sirf/SirfMode.h"

namespace {

struct Mode {
  const char* name;
  const char* summary;
  int (*run)(std::span<const std::string> args);
};

// The modes by name. A new mode adds its entry here (see README.md).
const Mode kModes[] = {
    {"board", "the survey board (NMEA + QVR) on a pseudo-terminal", sim::board::RunBoardMode},
    {"sirf", "the SiRF chip on a pseudo-terminal", sim::sirf::RunSirfMode},
    {"nmea", "a plain NMEA 0183 receiver that takes RTCM 3", sim::nmea::RunNmeaMode},
    {"caster", "a small NTRIP caster on 127.0.0.1", sim::caster::RunCasterMode},
};

// The help lists the modes; each mode's own options are in its --help.
std::string ModeList() {
  std::string text = "modes:\n";
  for (const auto& m : kModes) text += platform::HelpEntry(m.name, m.summary);
  text.pop_back();
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  platform::CommandLine line("ombrel-sim",
                             "usage: ombrel-sim MODE [options]   (ombrel-sim MODE --help for its options)",
                             ModeList());
  // Each mode is a subcommand; the words after it are the mode's, read by its own options.
  for (const auto& m : kModes) {
    CLI::App* mode = line.App().add_subcommand(m.name, m.summary);
    mode->set_help_flag();
    mode->prefix_command();
  }
  line.KeepOtherWords();
  if (argc < 2) {
    std::cerr << line.Help();
    return platform::kExitUsage;
  }
  if (auto status = line.ParseAndReport(argc, argv)) return *status;
  for (const auto& m : kModes) {
    const CLI::App* mode = line.App().get_subcommand(m.name);
    if (mode->parsed()) {
      const std::vector<std::string> args = mode->remaining();
      return m.run(args);
    }
  }
  if (line.Remaining().front() == "help") {
    std::cout << line.Help();
    return 0;
  }
  std::cerr << line.Error("unknown mode '" + line.Remaining().front() + "'");
  return platform::kExitUsage;
}
