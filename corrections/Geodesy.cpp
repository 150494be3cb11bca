/*
 * Converts between latitude, longitude, height and earth-centred coordinates, and measures
 * straight distances. ToEcef is a closed formula, while ToGeodetic has to iterate because latitude
 * and height depend on each other. Both take the ellipsoid's radius from the same helper.
 */
#include "corrections/Geodesy.h"

#include <cmath>
#include <numbers>

namespace corrections {
namespace {

constexpr double kSemiMajorAxis = 6378137.0;
constexpr double kFlattening = 1.0 / 298.257223563;
constexpr double kEccentricity2 = kFlattening * (2.0 - kFlattening);
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// Distance from the surface to the earth's axis along the local vertical: the semi-major axis at
// the equator, longer towards the poles.
double PrimeVerticalRadius(double sinLatitude) {
  return kSemiMajorAxis / std::sqrt(1.0 - kEccentricity2 * sinLatitude * sinLatitude);
}

}  // namespace

EcefPosition ToEcef(const GeodeticPosition& p) {
  const double lat = p.latitude * kRadiansPerDegree, lon = p.longitude * kRadiansPerDegree;
  const double n = PrimeVerticalRadius(std::sin(lat));
  return {(n + p.height) * std::cos(lat) * std::cos(lon), (n + p.height) * std::cos(lat) * std::sin(lon),
          (n * (1.0 - kEccentricity2) + p.height) * std::sin(lat)};
}

GeodeticPosition ToGeodetic(const EcefPosition& e) {
  const double horizontal = std::hypot(e.x, e.y);
  GeodeticPosition out;
  out.longitude = std::atan2(e.y, e.x) / kRadiansPerDegree;
  // Longitude is already set here; latitude and height stay 0.
  if (horizontal < 1e-9 && std::fabs(e.z) < 1e-9) return out;  // the centre of the earth: no latitude
  // A few rounds of the usual iteration reach well below a millimetre anywhere near the surface.
  double lat = std::atan2(e.z, horizontal * (1.0 - kEccentricity2));
  double height = 0;
  for (int i = 0; i < 6; ++i) {
    const double n = PrimeVerticalRadius(std::sin(lat));
    // At a pole the cosine is almost 0 and dividing by it would ruin the height, so the height
    // comes from z instead.
    height = std::fabs(std::cos(lat)) > 1e-12 ? horizontal / std::cos(lat) - n
                                              : std::fabs(e.z) - n * (1.0 - kEccentricity2);
    lat = std::atan2(e.z, horizontal * (1.0 - kEccentricity2 * n / (n + height)));
  }
  out.latitude = lat / kRadiansPerDegree;
  out.height = height;
  return out;
}

double DistanceMetres(const EcefPosition& a, const EcefPosition& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

}  // namespace corrections
