/*
 * Plays one receiver from port bytes to output sentences. Receive passes bytes to the correction
 * input; Epoch checks whether those corrections still hold, tells the solution model, gathers
 * motion, sky and solution in a report and sends the sentences built from it. Every sentence
 * passes through Send, where the configured faults act. Epoch times must not run backwards, since
 * ages and the step since the last epoch are differences.
 */
#include "sim/nmea/NmeaReceiver.h"

#include "sim/board/SkyModel.h"
#include "sim/common/Nmea.h"

namespace sim::nmea {
namespace {

constexpr FaultRule kFaultRules[] = {
    {"silent", FaultValue::kNone, "silent            sends nothing (corrections are still read)"},
    {"noise", FaultValue::kPermille,
     "noise=PERMILLE    random bytes between sentences, per mille of the traffic"},
    {"cut-after", FaultValue::kCount,
     "cut-after=N       unplugged after N sentences: nothing more either way"},
};

const char* ModeName(board::FixMode mode) {
  switch (mode) {
    case board::FixMode::kNone:
      return "no fix";
    case board::FixMode::kAutonomous:
      return "autonomous";
    case board::FixMode::kSbas:
      return "SBAS";
    case board::FixMode::kDifferential:
      return "DGNSS";
    case board::FixMode::kRtkFloat:
      return "RTK float";
    case board::FixMode::kRtkFixed:
      return "RTK fixed";
  }
  return "?";
}

// Takes in only satellites that are used and have a number in this style, so the old style leaves
// Galileo and BeiDou out of the geometry as well.
board::Dops DopsOf(const std::vector<SkySatellite>& sky, TalkerStyle style) {
  std::vector<board::SatelliteView> used;
  for (const auto& s : sky)
    if (s.used && NmeaSatelliteNumber(s, style) != 0) {
      board::SatelliteView v;
      v.elevation = s.elevation;
      v.azimuth = s.azimuth;
      v.used = true;
      used.push_back(v);
    }
  return board::SkyModel::DopsOf(used);
}

}  // namespace

std::span<const FaultRule> ReceiverFaultRules() { return kFaultRules; }

// The members after config_ read it and not the parameter, which has been moved from; config_ must
// therefore stay declared before them. Different seeds keep sky and solution from drawing the same
// random sequence.
NmeaReceiver::NmeaReceiver(ReceiverConfig config, ReceiverLine& line)
    : config_(std::move(config)),
      line_(line),
      sky_(config_.seed),
      solution_(config_.seed + 1),
      corrections_(config_.ageLimitSeconds, [this](const std::string& text) { line_.Note(text); }),
      random_(config_.seed + 2) {
  // The second time is what remains after the first: 20 s until fixed means 5 s to float and 15 s
  // more to fixed.
  solution_.times.rtkFloat = config_.fixSeconds / 4;
  solution_.times.rtkFixed = config_.fixSeconds - solution_.times.rtkFloat;
  solution_.Restart(0, config_.secondsToFirstFix);
  for (const auto& f : config_.faults) {
    if (f.name == "silent") silent_ = true;
    if (f.name == "noise") noisePermille_ = f.number;
    if (f.name == "cut-after") cutAfter_ = f.number;
  }
}

void NmeaReceiver::Receive(std::string_view bytes, double seconds) {
  if (cut_) return;
  corrections_.Receive(bytes, seconds);
}

void NmeaReceiver::Epoch(double seconds, double simSeconds, std::chrono::system_clock::time_point utc) {
  // Expiry comes first, so stale corrections are already forgotten when Usable is asked, and the
  // branch below then tells the solution they stopped.
  if (corrections_.Expire(seconds)) line_.Note("corrections stopped: older than the age limit");
  if (corrections_.Usable(seconds)) {
    if (!solution_.HasCorrections()) line_.Note("corrections arriving");
    solution_.CorrectionsArrived(simSeconds);
  } else if (solution_.HasCorrections()) {
    solution_.CorrectionsStopped();
  }
  EpochReport report;
  report.utc = utc;
  report.motion = config_.trajectory.At(simSeconds);
  // A receiver that has its fix at start has been tracking for a while already.
  double tracking = simSeconds + (config_.secondsToFirstFix > 0 ? 0 : 60);
  // Solving is passed as true even before a fix, because the count of usable satellites is an
  // input to the solution. If the result is no fix, the used flags are cleared again below, before
  // DOPs and sentences are made.
  report.sky = sky_.InView(simSeconds, tracking, true, config_.sbas, config_.elevationMask);
  int used = 0;
  bool sbasTracked = false;
  for (const auto& s : report.sky) {
    // Same filter as DopsOf, so the satellite count and the DOPs describe the same set.
    used += s.used && NmeaSatelliteNumber(s, config_.style) != 0;
    sbasTracked |= s.system == System::kSbas && s.snr[0] > 0;
  }
  report.solution = solution_.At(simSeconds, seconds - lastEpochAt_, report.motion.point, sbasTracked, used);
  lastEpochAt_ = seconds;
  if (report.solution.mode == board::FixMode::kNone)
    for (auto& s : report.sky) s.used = false;
  report.dops = DopsOf(report.sky, config_.style);
  report.geoidSeparation = config_.geoidSeparation;
  report.correctionAge = corrections_.Age(seconds);
  report.stationId = corrections_.StationId();
  if (report.solution.mode != lastMode_) {
    line_.Note(std::string("solution: ") + ModeName(report.solution.mode));
    lastMode_ = report.solution.mode;
  }
  for (const auto& sentence : EpochSentences(report, config_.style)) Send(sentence);
}

void NmeaReceiver::Send(const std::string& sentence) {
  if (silent_ || cut_) return;
  // Tested before sending: with cut-after=5 five sentences go out and the sixth attempt unplugs
  // the receiver, after which Receive ignores input too.
  if (cutAfter_ && sent_ >= *cutAfter_) {
    cut_ = true;
    line_.Note("fault cut-after: the receiver is unplugged");
    return;
  }
  if (noisePermille_ > 0) {
    // The fraction is carried over so that low rates still produce noise: 60 characters at 10 per
    // mille add 0.6, giving no byte the first time, then 1.2, giving one byte and leaving 0.2.
    noiseCarry_ += static_cast<double>(sentence.size()) * noisePermille_ / 1000.0;
    size_t n = static_cast<size_t>(noiseCarry_);
    noiseCarry_ -= static_cast<double>(n);
    if (n > 0) line_.SendNoise(n);
  }
  line_.Send(sentence);
  ++sent_;
}

}  // namespace sim::nmea
