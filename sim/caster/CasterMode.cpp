/*
 * Runs the caster as a command-line mode: options are gathered into a CasterConfig, the source
 * table is loaded and completed from them, and an event loop then accepts clients until it ends.
 * The option callbacks only check and store values; work that depends on several options waits
 * until all are parsed, so it does not matter which option comes first. Missing options or an
 * unusable table return 2, a log or port that cannot be opened returns 1, and after that the
 * loop's own result is the exit status.
 */
#include "sim/caster/CasterMode.h"

#include <poll.h>

#include <iostream>

#include "sim/caster/Caster.h"
#include "sim/common/EventLoop.h"
#include "sim/common/Options.h"

namespace sim::caster {

int RunCasterMode(std::span<const std::string> args) {
  CasterConfig config;
  std::string tablePath, logPath;
  // -1 marks a missing --port, since 0 is a valid value that asks for any free port.
  int port = -1;
  OptionParser parser(
      "ombrel-sim caster --port N --sourcetable FILE [--mount NAME[:USER:PASS]]... [--needs-gga NAME]...\n"
      "                  [--chunks epoch|odd] [--drop-after N] [--interval S] [--base LAT,LON,HEIGHT]\n"
      "                  [--log FILE]",
      "A small NTRIP caster on 127.0.0.1: the source table at \"/\" (the CAS, NET and STR\n"
      "lines of FILE), RTCM 3 on its mount points, NTRIP 1.0 (ICY 200 OK) and 2.0 (chunked)\n"
      "answers, 401 for a wrong login, 404 (2.0) or the table (1.0) for an unknown mount\n"
      "point. Prints 127.0.0.1:PORT as its first line and runs until killed (or until its\n"
      "standard input, when a pipe, closes).");
  parser.Add({"port", "N", "TCP port on 127.0.0.1 (0: any free port, printed)",
              [&port](const std::string& v, std::string* error) {
                auto n = ParseInteger(v);
                // Checked before the cast to int, so a number that is too large is refused rather
                // than narrowed.
                if (!n || *n < 0 || *n > 65535) {
                  *error = "needs 0 to 65535";
                  return false;
                }
                port = static_cast<int>(*n);
                return true;
              }});
  parser.Add({"sourcetable", "FILE", "the source table (a saved caster answer will do)",
              [&tablePath](const std::string& v, std::string*) {
                tablePath = v;
                return true;
              }});
  parser.Add({"mount", "NAME[:USER:PASS]",
              "a mount point, with the login it needs (repeatable); mount points of\n"
              "the table not named here stream without a login",
              [&config](const std::string& v, std::string* error) {
                MountPoint m;
                auto first = v.find(':');
                m.name = v.substr(0, first);
                if (first != std::string::npos) {
                  // The first two colons split the value and later ones belong to the password:
                  // "A:u:p:q" gives first = 1 and second = 3, so user "u" and password "p:q".
                  auto second = v.find(':', first + 1);
                  if (second == std::string::npos) {
                    *error = "needs NAME or NAME:USER:PASS";
                    return false;
                  }
                  m.user = v.substr(first + 1, second - first - 1);
                  m.password = v.substr(second + 1);
                }
                // A space would end the path in a request line, and ';' separates the fields of a
                // table line.
                if (m.name.empty() || m.name.find_first_of("/ ;") != std::string::npos) {
                  *error = "a mount point name without '/', ';' or spaces";
                  return false;
                }
                config.mounts.push_back(m);
                return true;
              }});
  parser.Add({"needs-gga", "NAME",
              "the mount point streams only after the client has sent a GGA with a good\n"
              "checksum (repeatable); a --mount one is listed with NMEA flag 1",
              [&config](const std::string& v, std::string* error) {
                if (v.empty() || v.find_first_of("/ ;") != std::string::npos) {
                  *error = "a mount point name without '/', ';' or spaces";
                  return false;
                }
                // The set merges repeats; whether the name exists can be checked only once the
                // table is loaded.
                config.needsGga.insert(v);
                return true;
              }});
  parser.Add({"chunks", "epoch|odd",
              "NTRIP 2.0 chunks: one per epoch (default) or cut at odd places, inside frames",
              [&config](const std::string& v, std::string* error) {
                if (v != "epoch" && v != "odd") {
                  *error = "epoch or odd";
                  return false;
                }
                config.oddChunks = v == "odd";
                return true;
              }});
  parser.Add({"drop-after", "N", "closes each data connection after N bytes of data (1 or more)",
              [&config](const std::string& v, std::string* error) {
                auto n = ParseInteger(v);
                if (!n || *n < 1) {
                  *error = "needs a number of bytes, 1 or more";
                  return false;
                }
                config.dropAfterBytes = static_cast<uint64_t>(*n);
                return true;
              }});
  parser.Add({"interval", "S", "seconds between the epochs of a stream (0.01 to 60, default 1)",
              [&config](const std::string& v, std::string* error) {
                auto n = ParseNumber(v);
                // The stream loop turns the interval into whole milliseconds: 0.01 gives a step of
                // 10, while a value below 0.001 would give 0 and its schedule would never advance.
                if (!n || *n < 0.01 || *n > 60) {
                  *error = "needs 0.01 to 60 seconds";
                  return false;
                }
                config.streamIntervalSeconds = *n;
                return true;
              }});
  parser.Add({"base", "LAT,LON,HEIGHT", "the reference station position sent in RTCM 1005",
              [&config](const std::string& v, std::string* error) {
                return ParseGeoPoint(v, &config.base, error);
              }});
  parser.Add({"log", "FILE", "notes of every request (logins are never written)",
              [&logPath](const std::string& v, std::string*) {
                logPath = v;
                return true;
              }});
  std::string error;
  if (auto status = ParseModeOptions(parser, args, "ombrel-sim caster")) return *status;
  if (port < 0 || tablePath.empty()) {
    std::cerr << "ombrel-sim caster: --port and --sourcetable are needed (see --help)\n";
    return 2;
  }
  if (!SourceTable::Load(tablePath, &config.table, &error)) {
    std::cerr << "ombrel-sim caster: --sourcetable: " << error << "\n";
    return 2;
  }
  // Done after the load and after all options, because the lines added here carry the final base
  // position and the NMEA flag.
  for (const auto& m : config.mounts)
    config.table.EnsureListed(m, config.base.latitude, config.base.longitude,
                              config.needsGga.count(m.name) > 0);
  // Follows the loop above so that --needs-gga may name a --mount entry as well as a line of FILE.
  for (const auto& name : config.needsGga)
    if (!config.table.Lists(name)) {
      std::cerr << "ombrel-sim caster: --needs-gga " << name << ": no such mount point\n";
      return 2;
    }

  EventLoop loop;
  loop.StopOnSignalsAndInputClose();
  TrafficLog log;
  if (!logPath.empty() && !log.Open(logPath, &error)) {
    std::cerr << "ombrel-sim caster: " << error << "\n";
    return 1;
  }
  // The caster copies config but keeps a reference to log, so log is declared first and outlives
  // the client threads that write to it.
  Caster caster(config, log);
  if (!caster.Listen(port, &error)) {
    std::cerr << "ombrel-sim caster: " << error << "\n";
    return 1;
  }
  // Printed after Listen has succeeded, so whoever reads the line can connect at once. The flush
  // by std::endl matters when the output is a pipe, where the line could otherwise stay buffered.
  std::cout << "127.0.0.1:" << caster.Port() << std::endl;
  loop.Watch(
      caster.ListenFd(), [] { return static_cast<short>(POLLIN); }, [&caster](short) { caster.AcceptOne(); });
  int rc = loop.Run();
  // Clients are accepted from within loop.Run on this thread, so none can be added while Stop
  // joins the threads.
  caster.Stop();
  return rc;
}

}  // namespace sim::caster
