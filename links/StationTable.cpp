/*
 * Turns station records into the texts of the station list and the detail dialog. BuildStationRows
 * trims the names, measures each station's distance from the reference and converts it with the
 * unit's factor. FindStationOfRow trims in the same way, so a row's text leads back to its record
 * even after the list was sorted. No state is kept between calls.
 */
#include "links/StationTable.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/Text.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace links {
namespace {

constexpr double kEarthRadiusMetres = 6371000.0;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kMilesPerMetre = 0.0006213699494949495;

// A text of blanks alone becomes empty. Trimming the bytes before conversion cannot split a UTF-8
// character, because the blanks are ASCII.
std::wstring Trimmed(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(blanks);
  return platform::Utf8ToWide(text.substr(first, last - first + 1));
}

std::wstring Printed(const wchar_t* format, double value) {
  wchar_t text[64];
  std::swprintf(text, 64, format, value);
  return text;
}

}  // namespace

DistanceUnit DistanceUnitFor(bool usMeasurement) {
  return usMeasurement ? DistanceUnit{resources::String(IDS_UNIT_MI), kMilesPerMetre}
                       : DistanceUnit{resources::String(IDS_UNIT_KM), 0.001};
}

double GreatCircleMetres(const GeoFix& from, const GeoFix& to) {
  const double phi1 = from.latitude * kRadiansPerDegree, phi2 = to.latitude * kRadiansPerDegree;
  const double lambda1 = from.longitude * kRadiansPerDegree, lambda2 = to.longitude * kRadiansPerDegree;
  const double c =
      std::sin(phi1) * std::sin(phi2) + std::cos(phi1) * std::cos(phi2) * std::cos(lambda1 - lambda2);
  // Rounding can push the cosine slightly past 1 or -1, where acos would give NaN, so both ends
  // are handled apart. From (0, 0) to (0, 90) the cosine is about 0, the angle pi/2 and the result
  // about 10,007,543 m.
  const double angle = c <= -1 ? std::numbers::pi : c >= 1 ? 0.0 : std::acos(c);
  return angle * kEarthRadiusMetres;
}

// Five is a minimum width: 123 becomes "  123 km", and a longer number would widen the text and
// break the sort order. Half the sphere's circumference is about 20,015 km, so great-circle
// distances fit.
std::wstring DistanceText(int distance, const DistanceUnit& unit) {
  wchar_t text[64];
  std::swprintf(text, 64, L"%5ls %ls", std::to_wstring(distance).c_str(), unit.name.c_str());
  return text;
}

std::vector<StationRow> BuildStationRows(const StationList& stations, const std::optional<GeoFix>& reference,
                                         const DistanceUnit& unit) {
  std::vector<StationRow> rows;
  rows.reserve(static_cast<size_t>(stations.Count()));
  for (int i = 0; i < stations.Count(); ++i) {
    const StationRecord& s = *stations.Get(i);
    StationRow row;
    row.station = Trimmed(s.mountPoint);
    row.name = Trimmed(s.identifier);
    // Distances are not negative, so adding 0.5 before the cast rounds to nearest: 1234.6 becomes
    // 1235. Without a reference the distance stays 0.
    if (reference)
      row.distance =
          static_cast<int>(GreatCircleMetres(*reference, {s.latitude, s.longitude}) * unit.perMetre + 0.5);
    row.distanceText = DistanceText(row.distance, unit);
    rows.push_back(std::move(row));
  }
  return rows;
}

// With equal mount points the first record wins, whichever row was chosen. The result is null when
// none matches.
const StationRecord* FindStationOfRow(const StationList& stations, const std::wstring& station) {
  for (int i = 0; i < stations.Count(); ++i)
    if (Trimmed(stations.Get(i)->mountPoint) == station) return stations.Get(i);
  return nullptr;
}

// The distance must already be in the unit, as only the unit's name is used here. Names are shown
// untrimmed, unlike in the list. A carrier other than 0 or 1 reads as L1 and L2, and a solution
// other than 0 as a network.
std::vector<std::pair<std::wstring, std::wstring>> StationDetailRows(const StationRecord& s, double distance,
                                                                     const DistanceUnit& unit) {
  using platform::Utf8ToWide;
  using resources::String;
  return {
      {String(IDS_DETAIL_STATION), Utf8ToWide(s.mountPoint)},
      {String(IDS_DETAIL_NAME), Utf8ToWide(s.identifier)},
      {String(IDS_DETAIL_DISTANCE), Printed(L"%.0f", distance) + L" " + unit.name},
      {String(IDS_DETAIL_FORMAT), Utf8ToWide(s.format)},
      {String(IDS_DETAIL_NETWORK), Utf8ToWide(s.network)},
      {String(IDS_DETAIL_CARRIER), String(s.carrier == 0   ? IDS_VALUE_NO
                                          : s.carrier == 1 ? IDS_VALUE_L1
                                                           : IDS_VALUE_L1_L2)},
      {String(IDS_DETAIL_SYSTEM), Utf8ToWide(s.navSystem)},
      {String(IDS_DETAIL_LATITUDE), Printed(L"%.2f", s.latitude)},
      {String(IDS_DETAIL_LONGITUDE), Printed(L"%.2f", s.longitude)},
      {String(IDS_DETAIL_COUNTRY), Utf8ToWide(s.country)},
      {String(IDS_DETAIL_SOLUTION), String(s.solution == 0 ? IDS_VALUE_SINGLE_BASE : IDS_VALUE_NETWORK)},
      {String(IDS_DETAIL_NMEA), String(s.nmea != 0 ? IDS_VALUE_YES : IDS_VALUE_NO)},
  };
}

}  // namespace links
