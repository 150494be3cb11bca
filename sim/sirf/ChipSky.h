#pragma once
// What the simulated chip sees and solves: a fixed antenna position, satellites with
// elevation, azimuth and signal, the time, and the solution of each epoch (which
// satellites are used, DOPs, error estimates).
#include <cstdint>
#include <string>
#include <vector>

#include "sim/common/Geo.h"

namespace sim::sirf {

struct SkySatellite {
  int prn = 0;
  double elevation = 0;  // degrees
  double azimuth = 0;    // degrees
  int snr = 0;           // dB-Hz, 0 when not tracked
};

struct ChipScenario {
  Trajectory trajectory = Trajectory::Fixed({46.5, 7.25, 520.0});  // heights above the ellipsoid
  double geoidSeparation = 48.0;         // metres: height above sea level = height - separation
  std::vector<SkySatellite> satellites;  // empty: the built-in constellation
  bool skyMoves = true;                  // the built-in constellation drifts; given satellites stay put
  double fixAfterSeconds = 0;            // simulated seconds without a fix at start
  int64_t startUnixSeconds = 0;          // 0: the wall clock at start
};

// Parses "PRN:EL:AZ:SNR,PRN:EL:AZ:SNR,..."; false with a reason on bad text.
bool ParseSatellites(const std::string& text, std::vector<SkySatellite>* out, std::string* error);

std::vector<SkySatellite> BuiltInConstellation();

struct EpochSolution {
  int64_t unixSeconds = 0;
  uint32_t gpsWeek = 0;
  uint32_t gpsTimeOfWeekMs = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  Motion motion;                      // where the antenna is, how it moves
  std::vector<SkySatellite> visible;  // elevation >= 0, at most 12 channels
  std::vector<int> used;              // PRNs used in the fix (GPS only), empty: no fix
  bool fix = false;
  bool sbasDifferential = false;
  double hdop = 0, vdop = 0, pdop = 0;
  double horizontalError = 0, verticalError = 0;  // metres
};

// Leap seconds between GPS time and UTC for the simulated dates.
constexpr int kGpsLeapSeconds = 18;

class ChipSky {
 public:
  explicit ChipSky(ChipScenario scenario);
  const ChipScenario& Scenario() const { return scenario_; }

  // The solution at a simulated second since start; elevationMask in degrees, sbas
  // whether SBAS corrections are enabled.
  EpochSolution Solve(int64_t secondsSinceStart, double elevationMask, bool sbas) const;

 private:
  ChipScenario scenario_;
};

}  // namespace sim::sirf
