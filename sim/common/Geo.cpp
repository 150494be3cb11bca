/*
 * Converts between latitude, longitude and height on an ellipsoid and earth-centred coordinates in
 * metres, and plays a list of points back as motion. ParseTrack hands each line that is neither
 * blank nor a comment to ParseGeoPoint, and LoadTrack reads a file for it and puts the path before
 * its error. At measures the step between two neighbouring points with EastNorthUp and applies a
 * fraction of it with Offset. The parsers write their result only on success.
 */
#include "sim/common/Geo.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "sim/common/Options.h"

namespace sim {
namespace {
// The WGS 84 semi-major axis in metres and flattening; kE2 is the squared eccentricity that
// follows from the flattening.
constexpr double kA = 6378137.0;
constexpr double kF = 1.0 / 298.257223563;
constexpr double kE2 = kF * (2 - kF);
constexpr double kDeg = M_PI / 180.0;
}  // namespace

bool ParseGeoPoint(std::string_view text, GeoPoint* out, std::string* error) {
  auto parts = SplitText(text, ',');
  if (parts.size() != 3) {
    *error = "needs LAT,LON,HEIGHT";
    return false;
  }
  auto lat = ParseNumber(parts[0]);
  auto lon = ParseNumber(parts[1]);
  auto h = ParseNumber(parts[2]);
  // The limits themselves are accepted. ParseNumber takes no blanks, so "48, 11, 500" is refused,
  // and so is an empty part as in "48,11,".
  if (!lat || !lon || !h || std::fabs(*lat) > 90 || std::fabs(*lon) > 180 || std::fabs(*h) > 20000) {
    *error = "needs LAT (-90..90), LON (-180..180) and HEIGHT (metres) as numbers";
    return false;
  }
  *out = {*lat, *lon, *h};
  return true;
}

Ecef ToEcef(const GeoPoint& p) {
  double lat = p.latitude * kDeg, lon = p.longitude * kDeg;
  double n = kA / std::sqrt(1 - kE2 * std::sin(lat) * std::sin(lat));
  return {(n + p.height) * std::cos(lat) * std::cos(lon), (n + p.height) * std::cos(lat) * std::sin(lon),
          (n * (1 - kE2) + p.height) * std::sin(lat)};
}

GeoPoint FromEcef(const Ecef& e) {
  double lon = std::atan2(e.y, e.x);
  double p = std::hypot(e.x, e.y);
  // This first guess is exact at height 0. Each round below takes the height from the latitude,
  // then a better latitude from that height.
  double lat = std::atan2(e.z, p * (1 - kE2));
  double h = 0;
  for (int i = 0; i < 8; ++i) {
    double n = kA / std::sqrt(1 - kE2 * std::sin(lat) * std::sin(lat));
    h = p / std::cos(lat) - n;
    lat = std::atan2(e.z, p * (1 - kE2 * n / (n + h)));
  }
  return {lat / kDeg, lon / kDeg, h};
}

GeoPoint Offset(const GeoPoint& p, double east, double north, double up) {
  double lat = p.latitude * kDeg;
  // m is the radius of curvature along the meridian, n the one across it. The east step also
  // divides by cos(lat) because circles of latitude shrink towards the poles.
  double m = kA * (1 - kE2) / std::pow(1 - kE2 * std::sin(lat) * std::sin(lat), 1.5);
  double n = kA / std::sqrt(1 - kE2 * std::sin(lat) * std::sin(lat));
  return {p.latitude + north / (m + p.height) / kDeg,
          p.longitude + east / ((n + p.height) * std::cos(lat)) / kDeg, p.height + up};
}

void EastNorthUp(const GeoPoint& from, const GeoPoint& to, double* east, double* north, double* up) {
  // The straight line between the points is turned into the axes at `from`, so a distant point of
  // equal height comes out with a negative up.
  Ecef a = ToEcef(from), b = ToEcef(to);
  double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  double lat = from.latitude * kDeg, lon = from.longitude * kDeg;
  *east = -std::sin(lon) * dx + std::cos(lon) * dy;
  *north = -std::sin(lat) * std::cos(lon) * dx - std::sin(lat) * std::sin(lon) * dy + std::cos(lat) * dz;
  *up = std::cos(lat) * std::cos(lon) * dx + std::cos(lat) * std::sin(lon) * dy + std::sin(lat) * dz;
}

Trajectory Trajectory::Fixed(const GeoPoint& point) {
  Trajectory t;
  t.points_.push_back(point);
  return t;
}

bool Trajectory::ParseTrack(std::string_view text, Trajectory* out, std::string* error) {
  Trajectory t;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Skipped lines count too, so the error names the line as an editor shows it.
    ++number;
    // getline leaves the CR of a CR LF ending, and ParseNumber would refuse the height because of
    // it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    GeoPoint p;
    std::string why;
    if (!ParseGeoPoint(line.substr(first), &p, &why)) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    t.points_.push_back(p);
  }
  // At takes the first or last point without a check, so an empty track must not get through.
  if (t.points_.empty()) {
    *error = "no points";
    return false;
  }
  *out = std::move(t);
  return true;
}

bool Trajectory::LoadTrack(const std::string& path, Trajectory* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string why;
  if (!ParseTrack(text.str(), out, &why)) {
    *error = path + ": " + why;
    return false;
  }
  return true;
}

Motion Trajectory::At(double seconds) const {
  Motion m;
  if (points_.size() == 1 || seconds <= 0) {
    m.point = points_.front();
    return m;
  }
  // Point i belongs to second i. With three points, 1.25 s gives i = 1 and f = 0.25, a quarter of
  // the way from the second to the third; from 2 s on the last one holds.
  size_t i = static_cast<size_t>(seconds);
  if (i + 1 >= points_.size()) {
    m.point = points_.back();
    return m;
  }
  double f = seconds - static_cast<double>(i);
  const GeoPoint& a = points_[i];
  const GeoPoint& b = points_[i + 1];
  double east, north, up;
  EastNorthUp(a, b, &east, &north, &up);
  m.point = Offset(a, east * f, north * f, up * f);
  // The points are one second apart, so the horizontal distance in metres is also the speed.
  m.speedMetresPerSecond = std::hypot(east, north);
  // Below 1 cm/s the direction would be mostly rounding noise, so the course stays 0. Due west
  // gives -90 from atan2, which becomes 270.
  if (m.speedMetresPerSecond > 0.01) {
    m.courseDegrees = std::atan2(east, north) / kDeg;
    if (m.courseDegrees < 0) m.courseDegrees += 360;
  }
  return m;
}

}  // namespace sim
