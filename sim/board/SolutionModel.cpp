/*
 * Steps a simulated receiver through its fix modes and adds a matching position error. At picks
 * the mode from start times kept between calls: Restart, CorrectionsArrived and CorrectionsStopped
 * set or clear some, and At latches the others, so all of them must use one clock. The error is
 * stored in sigmas and scaled by the mode's accuracy at the end.
 */
#include "sim/board/SolutionModel.h"

#include <cmath>

namespace sim::board {
namespace {
struct Accuracy {
  double horizontal, vertical;  // metres, 1 sigma
};
Accuracy AccuracyOf(FixMode mode) {
  switch (mode) {
    case FixMode::kNone:
      return {0, 0};
    case FixMode::kAutonomous:
      return {1.6, 2.8};
    case FixMode::kSbas:
      return {0.7, 1.2};
    case FixMode::kDifferential:
      return {0.4, 0.7};
    case FixMode::kRtkFloat:
      return {0.15, 0.25};
    case FixMode::kRtkFixed:
      return {0.012, 0.02};
  }
  return {0, 0};
}
}  // namespace

SolutionModel::SolutionModel(uint32_t seed) : random_(seed) {}

void SolutionModel::Restart(double simSeconds, double secondsToFix) {
  restartedAt_ = simSeconds;
  secondsToFix_ = secondsToFix;
  timeToFix_.reset();
  sbasSince_.reset();
  floatSince_.reset();
}

void SolutionModel::CorrectionsArrived(double simSeconds) {
  // Only the first arrival sets the start. If later ones moved it, the float delay would not run
  // out while corrections kept coming.
  if (!correctionsSince_) correctionsSince_ = simSeconds;
}

void SolutionModel::CorrectionsStopped() {
  correctionsSince_.reset();
  floatSince_.reset();
}

Solution SolutionModel::At(double t, double dt, const GeoPoint& truth, bool sbasUsable, int usedSatellites) {
  Solution s;
  // Latched until Restart: a later drop below four satellites gives kNone, but fixed stays true in
  // the result.
  if (!timeToFix_ && t - restartedAt_ >= secondsToFix_ && usedSatellites >= 4) timeToFix_ = t - restartedAt_;
  s.fixed = timeToFix_.has_value();
  if (!s.fixed || usedSatellites < 4) {
    s.mode = FixMode::kNone;
    return s;
  }
  s.mode = FixMode::kAutonomous;
  if (sbasUsable) {
    if (!sbasSince_) sbasSince_ = t;
    if (t - *sbasSince_ >= times.sbas) s.mode = FixMode::kSbas;
  } else {
    sbasSince_.reset();
  }
  if (correctionsSince_) {
    s.mode = FixMode::kDifferential;
    if (t - *correctionsSince_ >= times.rtkFloat) {
      // With the default times, corrections since 100 s and steady calls give float at 105 s and
      // fixed at 120 s.
      if (!floatSince_) floatSince_ = t;
      s.mode = t - *floatSince_ >= times.rtkFixed ? FixMode::kRtkFixed : FixMode::kRtkFloat;
    }
  }
  // First-order Gauss-Markov error with a one-minute correlation time.
  double a = std::exp(-std::max(dt, 0.0) / 60.0);
  // Holds the long-run variance at one, since a² + b² = 1: dt = 60 gives a = 0.368 and b = 0.930.
  double b = std::sqrt(1 - a * a);
  std::normal_distribution<double> unit(0.0, 1.0);
  errorNorth_ = a * errorNorth_ + b * unit(random_);
  errorEast_ = a * errorEast_ + b * unit(random_);
  errorUp_ = a * errorUp_ + b * unit(random_);
  Accuracy acc = AccuracyOf(s.mode);
  s.sigmaNorth = acc.horizontal / std::sqrt(2.0);
  s.sigmaEast = acc.horizontal / std::sqrt(2.0);
  s.sigmaUp = acc.vertical;
  s.point = Offset(truth, errorEast_ * s.sigmaEast, errorNorth_ * s.sigmaNorth, errorUp_ * s.sigmaUp);
  return s;
}

}  // namespace sim::board
