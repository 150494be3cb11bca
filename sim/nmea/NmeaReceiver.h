#pragma once
// A plain NMEA 0183 receiver: each epoch it solves (the board simulator's solution
// model: no fix, autonomous, SBAS, and with corrections DGNSS, RTK float, RTK fixed)
// over its multi-constellation sky and writes the epoch's sentences; what arrives on
// its port is RTCM 3, which moves the solution as long as it stays usable. No commands:
// a plain receiver has none the program could rely on.
#include <chrono>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/board/SolutionModel.h"
#include "sim/common/Geo.h"
#include "sim/common/Options.h"
#include "sim/nmea/CorrectionInput.h"
#include "sim/nmea/GnssSky.h"
#include "sim/nmea/ReceiverSentences.h"

namespace sim::nmea {

// silent, noise=PERMILLE, cut-after=N.
std::span<const FaultRule> ReceiverFaultRules();

struct ReceiverConfig {
  Trajectory trajectory = Trajectory::Fixed({46.5, 7.25, 520.0});
  double geoidSeparation = 48.0;
  TalkerStyle style = TalkerStyle::kModern;
  double secondsToFirstFix = 0;  // simulated
  double fixSeconds = 20;        // simulated seconds of corrections until RTK fixed
  double ageLimitSeconds = 10;   // corrections older than this are not used
  int elevationMask = 10;
  bool sbas = true;  // SBAS satellites tracked and used as a differential source
  uint32_t seed = 1;
  std::vector<Fault> faults;
};

class ReceiverLine {
 public:
  virtual ~ReceiverLine() = default;
  virtual void Send(const std::string& sentence) = 0;
  virtual void SendNoise(size_t count) = 0;
  virtual void Note(const std::string& text) = 0;
};

class NmeaReceiver {
 public:
  NmeaReceiver(ReceiverConfig config, ReceiverLine& line);

  // What arrived on the port at `seconds` (real seconds since the start).
  void Receive(std::string_view bytes, double seconds);
  void LineBroken() { corrections_.LineBroken(); }
  // One epoch at `seconds` real seconds and `simSeconds` simulated seconds since the
  // start, stamped with `utc`.
  void Epoch(double seconds, double simSeconds, std::chrono::system_clock::time_point utc);

  board::FixMode Mode() const { return lastMode_; }
  const CorrectionInput& Corrections() const { return corrections_; }

 private:
  void Send(const std::string& sentence);

  ReceiverConfig config_;
  ReceiverLine& line_;
  GnssSky sky_;
  board::SolutionModel solution_;
  CorrectionInput corrections_;
  std::mt19937 random_;
  double lastEpochAt_ = 0;
  board::FixMode lastMode_ = board::FixMode::kNone;
  // Faults.
  bool silent_ = false;
  uint32_t noisePermille_ = 0;
  double noiseCarry_ = 0;
  std::optional<uint32_t> cutAfter_;
  uint32_t sent_ = 0;
  bool cut_ = false;
};

}  // namespace sim::nmea
