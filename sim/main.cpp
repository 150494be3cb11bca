// ombrel-sim: receiver simulators and an NTRIP caster for tests, demos and first runs.
#include <cstring>
#include <iostream>
#include <span>
#include <string>
#include <vector>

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

void Usage(std::ostream& out) {
  out << "usage: ombrel-sim MODE [options]   (ombrel-sim MODE --help for its options)\n\nmodes:\n";
  for (const auto& m : kModes)
    out << "  " << m.name << std::string(10 - std::strlen(m.name), ' ') << m.summary << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    Usage(std::cerr);
    return 2;
  }
  std::string mode = argv[1];
  if (mode == "--help" || mode == "-h" || mode == "help") {
    Usage(std::cout);
    return 0;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const auto& m : kModes)
    if (mode == m.name) return m.run(args);
  std::cerr << "ombrel-sim: unknown mode '" << mode << "'\n";
  Usage(std::cerr);
  return 2;
}
