#pragma once
// How the status pages sort the receiver's satellites: into the sky plot's two groups
// (GPS; GLONASS and SBAS) and into the signal chart's two lists (GPS and SBAS; GLONASS).
#include "receiver/ReceiverRecords.h"
#include "status/SignalBars.h"
#include "status/SkyPlot.h"

namespace status {

inline bool IsGpsPrn(int prn) { return prn >= 1 && prn <= 32; }
inline bool IsGlonassPrn(int prn) { return prn >= 65 && prn <= 96; }
// The systems only a plain NMEA receiver reports (receiver/SatelliteNumbering.h): QZSS
// 193-202, Galileo 301-336, BeiDou 401-463, NavIC 501-514. They join GLONASS in the sky
// plot's second group and the signal chart's second list.
inline bool IsOtherSystemPrn(int prn) {
  return (prn >= 193 && prn <= 202) || (prn >= 301 && prn <= 336) || (prn >= 401 && prn <= 463) ||
         (prn >= 501 && prn <= 514);
}

// The sky plot's table: GPS satellites in group 0, GLONASS, SBAS and the other systems
// in group 1, in the
// order received, at most 20 a group; other PRNs are left out. A count outside 0..32 is
// held to that range.
SkyPlotTable BuildSkyPlotTable(const SatelliteTable& satellites, int count);

struct SignalBarInput {
  SignalBarList listA{};  // GPS and SBAS, in the order received, at most 28
  SignalBarList listB{};  // GLONASS and the other systems, at most 28
  int gpsWithSignal = 0, sbasWithSignal = 0, glonassWithSignal = 0;  // also those left out of a full list
  int otherWithSignal = 0;                                           // Galileo, BeiDou, QZSS, NavIC
};
SignalBarInput BuildSignalBarInput(const SatelliteTable& satellites, int count);

}  // namespace status
