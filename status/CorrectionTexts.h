#pragma once
// The texts of the corrections page, built from one view of the correction monitor
// (corrections/CorrectionMonitor.h), and what the page tells the monitor of the rover:
// its position, the systems of its satellites and whether it is RTK fixed.
#include <string>
#include <vector>

#include "corrections/CorrectionMonitor.h"
#include "receiver/ReceiverRecords.h"

namespace status {

// The rover as the monitor needs it, from the receiver's records: a position only with a
// fix; the systems of the satellites in view with a signal (SBAS among them: the monitor
// does not ask for SBAS observations).
corrections::RoverFacts RoverFactsOf(const PositionRecord& position, const SatelliteTable& satellites,
                                     int count);
// The system of a satellite id of SatelliteRecord (GPS 1-32, GLONASS 65-96, SBAS 120-151,
// QZSS 193-202, Galileo 301-336, BeiDou 401-463, NavIC 501-514); false for any other.
bool SystemOfSatellite(int id, corrections::GnssSystem* system);

// "512 B", "1.5 kB", "12.3 MB" (powers of 1000, as operators bill).
std::wstring FormatVolume(uint64_t bytes);

struct CorrectionRow {
  std::wstring type, count, rate, last;  // "1074 GPS MSM4", "20", "1.0/s", "1 s"
};

struct CorrectionsDisplay {
  std::wstring link, station, age, frames;
  std::vector<CorrectionRow> rows;
  std::wstring hints;  // one hint a line, or the words for none
};

CorrectionsDisplay BuildCorrectionsDisplay(const corrections::CorrectionMonitorView& view);

}  // namespace status
