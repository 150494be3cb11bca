// NMEA sentences made from the chip's binary fix and sky, byte for byte.
#include "sirf/SirfNmeaSentences.h"

#include <gtest/gtest.h>

#include "receiver/RelayedSentences.h"

namespace {

using sirf::FixSentences;
using sirf::RelayFix;
using sirf::SkySentences;

// The values are chosen to come out as round text: 18.52 km/h is 10.00 knots, and the two heights
// differ by 22.25.
PositionRecord Sydney() {
  PositionRecord p;
  p.latitude = -33.8568120;
  p.longitude = 151.2152710;
  p.altitude = 42.5;
  p.ellipsoidHeight = 64.75;
  p.satellitesUsed = 7;
  p.hdop = 1.2f;
  p.pdop = 2.0f;
  p.speed = 18.52;  // km/h: 10 knots
  p.course = 123.45;
  p.utcYear = 2026, p.utcMonth = 12, p.utcDay = 22;
  p.utcHour = 9, p.utcMinute = 5, p.utcSecond = 7, p.utcMillisecond = 250;
  return p;
}

TEST(SirfNmeaSentences, AThreeDimensionalFixGivesGgaGsaAndRmc) {
  // The fix holds only a span on this array, so the array has to outlive it.
  const int used[] = {3, 7, 11, 19, 28};
  const RelayFix fix{Sydney(), true, true, false, used};
  const auto s = FixSentences(fix);
  ASSERT_EQ(s.size(), 3u);
  // Compared up to "*" only; the complete sentence, checksum included, goes through
  // IsRelayedSentence below.
  EXPECT_EQ(s[0].substr(0, s[0].find('*')),
            "$GPGGA,090507.250,3351.408720,S,15112.916260,E,1,07,1.2,42.50,M,22.25,M,,");
  // Five satellites leave seven of the twelve slots empty. The last number, 1.6, is derived from
  // PDOP 2.0 and HDOP 1.2.
  EXPECT_EQ(s[1].substr(0, s[1].find('*')), "$GPGSA,A,3,03,07,11,19,28,,,,,,,,2.0,1.2,1.6");
  EXPECT_EQ(s[2].substr(0, s[2].find('*')),
            "$GPRMC,090507.250,A,3351.408720,S,15112.916260,E,10.00,123.45,221226,,,A");
  for (const auto& sentence : s) EXPECT_TRUE(receiver::IsRelayedSentence(sentence)) << sentence;
}

TEST(SirfNmeaSentences, NoFixSbasAndTwoDimensionsShowInTheQualityFields) {
  // The record still carries Sydney's coordinates, so the empty fields below prove that the valid
  // flag alone holds them back.
  RelayFix fix{Sydney(), false, false, false, {}};
  auto s = FixSentences(fix);
  EXPECT_EQ(s[0].substr(0, s[0].find('*')), "$GPGGA,090507.250,,,,,0,00,,,M,,M,,");
  // Fifteen commas follow the mode: twelve for satellite slots and three for the DOP values.
  EXPECT_EQ(s[1].substr(0, s[1].find('*')), "$GPGSA,A,1,,,,,,,,,,,,,,,");
  EXPECT_EQ(s[2].substr(0, s[2].find('*')), "$GPRMC,090507.250,V,,,,,,,221226,,,N");
  for (const auto& sentence : s) EXPECT_TRUE(receiver::IsRelayedSentence(sentence)) << sentence;

  // Valid but not three-dimensional, with SBAS: GGA quality 2, GSA mode 2, RMC mode D.
  fix = RelayFix{Sydney(), true, false, true, {}};
  s = FixSentences(fix);
  EXPECT_NE(s[0].find(",E,2,07,"), std::string::npos) << s[0];
  EXPECT_EQ(s[1].substr(0, 10), "$GPGSA,A,2");
  // The "*" in the pattern ensures that D is the last field.
  EXPECT_NE(s[2].find(",,,D*"), std::string::npos) << s[2];
}

TEST(SirfNmeaSentences, MinutesThatRoundToSixtyCarryIntoTheDegree) {
  PositionRecord p = Sydney();
  // In micro-minutes this is 2879999999.7, which rounds to 2880000000, exactly 48 degrees.
  // Rounding the minutes separately would print 60.000000.
  p.latitude = 47.999999995;  // 47 degrees 59.9999997': six decimals round up to 48
  // 0.6 micro-minutes round up to 1, and the letter still comes from the sign of the input.
  p.longitude = -0.00000001;  // just west of Greenwich
  const auto s = FixSentences(RelayFix{p, true, true, false, {}});
  EXPECT_NE(s[0].find(",4800.000000,N,00000.000001,W,"), std::string::npos) << s[0];
}

// Five satellites need a second sentence holding just one. Satellite 19 has no signal, so its last
// field is empty, and 138 appears as 51. The fifth member of each record does not show in the
// text.
TEST(SirfNmeaSentences, TheSkyGoesFourSatellitesToASentenceWithNmeaNumbersForSbas) {
  const SatelliteRecord sky[] = {
      {3, 60, 45, 44, 1},  {7, 30, 150, 40, 1},  {11, 45, 270, 38, 1},
      {19, 20, 330, 0, 0}, {138, 40, 21, 36, 0},
  };
  const auto s = SkySentences(sky);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].substr(0, s[0].find('*')), "$GPGSV,2,1,5,03,60,045,44,07,30,150,40,11,45,270,38,19,20,330,");
  EXPECT_EQ(s[1].substr(0, s[1].find('*')), "$GPGSV,2,2,5,51,40,021,36");
  for (const auto& sentence : s) EXPECT_TRUE(receiver::IsRelayedSentence(sentence)) << sentence;
  EXPECT_TRUE(SkySentences({}).empty());
}

}  // namespace
