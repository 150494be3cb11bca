#pragma once
// How the status pages sort the receiver's satellites: into the sky plot's two groups
// (GPS; GLONASS and SBAS) and into the signal chart's lists (GPS and SBAS; GLONASS; one
// for each further system).
#include "receiver/ReceiverRecords.h"
#include "status/SignalBars.h"
#include "status/SkyPlot.h"

namespace status {

inline bool IsGpsPrn(int prn) { return prn >= 1 && prn <= 32; }
inline bool IsGlonassPrn(int prn) { return prn >= 65 && prn <= 96; }
// The systems only a plain NMEA receiver reports (receiver/SatelliteNumbering.h): QZSS
// 193-202, Galileo 301-336, BeiDou 401-463, NavIC 501-514. They join GLONASS in the sky
// plot's second group; the signal chart gives each its own list.
inline bool IsGalileoPrn(int prn) { return prn >= 301 && prn <= 336; }
inline bool IsBeidouPrn(int prn) { return prn >= 401 && prn <= 463; }
inline bool IsQzssPrn(int prn) { return prn >= 193 && prn <= 202; }
inline bool IsNavicPrn(int prn) { return prn >= 501 && prn <= 514; }
inline bool IsOtherSystemPrn(int prn) {
  return IsQzssPrn(prn) || IsGalileoPrn(prn) || IsBeidouPrn(prn) || IsNavicPrn(prn);
}

// The sky plot's table: GPS satellites in group 0, GLONASS, SBAS and the other systems
// in group 1, in the
// order received, at most 20 a group; other PRNs are left out. A count outside 0..32 is
// held to that range.
SkyPlotTable BuildSkyPlotTable(const SatelliteTable& satellites, int count);

// The further system of a PRN (Galileo, BeiDou, QZSS, NavIC); -1 for any other.
int FurtherSignalSystemOf(int prn);

struct SignalBarInput {
  SignalBarList listA{};  // GPS and SBAS, in the order received, at most 28
  SignalBarList listB{};  // GLONASS, at most 28
  std::array<SignalBarList, kFurtherSignalSystems> furtherLists{};   // by SignalSystem, at most 28 each
  int gpsWithSignal = 0, sbasWithSignal = 0, glonassWithSignal = 0;  // also those left out of a full list
  std::array<int, kFurtherSignalSystems> furtherWithSignal{};
};
SignalBarInput BuildSignalBarInput(const SatelliteTable& satellites, int count);

}  // namespace status
