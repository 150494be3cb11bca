/*
 * Sorts the receiver's satellites by PRN range into fixed-size tables for the sky plot and the
 * signal chart. Both builders walk the records once in the order received and fill each group from
 * its front, so unused places keep their default values. They share no state, and a PRN outside
 * the known ranges is dropped.
 */
#include "status/SatelliteGroups.h"

#include <algorithm>

namespace status {

namespace {

// Keeps the loops inside the table: a negative count gives 0, one above kMaxSatellites gives
// kMaxSatellites.
int HeldCount(int count) { return std::clamp(count, 0, int(kMaxSatellites)); }

}  // namespace

SkyPlotTable BuildSkyPlotTable(const SatelliteTable& satellites, int count) {
  SkyPlotTable table{};
  int filled[kSkyPlotGroups] = {0, 0};
  for (int i = 0; i < HeldCount(count); ++i) {
    const SatelliteRecord& s = satellites[size_t(i)];
    int group;
    if (IsGpsPrn(s.id)) {
      group = 0;
    } else if (IsGlonassPrn(s.id) || IsSbasPrn(s.id) || IsOtherSystemPrn(s.id)) {
      group = 1;
    } else {
      continue;
    }
    // A full group skips only this satellite; later ones may still belong to the other group.
    if (filled[group] == kSkyPlotGroupSize) continue;
    SkyPlotEntry& e = table[size_t(group)][size_t(filled[group]++)];
    e.prn = s.id;
    e.azimuth = s.azimuth;
    e.elevation = s.elevation;
    e.used = s.used;
    e.snr = s.snr;
  }
  return table;
}

// The result doubles as the index into furtherLists and furtherWithSignal.
int FurtherSignalSystemOf(int prn) {
  if (IsGalileoPrn(prn)) return kSignalGalileo;
  if (IsBeidouPrn(prn)) return kSignalBeidou;
  if (IsQzssPrn(prn)) return kSignalQzss;
  if (IsNavicPrn(prn)) return kSignalNavic;
  return -1;
}

SignalBarInput BuildSignalBarInput(const SatelliteTable& satellites, int count) {
  SignalBarInput in;
  int sizeA = 0, sizeB = 0;
  std::array<int, kFurtherSignalSystems> furtherSizes{};
  for (int i = 0; i < HeldCount(count); ++i) {
    const SatelliteRecord& s = satellites[size_t(i)];
    const SignalBar bar{s.id, s.snr, s.used};
    const bool signal = s.snr != 0;
    if (IsGpsPrn(s.id) || IsSbasPrn(s.id)) {
      // Counted before the size test: 30 GPS satellites with a signal give a count of 30, though
      // listA holds 28.
      if (signal) ++(IsGpsPrn(s.id) ? in.gpsWithSignal : in.sbasWithSignal);
      if (sizeA < kSignalBarListSize) in.listA[size_t(sizeA++)] = bar;
    } else if (IsGlonassPrn(s.id)) {
      if (signal) ++in.glonassWithSignal;
      if (sizeB < kSignalBarListSize) in.listB[size_t(sizeB++)] = bar;
    } else if (const int system = FurtherSignalSystemOf(s.id); system >= 0) {
      const size_t at = size_t(system);
      if (signal) ++in.furtherWithSignal[at];
      if (furtherSizes[at] < kSignalBarListSize) in.furtherLists[at][size_t(furtherSizes[at]++)] = bar;
    }
  }
  return in;
}

}  // namespace status
