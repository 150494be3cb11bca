/*
 * Checks the sentence framing, the line splitter and the number fields against exact expected
 * text. The cases lean on the edges: a wrong or absent checksum, a star inside the body, and
 * rounding that must carry into the next field.
 */
#include "sim/common/Nmea.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(Nmea, SentenceCarriesTheXorOfItsBody) {
  // Checksum of a well-known GGA sentence.
  EXPECT_EQ(NmeaSentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
            "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
  // Only the difference is checked, so the constant that spoils the checksum may change, as long
  // as it is not zero.
  EXPECT_NE(NmeaSentenceWithBadChecksum("PQVRR,ACK"), NmeaSentence("PQVRR,ACK"));
}

TEST(Nmea, SplitsReceivedLines) {
  struct Case {
    const char* line;
    bool ok;
    const char* body;
    bool hasChecksum;
    bool checksumOk;
  } cases[] = {
      {"$PQVRQ,STI\r\n", true, "PQVRQ,STI", false, true},
      {"$PQVRQ,STI*21\r\n", true, "PQVRQ,STI", true, false},
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n", true,
       "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", true, true},
      {"$PQVRS,STI,A*B\r\n", true, "PQVRS,STI,A*B", false, true},  // not a checksum: kept in the body
      {"PQVRQ,STI\r\n", false, "", false, true},
  };
  for (const auto& c : cases) {
    std::string body;
    bool has = false, ok = false;
    // A wrong return value ends the test here, since the outputs would mean nothing. The EXPECT
    // lines below let the remaining cases run, and the printed line tells which case failed.
    ASSERT_EQ(SplitNmeaLine(c.line, &body, &has, &ok), c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(body, c.body) << c.line;
    EXPECT_EQ(has, c.hasChecksum) << c.line;
    EXPECT_EQ(ok, c.checksumOk) << c.line;
  }
}

TEST(Nmea, FormatsAnglesAndTimes) {
  EXPECT_EQ(NmeaLatitude(48.1173, 4), "4807.0380,N");
  EXPECT_EQ(NmeaLatitude(-33.5, 3), "3330.000,S");
  EXPECT_EQ(NmeaLongitude(11.516666666, 3), "01131.000,E");
  EXPECT_EQ(NmeaLongitude(-151.25, 2), "15115.00,W");
  EXPECT_EQ(NmeaLatitude(47.99999999999, 4), "4800.0000,N");  // rounding carries into degrees
  EXPECT_EQ(NmeaTime(12 * 3600 + 35 * 60 + 19.25, 2), "123519.25");
  // The seconds round to 60.00, which has to appear as the next minute.
  EXPECT_EQ(NmeaTime(59.999, 2), "000100.00");
  EXPECT_EQ(NmeaTime(3600, 0), "010000");
}

}  // namespace
}  // namespace sim
