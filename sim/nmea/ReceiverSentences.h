#pragma once
// The sentences a plain NMEA 0183 receiver writes each epoch, in one of two styles:
//
// - modern (NMEA 4.11): GN for the solution (GGA, RMC with mode and navigational
//   status, VTG, GLL, GST, ZDA), one GN GSA per system with its system id, and a GSV
//   sequence per talker (GP with SBAS as 33-64, GL, GA, GB) and per signal, each with
//   its signal id; a satellite tracked on two bands is in both signals' sequences.
// - legacy (NMEA 2.x, GP only): every sentence with the GP talker, one GSA and one GSV
//   sequence for all satellites, SBAS numbered 33-64 and GLONASS 65-96, no Galileo or
//   BeiDou, no system or signal ids, at most 12 satellites in GGA.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "sim/board/SkyModel.h"
#include "sim/board/SolutionModel.h"
#include "sim/common/Geo.h"
#include "sim/nmea/GnssSky.h"

namespace sim::nmea {

enum class TalkerStyle { kModern, kLegacy };

struct EpochReport {
  std::chrono::system_clock::time_point utc;
  board::Solution solution;
  Motion motion;  // speed and course over ground
  std::vector<SkySatellite> sky;
  board::Dops dops;
  double geoidSeparation = 48.0;
  double correctionAge = 0;  // seconds; reported while the solution uses corrections
  int stationId = 0;
};

// The epoch's sentences, each "$...*HH" CR LF, in the order the receiver sends them.
std::vector<std::string> EpochSentences(const EpochReport& report, TalkerStyle style);

// The satellite's number in sentences of the given style; 0 when that style has none.
int NmeaSatelliteNumber(const SkySatellite& satellite, TalkerStyle style);

}  // namespace sim::nmea
