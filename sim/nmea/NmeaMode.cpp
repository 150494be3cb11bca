/*
 * Runs the simulated receiver as a command on a pseudo-terminal. Options fill a configuration, the
 * terminal is opened, and the receiver is joined to it through a small line adapter. From then on
 * the event loop drives two paths: readable bytes go into the receiver as corrections, and a
 * self-renewing timer asks it for one epoch of sentences at a time. Both paths take their time
 * from the same start point.
 */
#include "sim/nmea/NmeaMode.h"

#include <cmath>
#include <iostream>

#include "sim/common/Options.h"
#include "sim/common/PtyMode.h"
#include "sim/nmea/NmeaReceiver.h"

namespace sim::nmea {
namespace {

constexpr uint32_t kRates[] = {4800, 9600, 19200, 38400, 57600, 115200};

// Connects the receiver's output to the serial line and the traffic log. It holds references only,
// so the line and the log must outlive it.
class PtyReceiverLine : public ReceiverLine {
 public:
  PtyReceiverLine(SerialLine& line, TrafficLog& log) : line_(line), log_(log) {}
  void Send(const std::string& sentence) override {
    // With nobody at the other end the sentence is dropped, not kept for later, and the log does
    // not show it as sent.
    if (!line_.PeerPresent()) return;
    // Leaves out the last two characters, the CR LF that closes an NMEA sentence, so the log entry
    // stays on one line.
    log_.Sent(sentence.substr(0, sentence.size() - 2));
    line_.Send(sentence);
  }
  void SendNoise(size_t count) override {
    if (line_.PeerPresent()) line_.SendNoise(count);
  }
  void Note(const std::string& text) override { log_.Note(text); }

 private:
  SerialLine& line_;
  TrafficLog& log_;
};

}  // namespace

int RunNmeaMode(std::span<const std::string> args) {
  ReceiverConfig config;
  LineOptions line;
  uint32_t baud = 9600;
  double interval = 1.0;
  Placement placement;
  WrongRateOutput wrongRate = WrongRateOutput::kNoise;

  OptionParser parser("ombrel-sim nmea [options]",
                      "Plays a plain NMEA 0183 receiver on a pseudo-terminal: GPS, GLONASS, Galileo,\n"
                      "BeiDou and SBAS on two bands, reported in NMEA 4.11 (or as an old GP-only\n"
                      "receiver). RTCM 3 written into its port moves the solution: with a reference\n"
                      "station (1005/1006) and observations (1004/1012 or MSM) in whole frames with a\n"
                      "good CRC it goes DGNSS, RTK float, RTK fixed, and back when they stop.\n"
                      "Prints the slave device path as its first line and runs until killed (or until\n"
                      "its standard input, when a pipe, closes).");
  parser.Add({"baud", "N", "the receiver's rate: 4800, 9600 (default), 19200, 38400, 57600 or 115200",
              [&baud](const std::string& v, std::string* error) {
                // Text that is no integer leaves n empty, matches no rate and ends in the same
                // error as an unsupported number. The baud rate is written only on a match.
                auto n = ParseInteger(v);
                for (uint32_t rate : kRates)
                  if (n && *n == rate) {
                    baud = rate;
                    return true;
                  }
                *error = "needs 4800, 9600, 19200, 38400, 57600 or 115200";
                return false;
              }});
  AddNumberOption(parser, "interval", "S", "seconds between epochs (0.05 to 60, default 1)", 0.05, 60,
                  "needs 0.05 to 60 seconds", interval);
  parser.Add({"talker-style", "gn|gp",
              "gn (default): a modern receiver, NMEA 4.11: GN solution sentences, a GSA per\n"
              "system with its system id, GSV per talker (GP, GL, GA, GB) and signal id;\n"
              "gp: an old receiver, NMEA 2.x: GP talker only, SBAS as 33-64 and GLONASS as\n"
              "65-96, no Galileo or BeiDou, no system or signal ids",
              [&config](const std::string& v, std::string* error) {
                if (v != "gn" && v != "gp") {
                  *error = "gn or gp";
                  return false;
                }
                config.style = v == "gn" ? TalkerStyle::kModern : TalkerStyle::kLegacy;
                return true;
              }});
  AddPlacementOptions(parser, placement);
  AddNumberOption(parser, "time-to-fix", "S", "simulated seconds from start to the first fix (default 0)", 0,
                  3600, "needs 0 to 3600 seconds", config.secondsToFirstFix);
  AddNumberOption(parser, "fix-seconds", "S",
                  "simulated seconds of usable corrections until RTK fixed (default 20);\n"
                  "DGNSS at once, RTK float after a quarter of it",
                  0.1, 3600, "needs 0.1 to 3600 seconds", config.fixSeconds);
  AddNumberOption(parser, "age-limit", "S",
                  "seconds after the last observations until corrections are dropped (default 10)", 0.5, 600,
                  "needs 0.5 to 600 seconds", config.ageLimitSeconds);
  // The assignment yields false, so its negation reports success to the parser while switching
  // SBAS off.
  parser.Add({"no-sbas", "", "no SBAS satellites: the fix is autonomous until corrections come",
              [&config](const std::string&, std::string*) { return !(config.sbas = false); }});
  AddWrongRateOption(parser, wrongRate);
  AddLineOptions(parser, line);
  AddFaultOption(parser, ReceiverFaultRules(), config.faults);

  if (auto status = ParseModeOptions(parser, args, "ombrel-sim nmea", "(see ombrel-sim nmea --help)"))
    return *status;
  // Placement can be resolved only after parsing has filled it in. The trajectory and the seed
  // must both be in the configuration before the receiver is built, because the receiver takes its
  // own copy.
  if (auto status = ResolvePlacement(placement, "ombrel-sim nmea", &config.trajectory)) return *status;
  config.seed = line.seed;

  PtyMode mode;
  if (!mode.Open("ombrel-sim nmea", line, baud, wrongRate)) return 1;
  EventLoop& loop = mode.Loop();
  SerialLine& serial = mode.Serial();
  // The receiver keeps a reference to this adapter, and the adapter to the serial line and log
  // owned by mode. Declaring them in this order makes them go away in reverse, users first.
  PtyReceiverLine receiverLine(serial, mode.Log());
  NmeaReceiver receiver(config, receiverLine);
  mode.Log().Note("NMEA receiver on " + mode.SlavePath() + " at " + std::to_string(baud) + " baud");

  const auto start = EventLoop::Clock::now();
  // Receive and Epoch both get their real seconds from here, so the age of corrections is a
  // difference on one clock.
  auto secondsSinceStart = [start] {
    return std::chrono::duration<double>(EventLoop::Clock::now() - start).count();
  };
  loop.Watch(
      serial.MasterFd(), [&serial] { return serial.PollEvents(); },
      [&](short revents) {
        std::string received;
        bool framing = false;
        serial.OnReady(revents, &received, &framing);
        // A framing error means bytes are missing, so the half-collected frame is discarded first;
        // the bytes of this same read then start afresh.
        if (framing) receiver.LineBroken();
        if (!received.empty()) receiver.Receive(received, secondsSinceStart());
      });

  // Epochs on a fixed schedule, stamped with UTC times on whole multiples of the
  // interval, as a receiver's measurement epochs are.
  const auto period =
      std::chrono::duration_cast<EventLoop::Clock::duration>(std::chrono::duration<double>(interval));
  // The smallest interval, 0.05 s, gives 50 ms, so the remainder taken below never divides by
  // zero.
  const auto intervalMs = static_cast<int64_t>(std::lround(interval * 1000));
  const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  // Rounds the current time down to a multiple of the interval: with 200 ms, a time ending in
  // 1234567 becomes 1234400.
  const std::chrono::system_clock::time_point firstUtc{std::chrono::milliseconds(nowMs - nowMs % intervalMs)};
  // Real seconds are divided by the scale to get simulated ones, so a factor of 0.5 turns 10 real
  // seconds into 20 simulated. A factor of zero or less counts as 1.
  const double scale = line.timeScale.factor > 0 ? line.timeScale.factor : 1.0;
  int64_t epoch = 0;
  auto next = start;
  // Schedules itself again after each epoch. It captures the locals by reference, itself included,
  // which holds because loop.Run() is called before they go out of scope.
  std::function<void()> tick = [&] {
    double seconds = secondsSinceStart();
    // The stamp comes from the epoch count, not from the clock, so a tick that runs late still
    // carries an evenly spaced time.
    receiver.Epoch(seconds, seconds / scale, firstUtc + std::chrono::milliseconds(epoch * intervalMs));
    ++epoch;
    // Advances from the planned time and not from now, so lateness in one tick does not push back
    // the following ones.
    next += period;
    loop.At(next, tick);
  };
  loop.At(next, tick);
  return loop.Run();
}

}  // namespace sim::nmea
