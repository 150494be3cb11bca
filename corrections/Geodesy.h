#pragma once
// WGS 84 positions in the two forms a correction link meets: the rover's latitude,
// longitude and height from its NMEA sentences, and the reference station's
// earth-centred coordinates from RTCM 3 (1005/1006). The baseline is their straight-line
// distance, which is what limits RTK (not the distance along the ground).
#include "corrections/Rtcm3Messages.h"

namespace corrections {

struct GeodeticPosition {
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
  double height = 0;     // metres above the ellipsoid
};

EcefPosition ToEcef(const GeodeticPosition& position);
GeodeticPosition ToGeodetic(const EcefPosition& position);
double DistanceMetres(const EcefPosition& a, const EcefPosition& b);

}  // namespace corrections
