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
    if (arg == "--open" || arg == "--service") {
      (arg == "--open" ? options.open : options.service) = true;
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
    for (const std::string_view name :
         {"--port", "--simulate", "--device-root", "--simulator-log", "--simulator-arg", "--nmea-relay",
          "--nmea-tcp", "--track", "--nmea-log", "--receiver", "--corrections"}) {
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
        options.simulate = SimulatorKindNamed(value);
        if (!options.simulate) {
          error = "--simulate " + value + ": expected board, sirf or nmea";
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
      } else if (name == "--nmea-tcp") {
        options.nmeaTcp = value;
      } else if (name == "--track") {
        options.track = value;
      } else if (name == "--nmea-log") {
        options.nmeaLog = value;
      } else if (name == "--receiver") {
        options.receiver = nmea::ParseReceiverKind(value);
        if (!options.receiver) {
          error = "--receiver " + value + ": expected auto, board, sirf or nmea";
          return std::nullopt;
        }
      } else if (name == "--corrections") {
        options.corrections = value;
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
  if (options.open && options.service) {
    error = "--open and --service exclude each other (a service opens no browser)";
    return std::nullopt;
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
  return "usage: ombrel [--port PATH] [--simulate board|sirf|nmea] [--listen ADDR:PORT] [--device-root DIR]\n"
         "              [--simulator-log FILE] [--simulator-arg ARG]... [--nmea-relay PATH]\n"
         "              [--nmea-tcp ADDR:PORT] [--track FILE.gpx] [--nmea-log FILE] [--corrections URL]\n"
         "              [--receiver auto|board|sirf|nmea] [--open | --service] [--help]\n"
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
         "  --simulate nmea     run on a simulated plain NMEA 0183 receiver (ombrel-sim nmea) on\n"
         "                      the board's port\n"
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
         "  --nmea-tcp ADDR:PORT  serve the same sentences to any number of TCP clients, as NMEA\n"
         "                      servers do (gpsd: gpsd -N -n tcp://127.0.0.1:10110); the port is\n"
         "                      10110 unless given, the address loopback unless --allow-remote.\n"
         "                      A client that does not keep up is dropped. Without the option,\n"
         "                      the user setting HKEY_CURRENT_USER\\Software\\Ombrel value NmeaTcp\n"
         "  --track FILE.gpx    record a GPX 1.1 track from the start: one point per epoch (time,\n"
         "                      position, height, fix, satellites, HDOP, age of corrections); the\n"
         "                      file stays valid when the program is killed; an existing track of\n"
         "                      Ombrel is continued with a new segment. GNSS Status, page Record,\n"
         "                      starts and stops tracks and logs in \\My Documents\\Tracks too\n"
         "  --nmea-log FILE     append the receiver's NMEA sentences, each after the UTC time it\n"
         "                      arrived (the receiver's own replies are left out)\n"
         "  --corrections URL   fetch RTCM 3 corrections on this computer from the start and write\n"
         "                      them into the receiver's port: ntrip://[user[:password]@]host[:port]/mount\n"
         "                      (NTRIP 2.0, falling back to 1.0; port 2101 unless given), ntrip1://...,\n"
         "                      ntrips://... (TLS), tcp://host:port, serial:/dev/ttyUSB1[:baud],\n"
         "                      file:PATH (replayed at its own rate). A password \"-\" is read from\n"
         "                      standard input, so that it is not in the process list\n"
         "  --open              open the page in the default browser (xdg-open) once its URL is\n"
         "                      known; when Ombrel already runs, open the running one's page\n"
         "  --service           run as a service (systemd): no browser is opened, the URL is\n"
         "                      printed without its session token (ombrel --open opens the page)\n"
         "                      and reported to the service manager, which shows it in\n"
         "                      systemctl status\n"
         "  --help              this text\n"
         "\n"
         "Exit status: 0 after the menu ends, or when --open opened the running one's page; 1 when\n"
         "the receiver could not be opened (message \"Cannot connect GPS\") or the program could not\n"
         "start; 2 for a bad command line; 3 when another instance runs (without --open).\n";
}

}  // namespace app
