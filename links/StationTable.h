#pragma once
// What the NTRIP station dialogs show, without a window: each station's great-circle
// distance from the current fix in the user's unit, the rows of the station list (the
// names trimmed, the distance right-aligned as "%5s %s" so that sorting it as text
// orders by distance), the station behind a chosen row, and the twelve detail rows.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "receiver/StationList.h"

namespace links {

struct DistanceUnit {
  std::wstring name;  // "km" or "mi"
  double perMetre = 0.001;
};
// Miles where the user's measurement system is U.S., else kilometres.
DistanceUnit DistanceUnitFor(bool usMeasurement);

struct GeoFix {
  double latitude = 0, longitude = 0;  // degrees
};

// Metres along a sphere of 6,371,000 m between two points given in degrees.
double GreatCircleMetres(const GeoFix& from, const GeoFix& to);

// The distance as the list shows it: the number right-aligned in five characters, a
// blank and the unit.
std::wstring DistanceText(int distance, const DistanceUnit& unit);

struct StationRow {
  std::wstring station;  // mount point, white space around it removed
  std::wstring name;     // identifier, likewise
  int distance = 0;      // in the unit, rounded; 0 without a fix
  std::wstring distanceText;
};

// One row per station, in list order.
std::vector<StationRow> BuildStationRows(const StationList& stations, const std::optional<GeoFix>& reference,
                                         const DistanceUnit& unit);

// The first station whose trimmed mount point equals the row's Station text exactly.
const StationRecord* FindStationOfRow(const StationList& stations, const std::wstring& station);

// The detail dialog's rows (name, value), in order, for a station at `distance`.
std::vector<std::pair<std::wstring, std::wstring>> StationDetailRows(const StationRecord& station,
                                                                     double distance,
                                                                     const DistanceUnit& unit);

}  // namespace links
