/*
 * Checks the conversions against the ellipsoid's axes, by a round trip, and by distances known
 * beforehand.
 */
#include "corrections/Geodesy.h"

#include <gtest/gtest.h>

namespace corrections {
namespace {

TEST(Geodesy, KnownPointsAndTheWayBack) {
  const EcefPosition equator = ToEcef({0, 0, 0});
  EXPECT_NEAR(equator.x, 6378137.0, 1e-6);
  EXPECT_NEAR(equator.y, 0, 1e-6);
  const EcefPosition pole = ToEcef({90, 0, 0});
  EXPECT_NEAR(pole.z, 6356752.3142, 1e-3);  // the semi-minor axis
  EXPECT_NEAR(ToEcef({0, 90, 100}).y, 6378237.0, 1e-6);

  // Covers both hemispheres, a point close to the equator and the 180 degree meridian, one near
  // the pole, and a negative height.
  const GeodeticPosition points[] = {
      {52.5, 13.4, 35}, {-33.9, 151.2, 58.25}, {0.001, -179.9, -20}, {89.9, 45, 3000}, {-75.5, -60.1, 1200}};
  for (const GeodeticPosition& p : points) {
    const GeodeticPosition back = ToGeodetic(ToEcef(p));
    EXPECT_NEAR(back.latitude, p.latitude, 1e-9) << p.latitude;
    EXPECT_NEAR(back.longitude, p.longitude, 1e-9) << p.latitude;
    EXPECT_NEAR(back.height, p.height, 1e-4) << p.latitude;
  }
}

TEST(Geodesy, DistanceIsTheStraightLine) {
  // A tenth of a degree of latitude at 52 degrees is about 11.13 km.
  const double d = DistanceMetres(ToEcef({52.0, 13.0, 100}), ToEcef({52.1, 13.0, 100}));
  EXPECT_NEAR(d, 11131, 15);
  // Height is measured along the local vertical, so changing it alone moves the point by exactly
  // that many metres.
  EXPECT_NEAR(DistanceMetres(ToEcef({52, 13, 0}), ToEcef({52, 13, 250})), 250, 1e-6);
}

}  // namespace
}  // namespace corrections
