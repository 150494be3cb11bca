#pragma once
// NMEA sentences made from the chip's decoded binary output, for the NMEA relay: the
// desktop's programs then see the same position and sky whatever protocol the chip
// speaks. GGA, GSA and RMC come from each Geodetic Navigation Data message, a GSV set
// from each Measured Tracker Data message.
#include <span>
#include <string>
#include <vector>

#include "receiver/ReceiverRecords.h"

namespace sirf {

struct RelayFix {
  PositionRecord position;  // as published from message 41
  bool valid = false;       // a position was computed (satellites were used)
  bool threeD = false;      // a solution from four or more satellites
  bool sbas = false;        // SBAS corrections in use
  std::span<const int> usedPrns;
};

// GGA, GSA and RMC, each a whole sentence with its checksum and CR LF.
std::vector<std::string> FixSentences(const RelayFix& fix);
// The GSV set for the satellites in view, four to a sentence (none when none are in
// view). SBAS satellites 120-151 carry the NMEA numbers 33-64.
std::vector<std::string> SkySentences(std::span<const SatelliteRecord> satellites);

}  // namespace sirf
