#include "app/ProgramOptions.h"

#include <filesystem>
#include <string_view>

namespace app {
namespace {

// "--name VALUE" or "--name=VALUE"; advances i past what it took.
enum class Taken { No, Yes, Missing };
Taken TakeValue(int argc, char** argv, int& i, std::string_view name, std::string& value) {
  const std::string_view arg = argv[i];
  if (arg == name) {
    if (i + 1 >= argc) return Taken::Missing;
    value = argv[i + 1];
    i += 2;
    return Taken::Yes;
  }
  if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
    value = std::string(arg.substr(name.size() + 1));
    ++i;
    return Taken::Yes;
  }
  return Taken::No;
}

}  // namespace

std::optional<ProgramOptions> ParseProgramOptions(int argc, char** argv, std::string& error) {
  ProgramOptions options;
  int i = 1;
  while (i < argc) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      ++i;
      continue;
    }
    switch (web::TakeListenOption(argc, argv, i, options.listen, error)) {
      case web::OptionResult::Taken:
        continue;
      case web::OptionResult::Error:
        return std::nullopt;
      case web::OptionResult::NotMine:
        break;
    }
    std::string value;
    bool matched = false;
    for (const std::string_view name : {"--port", "--simulate", "--device-root", "--simulator-log",
                                        "--simulator-arg", "--nmea-relay", "--receiver"}) {
      const Taken taken = TakeValue(argc, argv, i, name, value);
      if (taken == Taken::No) continue;
      if (taken == Taken::Missing) {
        error = std::string(name) + " needs a value";
        return std::nullopt;
      }
      matched = true;
      if (value.empty() && name != "--simulator-arg") {
        error = std::string(name) + " needs a value";
        return std::nullopt;
      }
      if (name == "--port") {
        options.port = value;
      } else if (name == "--simulate") {
        if (value == "board")
          options.simulate = SimulatorKind::Board;
        else if (value == "sirf")
          options.simulate = SimulatorKind::Sirf;
        else {
          error = "--simulate " + value + ": expected board or sirf";
          return std::nullopt;
        }
      } else if (name == "--device-root") {
        std::error_code ignored;
        if (!std::filesystem::is_directory(value, ignored)) {
          error = "--device-root " + value + ": not a folder";
          return std::nullopt;
        }
        options.deviceRoot = value;
      } else if (name == "--simulator-log") {
        options.simulatorLog = value;
      } else if (name == "--nmea-relay") {
        options.nmeaRelay = value;
      } else if (name == "--receiver") {
        options.receiver = nmea::ParseReceiverKind(value);
        if (!options.receiver) {
          error = "--receiver " + value + ": expected auto, board, sirf or nmea";
          return std::nullopt;
        }
      } else {
        options.simulatorArguments.push_back(value);
      }
      break;
    }
    if (!matched) {
      error = "unknown option " + std::string(arg);
      return std::nullopt;
    }
  }
  if (options.port && options.simulate) {
    error = "--port and --simulate exclude each other";
    return std::nullopt;
  }
  if (!options.simulate && (!options.simulatorLog.empty() || !options.simulatorArguments.empty()) &&
      options.port) {
    error = "--simulator-log and --simulator-arg apply to a simulated receiver, not to --port";
    return std::nullopt;
  }
  return options;
}

std::string ProgramHelp() {
  return "usage: ombrel [--port PATH] [--simulate board|sirf] [--listen ADDR:PORT] [--device-root DIR]\n"
         "              [--simulator-log FILE] [--simulator-arg ARG]... [--nmea-relay PATH]\n"
         "              [--receiver auto|board|sirf|nmea] [--help]\n"
         "\n"
         "Sets up and watches the handheld's GNSS receiver; the user interface is served to a\n"
         "browser at the URL printed at start. Only one instance runs at a time: a second start\n"
         "prints the URL of the running one and ends.\n"
         "\n"
         "  --port PATH         the receiver's serial port (the device type's \"COM3:\" or \"COM1:\")\n"
         "  --simulate board    run on the simulated survey board (ombrel-sim board, a child that\n"
         "                      ends with the program)\n"
         "  --simulate sirf     run on the simulated SiRF chip, as a handheld of device type 1\n"
         "                      (ombrel-sim sirf)\n"
         "                      With neither option and no port mapping configured (OMBREL_PORT_COM3,\n"
         "                      the Ports setting), the simulated receiver is used.\n" +
         web::ListenOptionsHelp() +
         "  --device-root DIR   the folder that holds the handheld's files (\\My Documents, ...)\n"
         "  --simulator-log FILE  the simulator logs every line it receives and sends to FILE\n"
         "  --simulator-arg ARG   one more argument for the simulator (repeatable), e.g.\n"
         "                      --simulator-arg=--time-scale=0.1\n"
         "  --nmea-relay PATH   hand the receiver's standard NMEA sentences (GGA, GLL, GSA, GSV, GST,\n"
         "                      RMC, VTG, ZDA) to other programs on a pseudo-terminal linked at PATH,\n"
         "                      read-only, e.g. for gpsd: gpsd -N -n PATH. Without the option, the\n"
         "                      user setting HKEY_CURRENT_USER\\Software\\Ombrel value NmeaRelay\n"
         "                      names the path; empty or absent: no relay\n"
         "  --receiver KIND     the receiver kind: auto (the default) listens at each rate before\n"
         "                      anything is sent and opens what the line shows (the survey board,\n"
         "                      the SiRF chip, or any plain NMEA 0183 receiver); board, sirf or\n"
         "                      nmea open that kind only. Without the option, the user setting\n"
         "                      HKEY_CURRENT_USER\\Software\\Ombrel value Receiver names the kind.\n"
         "                      The rate that worked is kept per port (Software\\Ombrel\\LineRates)\n"
         "                      and tried first at the next start\n"
         "  --help              this text\n"
         "\n"
         "Exit status: 0 after the menu ends; 1 when the receiver could not be opened (message\n"
         "\"Cannot connect GPS\") or the program could not start; 2 for a bad command line; 3 when\n"
         "another instance runs.\n";
}

}  // namespace app
