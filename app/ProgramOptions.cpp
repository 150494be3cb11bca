/*
 * Turns the command line into a ProgramOptions and builds the help text. DescribeOptions registers
 * the options on a platform::CommandLine with handlers that write straight into the ProgramOptions
 * passed to it, so that object must still exist when Parse runs them. ParseProgramOptions then
 * checks the combinations that no single handler can see. ProgramHelp registers the same options
 * without parsing, so help and parser share one list.
 */
#include "app/ProgramOptions.h"

#include <filesystem>

#include "platform/CommandLine.h"

namespace app {
namespace {

// Written by hand, apart from DescribeOptions: an option added or renamed there has to be changed
// here as well.
constexpr const char* kUsage =
    "usage: ombrel [--port PATH] [--simulate board|sirf|nmea] [--listen ADDR:PORT] [--device-root DIR]\n"
    "              [--simulator-log FILE] [--simulator-arg ARG]... [--nmea-relay PATH]\n"
    "              [--nmea-tcp ADDR:PORT] [--track FILE.gpx] [--nmea-log FILE] [--corrections URL]\n"
    "              [--receiver auto|board|sirf|nmea] [--open | --service] [--help]";

constexpr const char* kDescription =
    "Sets up and watches the handheld's GNSS receiver; the user interface is served to a\n"
    "browser at the URL printed at start. Only one instance runs at a time: a second start\n"
    "prints the URL of the running one and ends.";

constexpr const char* kExitStatus =
    "Exit status: 0 after the menu ends, or when --open opened the running one's page; 1 when\n"
    "the receiver could not be opened (message \"Cannot connect GPS\") or the program could not\n"
    "start; 2 for a bad command line; 3 when another instance runs (without --open).";

// An option whose value may not be empty.
void AddValue(platform::CommandLine& line, const std::string& name, std::string valueName, std::string help,
              std::function<void(const std::string&)> apply) {
  // The handler runs later, inside Parse, so name and apply are captured by copy. RejectOption has
  // to leave the handler, or apply would receive the empty value: "--port=" ends with "--port
  // needs a value".
  line.Value(name, std::move(valueName), std::move(help), [name, apply](const std::string& value) {
    if (value.empty()) platform::RejectOption(name + " needs a value");
    apply(value);
  });
}

// For options that are kept as given, without a check of their form. An empty target means the
// option was absent; a given one is never empty, so a caller can fall back to a user setting
// without mistaking one for the other.
void AddText(platform::CommandLine& line, const std::string& name, std::string valueName, std::string help,
             std::optional<std::string>& target) {
  AddValue(line, name, std::move(valueName), std::move(help),
           [&target](const std::string& v) { target = v; });
}

void DescribeOptions(platform::CommandLine& line, ProgramOptions& options) {
  AddText(line, "--port", "PATH", "the receiver's serial port (the device type's \"COM3:\" or \"COM1:\")",
          options.port);
  AddValue(line, "--simulate", "board|sirf|nmea",
           "board: run on the simulated survey board (ombrel-sim board, a child that\n"
           "ends with the program)\n"
           "sirf: run on the simulated SiRF chip, as a handheld of device type 1\n"
           "(ombrel-sim sirf)\n"
           "nmea: run on a simulated plain NMEA 0183 receiver (ombrel-sim nmea) on\n"
           "the board's port\n"
           "With neither --port nor --simulate and no port mapping configured\n"
           "(OMBREL_PORT_COM3, the Ports setting), the simulated receiver is used.",
           [&options](const std::string& value) {
             // An unknown name yields no value, so the test after the assignment catches it: "usb"
             // is rejected, "sirf" is kept.
             options.simulate = SimulatorKindNamed(value);
             if (!options.simulate)
               platform::RejectOption("--simulate " + value + ": expected board, sirf or nmea");
           });
  web::AddListenOptions(line, options.listen);
  AddValue(line, "--device-root", "DIR", "the folder that holds the handheld's files (\\My Documents, ...)",
           [&options](const std::string& value) {
             // With an error_code, is_directory does not throw: a missing or unreachable path
             // gives false and becomes an ordinary option error.
             std::error_code ignored;
             if (!std::filesystem::is_directory(value, ignored))
               platform::RejectOption("--device-root " + value + ": not a folder");
             options.deviceRoot = value;
           });
  // A plain string is enough here: AddValue refuses an empty value, so an empty simulatorLog means
  // the option was not given, as the check in ParseProgramOptions assumes.
  AddValue(line, "--simulator-log", "FILE", "the simulator logs every line it receives and sends to FILE",
           [&options](const std::string& value) { options.simulatorLog = value; });
  // Registered without AddValue, so its check for an empty value does not apply here. Each use
  // appends, which keeps the arguments in command-line order.
  line.Value("--simulator-arg", "ARG",
             "one more argument for the simulator (repeatable), e.g.\n"
             "--simulator-arg=--time-scale=0.1",
             [&options](const std::string& value) { options.simulatorArguments.push_back(value); });
  AddText(line, "--nmea-relay", "PATH",
          "hand the receiver's standard NMEA sentences (GGA, GLL, GSA, GSV, GST,\n"
          "RMC, VTG, ZDA) to other programs on a pseudo-terminal linked at PATH,\n"
          "read-only, e.g. for gpsd: gpsd -N -n PATH. Without the option, the\n"
          "user setting HKEY_CURRENT_USER\\Software\\Ombrel value NmeaRelay\n"
          "names the path; empty or absent: no relay",
          options.nmeaRelay);
  AddValue(line, "--receiver", "KIND",
           "the receiver kind: auto (the default) listens at each rate before\n"
           "anything is sent and opens what the line shows (the survey board,\n"
           "the SiRF chip, or any plain NMEA 0183 receiver); board, sirf or\n"
           "nmea open that kind only. Without the option, the user setting\n"
           "HKEY_CURRENT_USER\\Software\\Ombrel value Receiver names the kind.\n"
           "The rate that worked is kept per port (Software\\Ombrel\\LineRates)\n"
           "and tried first at the next start",
           [&options](const std::string& value) {
             // An explicit auto is a value of its own and differs from an absent option, which
             // leaves the field empty and the choice to the user setting.
             options.receiver = nmea::ParseReceiverKind(value);
             if (!options.receiver)
               platform::RejectOption("--receiver " + value + ": expected auto, board, sirf or nmea");
           });
  AddText(line, "--nmea-tcp", "ADDR:PORT",
          "serve the same sentences to any number of TCP clients, as NMEA\n"
          "servers do (gpsd: gpsd -N -n tcp://127.0.0.1:10110); the port is\n"
          "10110 unless given, the address loopback unless --allow-remote.\n"
          "A client that does not keep up is dropped. Without the option,\n"
          "the user setting HKEY_CURRENT_USER\\Software\\Ombrel value NmeaTcp",
          options.nmeaTcp);
  AddText(line, "--track", "FILE.gpx",
          "record a GPX 1.1 track from the start: one point per epoch (time,\n"
          "position, height, fix, satellites, HDOP, age of corrections); the\n"
          "file stays valid when the program is killed; an existing track of\n"
          "Ombrel is continued with a new segment. GNSS Status, page Record,\n"
          "starts and stops tracks and logs in \\My Documents\\Tracks too",
          options.track);
  AddText(line, "--nmea-log", "FILE",
          "append the receiver's NMEA sentences, each after the UTC time it\n"
          "arrived (the receiver's own replies are left out)",
          options.nmeaLog);
  AddText(line, "--corrections", "URL",
          "fetch RTCM 3 corrections on this computer from the start and write\n"
          "them into the receiver's port: ntrip://[user[:password]@]host[:port]/mount\n"
          "(NTRIP 2.0, falling back to 1.0; port 2101 unless given), ntrip1://...,\n"
          "ntrips://... (TLS), tcp://host:port, serial:/dev/ttyUSB1[:baud],\n"
          "file:PATH (replayed at its own rate). A password \"-\" is read from\n"
          "standard input, so that it is not in the process list",
          options.corrections);
  line.Flag("--open",
            "open the page in the default browser (xdg-open) once its URL is\n"
            "known; when Ombrel already runs, open the running one's page",
            options.open);
  line.Flag("--service",
            "run as a service (systemd): no browser is opened, the URL is\n"
            "printed without its session token (ombrel --open opens the page)\n"
            "and reported to the service manager, which shows it in\n"
            "systemctl status",
            options.service);
  line.SetFooter(kExitStatus);
}

}  // namespace

std::optional<ProgramOptions> ParseProgramOptions(int argc, char** argv, std::string& error) {
  ProgramOptions options;
  platform::CommandLine line("ombrel", kUsage, kDescription);
  DescribeOptions(line, options);
  // Skips the program name. The test of argc keeps the range valid for an empty argv: argc 0 and
  // argc 1 both give no arguments, argc 3 gives two.
  const auto outcome = line.Parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  // The status has three states: 0 for help, another value for an error with its reason, and empty
  // when the program should go on. Help returns before the combination checks, so a caller has to
  // look at help before using the other options.
  if (outcome.status == 0) {
    options.help = true;
    return options;
  }
  if (outcome.status) {
    error = outcome.reason;
    return std::nullopt;
  }
  if (options.open && options.service) {
    error = "--open and --service exclude each other (a service opens no browser)";
    return std::nullopt;
  }
  if (options.port && options.simulate) {
    error = "--port and --simulate exclude each other";
    return std::nullopt;
  }
  // Simulator options without --simulate are accepted as long as no port is given, because the
  // simulator may be used by default: --simulator-log sim.txt alone passes, the same with --port
  // PATH is refused.
  if (!options.simulate && (!options.simulatorLog.empty() || !options.simulatorArguments.empty()) &&
      options.port) {
    error = "--simulator-log and --simulator-arg apply to a simulated receiver, not to --port";
    return std::nullopt;
  }
  return options;
}

std::string ProgramHelp() {
  ProgramOptions options;
  platform::CommandLine line("ombrel", kUsage, kDescription);
  // The handlers need a target to refer to, but none of them runs, so these options keep their
  // defaults.
  DescribeOptions(line, options);
  return line.Help();
}

}  // namespace app
