#pragma once
// The simulated position solution: no fix until the time to first fix has passed,
// then autonomous, SBAS when SBAS satellites have been tracked a while, and
// differential, RTK float and RTK fixed as corrections keep arriving. The reported
// position is the true one plus a slowly wandering error whose size follows the fix
// mode, as do the error estimates.
#include <cstdint>
#include <optional>
#include <random>

#include "sim/common/Geo.h"

namespace sim::board {

enum class FixMode { kNone, kAutonomous, kSbas, kDifferential, kRtkFloat, kRtkFixed };

// Simulated seconds (already divided by the time scale) each step takes.
struct FixTimes {
  double warmRestart = 8;   // after "$PQVRS,RST"
  double coldRestart = 35;  // after "$PQVRS,INI"
  double sbas = 10;         // of fix with SBAS satellites in view
  double rtkFloat = 5;      // of corrections
  double rtkFixed = 15;     // of RTK float
};

struct Solution {
  FixMode mode = FixMode::kNone;
  GeoPoint point;
  double sigmaNorth = 0, sigmaEast = 0, sigmaUp = 0;  // metres, 1 sigma
  bool fixed = false;                                 // a first fix has been reached since the (re)start
};

class SolutionModel {
 public:
  explicit SolutionModel(uint32_t seed);

  void Restart(double simSeconds, double secondsToFix);
  // Corrections arrived at simSeconds (any format); lost when none came for a while.
  void CorrectionsArrived(double simSeconds);
  void CorrectionsStopped();
  bool HasCorrections() const { return correctionsSince_.has_value(); }

  // The solution at simSeconds; dtSeconds is the real time since the last call (for
  // the error process). sbasUsable: SBAS enabled and SBAS satellites tracked.
  // usedSatellites < 4 means no fix whatever the time.
  Solution At(double simSeconds, double dtSeconds, const GeoPoint& truth, bool sbasUsable,
              int usedSatellites);

  // When the first fix came, in simulated seconds since the restart (nullopt: not yet).
  std::optional<double> TimeToFix() const { return timeToFix_; }
  double RestartedAt() const { return restartedAt_; }

  FixTimes times;

 private:
  std::mt19937 random_;
  double restartedAt_ = 0;
  double secondsToFix_ = 12;
  std::optional<double> timeToFix_;
  std::optional<double> sbasSince_;
  std::optional<double> correctionsSince_;
  std::optional<double> floatSince_;
  double errorNorth_ = 0, errorEast_ = 0, errorUp_ = 0;  // in sigmas
};

}  // namespace sim::board
