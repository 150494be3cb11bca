#pragma once
// Positions for the simulators: a fixed point (--position) or a track file (--track),
// and the conversions the simulated solution needs.
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct GeoPoint {
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
  double height = 0;     // metres above the ellipsoid
};

struct Ecef {
  double x = 0, y = 0, z = 0;
};

// "LAT,LON,HEIGHT" in degrees and metres; false with *error for anything else.
bool ParseGeoPoint(std::string_view text, GeoPoint* out, std::string* error);

Ecef ToEcef(const GeoPoint& p);
GeoPoint FromEcef(const Ecef& e);
// Moves a point by east/north/up metres (small offsets).
GeoPoint Offset(const GeoPoint& p, double east, double north, double up);
// East, north, up of `to` seen from `from` (small distances).
void EastNorthUp(const GeoPoint& from, const GeoPoint& to, double* east, double* north, double* up);

// Where the simulated antenna is at a given time.
struct Motion {
  GeoPoint point;
  double speedMetresPerSecond = 0;
  double courseDegrees = 0;  // true course, 0 when standing
};

class Trajectory {
 public:
  // Stands at one point.
  static Trajectory Fixed(const GeoPoint& point);
  // A track file: one "LAT,LON,HEIGHT" line per second (blank lines and lines
  // starting "#" are skipped). The antenna moves between the points and stays at the
  // last one. False with *error naming the line for a bad file.
  static bool LoadTrack(const std::string& path, Trajectory* out, std::string* error);
  static bool ParseTrack(std::string_view text, Trajectory* out, std::string* error);

  Motion At(double secondsSinceStart) const;
  const std::vector<GeoPoint>& Points() const { return points_; }

 private:
  std::vector<GeoPoint> points_;
};

}  // namespace sim
