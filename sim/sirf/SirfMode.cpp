/*
 * Plays a SiRF chip on a pseudo-terminal, from the command line to the end of the event loop. The
 * chip writes, changes its rate and sets its delays through a ChipLine, here backed by the serial
 * line and the loop. Input reaches it from the loop's watch on the master descriptor, and a timer
 * that sets itself again calls its Epoch. The objects these callbacks use are locals of
 * RunSirfMode and must stay in scope until loop.Run returns. A fault or log file that cannot be
 * used ends the start with 2, a pseudo-terminal that cannot be opened with 1.
 */
#include "sim/sirf/SirfMode.h"

#include <cstdio>
#include <iostream>

#include "sim/common/EventLoop.h"
#include "sim/common/Geo.h"
#include "sim/common/Options.h"
#include "platform/PseudoTerminal.h"
#include "sim/common/SerialLine.h"
#include "sim/common/TrafficLog.h"
#include "sim/sirf/SirfChip.h"

namespace sim::sirf {

namespace {

// The values given here stand when an option is absent.
struct SirfOptions {
  LineOptions line;
  std::vector<Fault> faults;
  uint32_t baud = 9600;
  ChipProtocol protocol = ChipProtocol::Nmea;
  ChipScenario scenario;
};

// The callbacks keep a reference to o and write into it during the parse, so o must outlive the
// parser's work and must not move.
void AddSirfOptions(OptionParser& parser, SirfOptions& o) {
  AddLineOptions(parser, o.line);
  parser.Add({"baud", "N", "the chip's rate: 4800, 9600 (default), 19200, 38400, 57600 or 115200",
              [&o](const std::string& v, std::string* error) {
                auto n = ParseInteger(v);
                if (!n || !IsChipBaudRate(static_cast<uint32_t>(*n))) {
                  *error = "needs 4800, 9600, 19200, 38400, 57600 or 115200";
                  return false;
                }
                o.baud = static_cast<uint32_t>(*n);
                return true;
              }});
  parser.Add({"protocol", "nmea|binary", "what the chip speaks at start (default nmea)",
              [&o](const std::string& v, std::string* error) {
                if (v == "nmea")
                  o.protocol = ChipProtocol::Nmea;
                else if (v == "binary")
                  o.protocol = ChipProtocol::Binary;
                else {
                  *error = "needs nmea or binary";
                  return false;
                }
                return true;
              }});
  parser.Add({"position", "LAT,LON,HEIGHT", "where the antenna stands (degrees, metres above the ellipsoid)",
              [&o](const std::string& v, std::string* error) {
                GeoPoint p;
                if (!ParseGeoPoint(v, &p, error)) return false;
                // The track option writes the same field, so whichever of the two callbacks runs
                // last decides the trajectory.
                o.scenario.trajectory = Trajectory::Fixed(p);
                return true;
              }});
  parser.Add({"track", "FILE", "a track: one LAT,LON,HEIGHT line per second",
              [&o](const std::string& v, std::string* error) {
                return Trajectory::LoadTrack(v, &o.scenario.trajectory, error);
              }});
  parser.Add({"geoid-separation", "M", "ellipsoid height minus height above sea level (default 48)",
              [&o](const std::string& v, std::string* error) {
                auto n = ParseNumber(v);
                // Both ends are accepted: 200 passes, 200.5 does not.
                if (!n || *n < -200 || *n > 200) {
                  *error = "needs metres from -200 to 200";
                  return false;
                }
                o.scenario.geoidSeparation = *n;
                return true;
              }});
  parser.Add({"satellites", "PRN:EL:AZ:SNR,...",
              "satellites in view, fixed (default: a built-in constellation that drifts);\n"
              "SNR 0: in view but not tracked; PRN 120-151: SBAS",
              [&o](const std::string& v, std::string* error) {
                return ParseSatellites(v, &o.scenario.satellites, error);
              }});
  parser.Add({"fix-after", "S", "seconds of the chip's time without a fix at start (default 0)",
              [&o](const std::string& v, std::string* error) {
                auto n = ParseNumber(v);
                // The upper limit is one day, 24 * 3600 = 86400, and is itself accepted.
                if (!n || *n < 0 || *n > 86400) {
                  *error = "needs seconds from 0 to 86400";
                  return false;
                }
                o.scenario.fixAfterSeconds = *n;
                return true;
              }});
  // Faults are only collected here; RunSirfMode applies them once the whole command line has been
  // read.
  AddFaultOption(parser, kChipFaults, o.faults);
}

// Keeps references to the line and the loop, which must outlive it, but its own copy of the time
// scale.
class PtyChipLine : public ChipLine {
 public:
  PtyChipLine(SerialLine& line, EventLoop& loop, const TimeScale& scale)
      : line_(line), loop_(loop), scale_(scale) {}
  void Send(const std::string& bytes) override { line_.Send(bytes); }
  void SendNoise(size_t count) override { line_.SendNoise(count); }
  void SetBaud(uint32_t baud) override { line_.SetOwnBaud(baud); }
  // The chip counts in its own milliseconds. Scaling them like the epoch period keeps its delays
  // in proportion: at a factor of 0.5, a delay of 200 lasts 100 real milliseconds.
  void After(uint32_t simulatedMs, std::function<void()> action) override {
    loop_.After(scale_.Scaled(simulatedMs), std::move(action));
  }

 private:
  SerialLine& line_;
  EventLoop& loop_;
  TimeScale scale_;
};

}  // namespace

int RunSirfMode(std::span<const std::string> args) {
  SirfOptions o;
  OptionParser parser("ombrel-sim sirf [options]",
                      "Plays a SiRF GPS chip on a pseudo-terminal and prints the slave device path.\n"
                      "In NMEA it sends GGA, GSA, GSV and RMC once a second and obeys \"$PSRF100\";\n"
                      "in SiRF binary it sends messages 41, 4 and the other messages of a chip each\n"
                      "second, answers input messages with 11 or 12, and obeys Switch To NMEA (129).\n"
                      "--time-scale F makes the chip's second last F seconds.");
  AddSirfOptions(parser, o);
  std::string error;
  // A status means the run ends here with that value; no status means go on.
  if (auto status = ParseModeOptions(parser, args, "ombrel-sim sirf")) return *status;
  ChipFaults faults;
  // The faults add up in one ChipFaults, and the first that cannot be applied stops the start
  // before a device exists.
  for (const auto& fault : o.faults)
    if (!ApplyFault(fault, &faults, &error)) {
      std::cerr << "ombrel-sim sirf: " << error << "\n";
      return 2;
    }

  TrafficLog log;
  if (!o.line.logPath.empty() && !log.Open(o.line.logPath, &error)) {
    std::cerr << "ombrel-sim sirf: " << error << "\n";
    return 2;
  }
  // Signals first, so that a stop during start-up still removes the link.
  EventLoop loop;
  loop.StopOnSignalsAndInputClose();
  platform::PseudoTerminal pty;
  if (!pty.OpenLinked(o.line.linkPath, &error)) {
    std::cerr << "ombrel-sim sirf: " << error << "\n";
    return 1;
  }
  // The path goes to standard output and the errors to standard error, so a script can read the
  // path alone. The flush matters: the loop may run for long, and a pipe would hold the line back.
  std::cout << pty.SlavePath() << std::endl;

  SerialLine line(pty, o.baud, log, o.line.seed);
  line.PaceNoise(loop);
  PtyChipLine chipLine(line, loop, o.line.timeScale);
  SirfChip chip(o.scenario, o.protocol, faults, chipLine, log);
  log.Note("SiRF chip at " + std::to_string(o.baud) + " baud on " + pty.SlavePath());
  chip.Start();

  loop.Watch(
      line.MasterFd(), [&line] { return line.PollEvents(); },
      [&line, &chip](short revents) {
        std::string received;
        bool framingError = false;
        line.OnReady(revents, &received, &framingError);
        if (!received.empty()) chip.Receive(received);
      });

  // The chip's second, kept to a fixed schedule so that it does not drift.
  auto period = o.line.timeScale.Scaled(1000);
  // With a period of 0 the next time would never advance and the tick would be due again at once,
  // without end.
  if (period.count() < 1) period = std::chrono::milliseconds(1);
  auto next = EventLoop::Clock::now();
  // The lambda schedules itself through the captured reference, so tick must live as long as the
  // loop runs. The next time is counted from the planned one: an epoch that takes 30 ms of a 1000
  // ms period is still followed by one at 1000, not at 1030.
  std::function<void()> tick = [&] {
    chip.Epoch();
    next += period;
    loop.At(next, tick);
  };
  // The first epoch is due at once, not after one period.
  loop.At(next, tick);
  return loop.Run();
}

}  // namespace sim::sirf
