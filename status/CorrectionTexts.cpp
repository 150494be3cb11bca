/*
 * Turns a snapshot of the correction monitor into the texts of the corrections display, and the
 * receiver's own records into the rover facts used on the corrections side.
 * BuildCorrectionsDisplay fills one display from one view, leaving the link and station lines to
 * helpers that choose a wording by which optional values are present. RoverFactsOf works
 * separately: it takes position and satellite records and maps satellite numbers to systems
 * through a constant range table. Nothing is kept between calls, so each result depends on its
 * arguments and the string resources.
 */
#include "status/CorrectionTexts.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "corrections/Rtcm3MessageNames.h"
#include "platform/Text.h"
#include "receiver/ReceiverCodes.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace status {
namespace {

using corrections::GnssSystem;

struct SatelliteRange {
  int first, last;
  GnssSystem system;
};
// Both ends are inclusive and the ranges don't overlap, so their order doesn't affect the result.
// Numbers in the gaps, such as 33-64, belong to no system.
constexpr SatelliteRange kSatelliteRanges[] = {
    {1, 32, GnssSystem::kGps},      {65, 96, GnssSystem::kGlonass},   {120, 151, GnssSystem::kSbas},
    {193, 202, GnssSystem::kQzss},  {301, 336, GnssSystem::kGalileo}, {401, 463, GnssSystem::kBeidou},
    {501, 514, GnssSystem::kNavic},
};

// The format must consume exactly one double, and the result with its terminator must fit in 64
// characters.
std::wstring Printf(const wchar_t* format, double value) {
  wchar_t text[64];
  std::swprintf(text, 64, format, value);
  return text;
}

// Rounds down, so 59.9 gives "59 s": a second counts only once it has fully passed.
std::wstring WholeSeconds(double seconds) {
  return std::to_wstring(static_cast<long long>(std::floor(seconds))) + L" s";
}

// The sign moves into the letter: -33.5 with N and S gives 33.50000°S. Zero takes the positive
// letter.
std::wstring Hemisphere(double degrees, wchar_t positive, wchar_t negative) {
  return Printf(L"%.5f", std::fabs(degrees)) + L"\u00b0" + (degrees < 0 ? negative : positive);
}

std::wstring LinkLine(const corrections::CorrectionMonitorView& v) {
  if (!v.linkReported) {
    if (!v.linkUp) return resources::String(IDS_CORR_NO_LINK);
    // Without a reported state, linkUp is the only evidence, so the link is shown as connected
    // with no detail text.
    return resources::FormatString(
        IDS_CORR_LINK,
        {platform::Utf8ToWide(corrections::LinkStateName(corrections::LinkState::kConnected)), L""});
  }
  const std::wstring text = platform::Utf8ToWide(v.stateText);
  // A pending retry takes precedence over the state name. Rounding up keeps 0.2 s showing as 1
  // rather than 0.
  if (v.retryInSeconds)
    return resources::FormatString(
        IDS_CORR_LINK_RETRY, {std::to_wstring(static_cast<long long>(std::ceil(*v.retryInSeconds))), text});
  return resources::FormatString(IDS_CORR_LINK,
                                 {platform::Utf8ToWide(corrections::LinkStateName(v.state)), text});
}

std::wstring StationLine(const corrections::CorrectionMonitorView& v) {
  // The position is dereferenced below, so a station without one counts as none; a missing
  // baseline only changes its part of the line.
  if (!v.station || !v.stationPosition) return resources::String(IDS_CORR_STATION_NONE);
  const std::wstring where = Hemisphere(v.stationPosition->latitude, L'N', L'S') + L" " +
                             Hemisphere(v.stationPosition->longitude, L'E', L'W');
  const std::wstring baseline =
      v.baselineKm ? resources::FormatString(IDS_CORR_BASELINE, {Printf(L"%.1f", *v.baselineKm)})
                   : resources::String(IDS_CORR_BASELINE_UNKNOWN);
  return resources::FormatString(IDS_CORR_STATION, {std::to_wstring(v.station->stationId), where, baseline});
}

}  // namespace

// Leaves *system untouched when it returns false, so callers must test the result first.
bool SystemOfSatellite(int id, GnssSystem* system) {
  for (const SatelliteRange& r : kSatelliteRanges)
    if (id >= r.first && id <= r.last) {
      *system = r.system;
      return true;
    }
  return false;
}

corrections::RoverFacts RoverFactsOf(const PositionRecord& position, const SatelliteTable& satellites,
                                     int count) {
  corrections::RoverFacts rover;
  if (position.fixMode != receiver::kFixNone)
    rover.position =
        corrections::GeodeticPosition{position.latitude, position.longitude, position.ellipsoidHeight};
  rover.fixed = position.fixMode == receiver::kFixRtkFixed;
  // Bounds the loop to the table whatever count says; a negative count reads no satellites.
  const int n = std::clamp(count, 0, static_cast<int>(satellites.size()));
  for (int i = 0; i < n; ++i) {
    GnssSystem system;
    // The order matters: system is uninitialised until the lookup succeeds, and a failed lookup
    // skips the satellite. One without signal doesn't make its system tracked.
    if (satellites[size_t(i)].snr <= 0 || !SystemOfSatellite(satellites[size_t(i)].id, &system)) continue;
    // Lists a system once, in order of first appearance: satellites 5, 70 and 12, all with signal,
    // give GPS, then GLONASS.
    if (std::find(rover.trackedSystems.begin(), rover.trackedSystems.end(), system) ==
        rover.trackedSystems.end())
      rover.trackedSystems.push_back(system);
  }
  return rover;
}

// Units are decimal, so 1500 gives "1.5 kB".
std::wstring FormatVolume(uint64_t bytes) {
  if (bytes < 1000) return std::to_wstring(bytes) + L" B";
  if (bytes < 1000000) return Printf(L"%.1f kB", bytes / 1e3);
  if (bytes < 1000000000) return Printf(L"%.1f MB", bytes / 1e6);
  return Printf(L"%.2f GB", bytes / 1e9);
}

CorrectionsDisplay BuildCorrectionsDisplay(const corrections::CorrectionMonitorView& v) {
  CorrectionsDisplay d;
  d.link = LinkLine(v);
  d.station = StationLine(v);
  d.age = resources::FormatString(
      IDS_CORR_AGE_DATA, {v.ageSeconds ? WholeSeconds(*v.ageSeconds) : resources::String(IDS_CORR_AGE_NONE),
                          FormatVolume(static_cast<uint64_t>(std::llround(v.bytesPerSecond))),
                          FormatVolume(v.bytesSinceConnect)});
  d.frames = resources::FormatString(
      IDS_CORR_FRAMES, {std::to_wstring(v.frames), std::to_wstring(v.badFrames), std::to_wstring(v.ggaSent)});
  for (const corrections::MessageTypeView& t : v.types) {
    const std::string name = corrections::Rtcm3MessageName(t.number);
    d.rows.push_back({std::to_wstring(t.number) + (name.empty() ? L"" : L" " + platform::Utf8ToWide(name)),
                      std::to_wstring(t.count), Printf(L"%.1f/s", t.perSecond),
                      WholeSeconds(t.secondsSinceLast)});
  }
  for (const corrections::Hint& h : v.hints) {
    // The separator precedes all hints but the first, so the text has no trailing line break.
    if (!d.hints.empty()) d.hints += L"\n";
    d.hints += L"\u2022 " + platform::Utf8ToWide(h.text);
  }
  if (d.hints.empty()) d.hints = resources::String(IDS_CORR_NO_HINTS);
  return d;
}

}  // namespace status
