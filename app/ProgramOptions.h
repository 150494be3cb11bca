#pragma once
// The command line of ombrel.
#include <optional>
#include <string>
#include <vector>

#include "app/Simulator.h"
#include "nmea/ReceiverKindProbe.h"
#include "web/ListenAddress.h"

namespace app {

struct ProgramOptions {
  std::optional<std::string> port;              // --port PATH: the device type's port
  std::optional<SimulatorKind> simulate;        // --simulate board|sirf|nmea
  web::ListenOptions listen;                    // --listen ADDR:PORT, --allow-remote
  std::optional<std::string> deviceRoot;        // --device-root DIR
  std::string simulatorLog;                     // --simulator-log FILE
  std::vector<std::string> simulatorArguments;  // --simulator-arg ARG (repeatable)
  std::optional<std::string> nmeaRelay;         // --nmea-relay PATH
  std::optional<std::string> nmeaTcp;           // --nmea-tcp ADDR:PORT
  std::optional<std::string> track;             // --track FILE.gpx
  std::optional<std::string> nmeaLog;           // --nmea-log FILE
  std::optional<std::string> corrections;       // --corrections URL
  bool open = false;                            // --open: the page in the default browser
  bool service = false;                         // --service: run under a service manager
  std::optional<nmea::ReceiverKind> receiver;   // --receiver auto|board|sirf|nmea
  bool help = false;
};

// Parses argv[1..]; nullopt with the reason in `error` for a bad command line.
std::optional<ProgramOptions> ParseProgramOptions(int argc, char** argv, std::string& error);
std::string ProgramHelp();

}  // namespace app
