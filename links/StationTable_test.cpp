/*
 * Checks the distances, list rows, row lookup and detail texts of the station dialogs without a
 * window. Most stations are placed due north of one fixed point, where the distance follows
 * directly from the latitude, so the expected numbers can be worked out by hand. The rows are also
 * sorted with the list's text comparison to show that the padding keeps them in numeric order.
 */
#include "links/StationTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "status/SortColumns.h"

namespace links {
namespace {

// Along a meridian the great-circle distance is the latitude difference times the radius.
constexpr double kKmPerDegree = 6371.0 * std::numbers::pi / 180.0;
const GeoFix kHere{48.0, 11.0};

// Turns the wanted distance into a latitude. One degree is about 111.19 km, so 123.4 km north adds
// about 1.11 degrees. Fields not set here keep the record's defaults.
StationRecord Station(const char* mount, const char* name, double kmNorth) {
  StationRecord s;
  s.mountPoint = mount;
  s.identifier = name;
  s.latitude = kHere.latitude + kmNorth / kKmPerDegree;
  s.longitude = kHere.longitude;
  return s;
}

TEST(StationTable, GreatCircleDistances) {
  struct Case {
    GeoFix from, to;
    double metres;
  };
  // The expected values are fractions of the circumference: a quarter, a half and one degree. The
  // two half circles reach the antipodes along the equator and over the poles.
  const Case cases[] = {
      {{0, 0}, {0, 0}, 0},
      {{0, 0}, {0, 90}, 6371000.0 * std::numbers::pi / 2},
      {{0, 0}, {0, 180}, 6371000.0 * std::numbers::pi},  // antipodes: the cosine reaches -1
      {{90, 0}, {-90, 0}, 6371000.0 * std::numbers::pi},
      {{48, 11}, {49, 11}, 6371000.0 * std::numbers::pi / 180},
  };
  for (const Case& c : cases) EXPECT_NEAR(GreatCircleMetres(c.from, c.to), c.metres, 0.5);
  // Points so close that rounding puts the cosine above 1 are 0 apart, not NaN.
  EXPECT_FALSE(std::isnan(GreatCircleMetres({48.1, 11.2}, {48.1, 11.2})));
}

TEST(StationTable, RowsShowTrimmedNamesAndRightAlignedDistances) {
  StationList list;
  list.Append(Station("  FAR ", " Far away\t", 123.4));
  list.Append(Station("NEAR", "Near", 12.2));
  list.Append(Station("THOUSAND", "<b>Bold</b>", 1234.6));
  const auto rows = BuildStationRows(list, kHere, DistanceUnitFor(false));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].station, L"FAR");
  EXPECT_EQ(rows[0].name, L"Far away");
  EXPECT_EQ(rows[0].distanceText, L"  123 km");
  EXPECT_EQ(rows[1].distanceText, L"   12 km");
  EXPECT_EQ(rows[2].distanceText, L" 1235 km");  // rounded
  EXPECT_EQ(rows[2].name, L"<b>Bold</b>");       // a text, as it came
  // Sorted as texts, the distances come in the order of their numbers.
  std::vector<std::wstring> texts;
  // The texts are compared with their leading blanks; without these, a 9 would sort after a 12.
  for (const auto& r : rows) texts.push_back(r.distanceText);
  std::sort(texts.begin(), texts.end(),
            [](const auto& a, const auto& b) { return status::CompareSortTexts(a, b) < 0; });
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"   12 km", L"  123 km", L" 1235 km"}));

  // U.S. measurement: miles; no fix: every distance 0.
  const DistanceUnit miles = DistanceUnitFor(true);
  EXPECT_EQ(miles.name, L"mi");
  EXPECT_DOUBLE_EQ(miles.perMetre, 0.0006213699494949495);
  // The 123.4 km to the first station are 123,400 m, or about 76.7 miles, which rounds to 77.
  EXPECT_EQ(BuildStationRows(list, kHere, miles)[0].distanceText, L"   77 mi");
  for (const auto& r : BuildStationRows(list, std::nullopt, miles)) EXPECT_EQ(r.distanceText, L"    0 mi");
}

TEST(StationTable, ARowLeadsBackToTheStationAsStored) {
  StationList list;
  // The first two mount points are equal once trimmed, so the lookup has to choose between them.
  list.Append(Station(" MP1 ", "One", 1));
  list.Append(Station("MP1", "Second MP1", 2));
  list.Append(Station("mp2", "Two", 3));
  ASSERT_NE(FindStationOfRow(list, L"MP1"), nullptr);
  EXPECT_EQ(FindStationOfRow(list, L"MP1")->mountPoint, " MP1 ");  // the first match, untrimmed
  EXPECT_EQ(FindStationOfRow(list, L"MP2"), nullptr);              // case-sensitive
  EXPECT_EQ(FindStationOfRow(StationList(), L"MP1"), nullptr);
}

TEST(StationTable, DetailRows) {
  StationRecord s = Station("MP1", "Munich", 0);
  s.format = "RTCM 3.2";
  s.network = "NET";
  s.navSystem = "GPS+GLO";
  s.country = "DEU";
  // The fourth decimal must vanish: two decimals give 48.10, and 11.5 is filled up to 11.50.
  s.latitude = 48.1049;
  s.longitude = 11.5;
  using Rows = std::vector<std::pair<std::wstring, std::wstring>>;
  const Rows expected = {{L"Station", L"MP1"},     {L"Name", L"Munich"},          {L"Distance", L"12 km"},
                         {L"Format", L"RTCM 3.2"}, {L"Network", L"NET"},          {L"Carrier", L"No"},
                         {L"System", L"GPS+GLO"},  {L"Latitude", L"48.10"},       {L"Longitude", L"11.50"},
                         {L"Country", L"DEU"},     {L"Solution", L"Single Base"}, {L"NMEA", L"No"}};
  EXPECT_EQ(StationDetailRows(s, 12.4, DistanceUnitFor(false)), expected);
  struct Case {
    int carrier, solution, nmea;
    const wchar_t *carrierText, *solutionText, *nmeaText;
  };
  // The last case holds values outside the usual ones: carrier 5 falls to L1&L2, solution 3 to
  // Network, and an nmea of -1 counts as yes because it is not 0.
  const Case cases[] = {{1, 1, 1, L"L1", L"Network", L"Yes"},
                        {2, 0, 0, L"L1&L2", L"Single Base", L"No"},
                        {5, 3, -1, L"L1&L2", L"Network", L"Yes"}};
  for (const Case& c : cases) {
    s.carrier = c.carrier, s.solution = c.solution, s.nmea = c.nmea;
    const Rows rows = StationDetailRows(s, 0, DistanceUnitFor(true));
    EXPECT_EQ(rows[2].second, L"0 mi");
    EXPECT_EQ(rows[5].second, c.carrierText);
    EXPECT_EQ(rows[10].second, c.solutionText);
    EXPECT_EQ(rows[11].second, c.nmeaText);
  }
}

}  // namespace
}  // namespace links
