#pragma once
// The chip's NMEA 0183 output (GGA, GLL, GSA, GSV, RMC, VTG) and the checksum test of
// the sentences it accepts.
#include <string>
#include <vector>

#include "sim/sirf/ChipSky.h"

namespace sim::sirf {

// The body between "$" and "*" when the sentence's checksum is right.
bool CheckNmeaSentence(const std::string& sentence, std::string* body);

std::string Gga(const EpochSolution& s, const ChipScenario& sc);
std::string Gll(const EpochSolution& s, const ChipScenario& sc);
std::string Gsa(const EpochSolution& s);
std::vector<std::string> Gsv(const EpochSolution& s);
std::string Rmc(const EpochSolution& s, const ChipScenario& sc);
std::string Vtg(const EpochSolution& s);

}  // namespace sim::sirf
