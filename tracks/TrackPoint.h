#pragma once
// One point of a track: what a receiver's epoch says of where it was.
#include <optional>
#include <string>

namespace tracks {

// The solution's kind, from the GGA quality indicator.
enum class FixQuality { None, Single, Differential, Pps, RtkFixed, RtkFloat, Estimated, Manual, Simulated };

struct TrackPoint {
  std::string timeUtc;  // "2027-01-03T10:15:30.250Z"
  double latitude = 0;  // degrees, north positive
  double longitude = 0;
  double altitude = 0;     // metres above mean sea level
  double geoidHeight = 0;  // metres, the geoid above the ellipsoid
  FixQuality quality = FixQuality::None;
  int satellites = 0;
  std::optional<double> hdop;
  std::optional<double> correctionAge;  // seconds
  std::string stationId;                // of the differential corrections
};

// The quality in words: "no fix", "single", "DGNSS", "PPS", "RTK fixed", "RTK float",
// "estimated", "manual", "simulated".
const char* QualityWords(FixQuality quality);

}  // namespace tracks
