#pragma once
// A short name of an RTCM 3 message number for the monitor's table: "station",
// "GPS MSM4", "GLONASS L1/L2", "Galileo ephemeris"; empty for a number it does not know.
#include <string>

namespace corrections {

std::string Rtcm3MessageName(int messageNumber);

}  // namespace corrections
