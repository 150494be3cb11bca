/*
 * Checks the NMEA sentence decoder from the outside: text goes in, and the tests read back the
 * record, the rejection reason or the satellite numbering. Bodies pass through WithChecksum first,
 * so that a refusal comes from their contents and not from a wrong checksum; texts meant to fail
 * on the frame or the checksum are written out or altered by hand. Parsed serves strict cases that
 * must succeed, while the lenient and refusal tests call ParseSentence themselves to see its
 * result. Payloads are taken out with std::get, which throws if the decoder filled another
 * alternative.
 */
#include "receiver/NmeaParse.h"

#include <gtest/gtest.h>

#include "receiver/ReceiverTestSupport.h"
#include "receiver/SatelliteNumbering.h"

namespace receiver::nmea {
namespace {

using fixtures::WithChecksum;

// EXPECT is used because ASSERT needs a function returning void. A refused body is therefore
// reported and the caller goes on with a record whose contents are unspecified.
Record Parsed(std::string_view body) {
  Record record;
  EXPECT_EQ(ParseSentence(WithChecksum(body), &record), Rejection::kNone) << body;
  return record;
}

TEST(NmeaParse, GgaCarriesQualityAgeAndStation) {
  const Record r = Parsed("$GNGGA,120001.50,4807.0380,N,01131.0000,W,4,24,0.6,545.4,M,46.9,M,1.2,0031");
  EXPECT_TRUE(r.talker.combined);
  const auto& gga = std::get<GgaRecord>(r.payload);
  // The field is hhmmss.ss: 12 hours give 43200000 ms and 1.50 seconds give 1500, together
  // 43201500.
  EXPECT_EQ(gga.time.ms, 12 * 3600000 + 1500);
  // The field is degrees followed by two digits of whole minutes, so 4807.0380 is 48 degrees and
  // 7.038 minutes, or 48.1173. The longitude has three degree digits, and its W makes the result
  // negative.
  EXPECT_NEAR(gga.position.latitude, 48 + 7.038 / 60, 1e-12);
  EXPECT_NEAR(gga.position.longitude, -(11 + 31.0 / 60), 1e-12);
  EXPECT_EQ(gga.quality, kQualityRtkFixed);
  EXPECT_DOUBLE_EQ(gga.age.value, 1.2);
  EXPECT_EQ(gga.station, 31);
  // The payload is copied, because the Record that Parsed returns dies at the end of this
  // statement and a reference into it would dangle.
  const auto empty = std::get<GgaRecord>(Parsed("$GPGGA,120001,,,,,0,00,,,M,,M,,").payload);
  EXPECT_FALSE(empty.position.valid);
  EXPECT_FALSE(empty.age.valid);
  EXPECT_EQ(empty.station, -1);
}

TEST(NmeaParse, RmcGnsGsaGsvCarryTheFieldsOfNmea411) {
  const auto rmc =
      std::get<RmcRecord>(Parsed("$GNRMC,120000.00,A,4807.038,N,01131.000,E,1.0,90.0,030127,,,F,C").payload);
  EXPECT_EQ(rmc.mode, 'F');
  EXPECT_EQ(rmc.navStatus, 'C');
  // The date field is ddmmyy, so 030127 is 3 January 2027.
  EXPECT_EQ(rmc.date.year, 2027);
  const auto gns = std::get<GnsRecord>(
      Parsed("$GNGNS,120000.00,4807.038,N,01131.000,E,RRNA,18,0.7,545.4,46.9,0.8,0012,S").payload);
  EXPECT_EQ(gns.modeCount, 4);
  EXPECT_EQ(gns.station, 12);
  EXPECT_EQ(gns.navStatus, 'S');
  const Record gsaRecord = Parsed("$GNGSA,A,3,05,12,,,,,,,,,,,1.2,0.7,1.0,3");
  const auto& gsa = std::get<GsaRecord>(gsaRecord.payload);
  // GN names no single system, so the trailing system id 3 is what makes satellite 05 Galileo 5
  // below.
  EXPECT_EQ(gsa.systemId, 3);
  // Twelve satellite fields are sent and ten are empty; the empty ones do not count as used.
  ASSERT_EQ(gsa.usedCount, 2);
  EXPECT_EQ(gsa.used[0], (SatelliteId{GnssSystem::kGalileo, 5}));
  const auto gsv =
      std::get<GsvRecord>(Parsed("$GAGSV,2,1,05,05,40,120,38,12,10,300,,30,5,10,20,04,80,020,45,7").payload);
  // After the three header fields, four groups of four take sixteen fields; the single field left
  // over, 7, is the signal id.
  EXPECT_EQ(gsv.signalId, 7);
  ASSERT_EQ(gsv.count, 4);
  EXPECT_EQ(gsv.satellites[1].id, (SatelliteId{GnssSystem::kGalileo, 12}));
  EXPECT_FALSE(gsv.satellites[1].snr.valid);
}

// Numbers as receivers emit them: NMEA 4.11 system ids, the older extended ranges.
TEST(NmeaParse, SatelliteNumbersOfEveryTalker) {
  // An interfaceId of 0 goes with an empty expected id: the number belongs to no known satellite.
  // Different inputs may lead to one satellite, as 70 under GN and under GL both give GLONASS 6.
  struct Case {
    const char* talker;
    int32_t systemId, number;
    SatelliteId expected;
    int32_t interfaceId;
  } cases[] = {
      {"GP", 0, 12, {GnssSystem::kGps, 12}, 12},
      {"GP", 0, 48, {GnssSystem::kSbas, 135}, 135},
      {"GN", 0, 70, {GnssSystem::kGlonass, 6}, 70},
      {"GL", 0, 70, {GnssSystem::kGlonass, 6}, 70},
      {"GN", 2, 70, {GnssSystem::kGlonass, 6}, 70},
      {"GN", 0, 214, {GnssSystem::kBeidou, 14}, 414},
      {"BD", 0, 214, {GnssSystem::kBeidou, 14}, 414},
      {"GB", 0, 14, {GnssSystem::kBeidou, 14}, 414},
      {"GN", 0, 305, {GnssSystem::kGalileo, 5}, 305},
      {"GA", 0, 5, {GnssSystem::kGalileo, 5}, 305},
      {"GN", 3, 5, {GnssSystem::kGalileo, 5}, 305},
      {"GQ", 0, 2, {GnssSystem::kQzss, 2}, 194},
      {"GN", 0, 194, {GnssSystem::kQzss, 2}, 194},
      {"GI", 0, 3, {GnssSystem::kNavic, 3}, 503},
      {"GN", 6, 3, {GnssSystem::kNavic, 3}, 503},
      {"GN", 0, 0, {}, 0},
      {"GA", 0, 99, {}, 0},
  };
  for (const Case& c : cases) {
    Record record;
    // This sentence only serves to get a decoded talker; its own satellite 01 is not looked at.
    // The system id and number under test go straight to IdentifySatellite.
    ASSERT_EQ(ParseSentence(WithChecksum(std::string("$") + c.talker + "GSV,1,1,01,01,10,100,30"), &record),
              Rejection::kNone);
    const SatelliteId id = IdentifySatellite(record.talker, c.systemId, c.number);
    EXPECT_EQ(id, c.expected) << c.talker << " " << c.systemId << " " << c.number;
    EXPECT_EQ(InterfaceId(id), c.interfaceId) << c.talker << " " << c.number;
    // The way back from interface id to satellite is checked only for identified ones, since 0
    // stands for none.
    if (c.interfaceId != 0) {
      EXPECT_EQ(SatelliteOfInterfaceId(c.interfaceId), id);
    }
  }
}

// The board's reading of its own line: what the strict reading refuses as a bad field
// is read as the board has always read it, and nothing but the checksum is refused.
TEST(NmeaParse, LenientReadingTakesWhatTheStrictOneRefuses) {
  auto parse = [](std::string_view body, FieldReading reading, Record* r) {
    return ParseSentence(WithChecksum(body), r, reading);
  };
  Record r;
  // In-view count beyond range and a fifth group: four groups, the count saturated.
  const std::string gsvBody =
      "$GPGSV,1,1,99999999999,01,10,100,40,02,20,200,41,03,30,300,42,04,40,045,43,05,50,050,44";
  EXPECT_EQ(parse(gsvBody, FieldReading::kStrict, &r), Rejection::kBadField);
  ASSERT_EQ(parse(gsvBody, FieldReading::kLenient, &r), Rejection::kNone);
  // This refers into r, which the next parse overwrites, so it must be read before then; the later
  // blocks bind their own references.
  const auto& gsv = std::get<GsvRecord>(r.payload);
  // 99999999999 does not fit in 32 bits and stops at 2147483647 instead of wrapping.
  EXPECT_EQ(gsv.inView, INT32_MAX);
  ASSERT_EQ(gsv.count, 4);
  EXPECT_EQ(gsv.satellites[3].number, 4);
  // Empty groups and numbers of no known system are kept in their places.
  ASSERT_EQ(parse("$GPGSV,1,1,03,,,,,110,10,100,40,07,20,200,41", FieldReading::kLenient, &r),
            Rejection::kNone);
  const auto& kept = std::get<GsvRecord>(r.payload);
  ASSERT_EQ(kept.count, 3);
  EXPECT_EQ(kept.satellites[0].number, 0);
  EXPECT_EQ(kept.satellites[1].number, 110);
  // The number stays as sent even though no system could be found for it, so number and id must be
  // read separately.
  EXPECT_EQ(kept.satellites[1].id.system, GnssSystem::kUnknown);
  EXPECT_EQ(kept.satellites[2].id, (SatelliteId{GnssSystem::kGps, 7}));
  // A GSA cut short: its satellite fields as sent, the DOPs not given.
  EXPECT_EQ(parse("$GPGSA,A,3,01", FieldReading::kStrict, &r), Rejection::kBadField);
  ASSERT_EQ(parse("$GPGSA,A,3,01", FieldReading::kLenient, &r), Rejection::kNone);
  const auto& gsa = std::get<GsaRecord>(r.payload);
  // Places are counted here, not satellites: one number was sent, and the other eleven read as 0.
  EXPECT_EQ(gsa.numberCount, 12);
  EXPECT_EQ(gsa.numbers[0], 1);
  EXPECT_EQ(gsa.numbers[1], 0);
  EXPECT_FALSE(gsa.pdop.valid);
  // A number is what its field begins with; no range is checked.
  const std::string ggaBody = "$GPGGA,120000,4807.038,N,01131.000,E,9,08,1.5abc,545.4,M,46.9,M,,";
  // Two fields are at fault for the strict reading: quality 9, above the highest value 8, and the
  // HDOP 1.5abc.
  EXPECT_EQ(parse(ggaBody, FieldReading::kStrict, &r), Rejection::kBadField);
  ASSERT_EQ(parse(ggaBody, FieldReading::kLenient, &r), Rejection::kNone);
  const auto& gga = std::get<GgaRecord>(r.payload);
  EXPECT_EQ(gga.quality, 9);
  EXPECT_DOUBLE_EQ(gga.hdop.value, 1.5);
  // A time to the tenth of a millisecond is cut to the millisecond, never rounded into
  // the next second.
  ASSERT_EQ(parse("$GPZDA,235959.9996,09,01,1980,00,00", FieldReading::kLenient, &r), Rejection::kNone);
  // Rounding up would give 86400000, which is already past the last millisecond of the day.
  EXPECT_EQ(std::get<ZdaRecord>(r.payload).time.ms, 86399999);
  // A wrong checksum is refused however the fields are read.
  EXPECT_EQ(ParseSentence("$GPGGA,120000,,,,,0,00,,,M,,M,,*00\r\n", &r, FieldReading::kLenient),
            Rejection::kChecksum);
}

// Both readings of a well-formed sentence give the same record, to the last bit of
// each angle (degrees plus the minutes read from their own digits).
TEST(NmeaParse, BothReadingsAgreeOnAWellFormedSentence) {
  const std::string gga =
      WithChecksum("$GPGGA,213121.000,4404.1295864,N,12118.8685453,W,2,07,1.2,1102.537,M,-20.300,M,3.7,0000");
  Record strict, lenient;
  ASSERT_EQ(ParseSentence(gga, &strict), Rejection::kNone);
  ASSERT_EQ(ParseSentence(gga, &lenient, FieldReading::kLenient), Rejection::kNone);
  const auto &a = std::get<GgaRecord>(strict.payload), &b = std::get<GgaRecord>(lenient.payload);
  // The comparison is exact on purpose. Taking 4400 away from 4404.1295864 could leave a rounding
  // error in the minutes, so they have to be read from their own digits.
  EXPECT_EQ(a.position.latitude, 44 + 4.1295864 / 60);
  EXPECT_EQ(a.position.latitude, b.position.latitude);
  EXPECT_EQ(a.position.longitude, b.position.longitude);
  EXPECT_EQ(a.time, b.time);
  EXPECT_EQ(a.quality, b.quality);
  EXPECT_EQ(a.altitude.value, b.altitude.value);
  EXPECT_EQ(a.separation.value, b.separation.value);
  EXPECT_EQ(a.age.value, b.age.value);
}

TEST(NmeaParse, BadInputIsRefusedWithItsReason) {
  const std::string gga = WithChecksum("$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
  std::string wrongSum = gga;
  // The text ends in two checksum digits, CR and LF, so size minus 3 is the second digit. Swapping
  // 0 for 1, and any other digit for 0, makes sure it changes.
  wrongSum[gga.size() - 3] = wrongSum[gga.size() - 3] == '0' ? '1' : '0';
  // Rows built with WithChecksum carry a matching checksum, so the reason must come from the
  // contents: message 3 of 2, elevation 95, a satellite group one field short, day 32. The last
  // row, with 61 empty fields, is refused as no sentence rather than as a bad field.
  struct Case {
    std::string text;
    Rejection expected;
  } cases[] = {
      {wrongSum, Rejection::kChecksum},
      {"GPGGA,1*00\r\n", Rejection::kNotASentence},
      {"$GPGGA,120000*4\r\n", Rejection::kNotASentence},
      {WithChecksum("$XXGGA,120000"), Rejection::kUnknownTalker},
      {WithChecksum("$GPXYZ,1,2"), Rejection::kUnknownSentence},
      {WithChecksum("$PUBX,00,120000"), Rejection::kUnknownSentence},
      {WithChecksum("$GPGGA,250000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), Rejection::kBadField},
      {WithChecksum("$GPGGA,120000,4807.038,N,01131.000,E,9,08,0.9,545.4,M,46.9,M,,"), Rejection::kBadField},
      {WithChecksum("$GPGGA,120000,9107.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), Rejection::kBadField},
      {WithChecksum("$GPGGA,120000,4807.038,X,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), Rejection::kBadField},
      {WithChecksum("$GPGGA,120000,4807.038,N,01131.000,E,1,08,abc,545.4,M,46.9,M,,"), Rejection::kBadField},
      {WithChecksum("$GPGSV,2,3,08,01,10,100,30"), Rejection::kBadField},
      {WithChecksum("$GPGSV,1,1,08,01,95,100,30"), Rejection::kBadField},
      {WithChecksum("$GPGSV,1,1,08,01,10,100"), Rejection::kBadField},
      {WithChecksum("$GPRMC,120000,A,4807.038,N,01131.000,E,1.0,90.0,321327,,,A"), Rejection::kBadField},
      {WithChecksum("$GPZDA,120000,30,13,2027,,"), Rejection::kBadField},
      {WithChecksum("$GPGGA," + std::string(60, ',')), Rejection::kNotASentence},
  };
  for (const Case& c : cases) {
    Record record;
    EXPECT_EQ(ParseSentence(c.text, &record), c.expected) << c.text;
  }
  Record record;
  // Cutting five characters removes the star, both digits, CR and LF; the line end is then put
  // back.
  EXPECT_EQ(ParseSentence(gga.substr(0, gga.size() - 5) + "\r\n", &record), Rejection::kNone);  // no checksum
  EXPECT_FALSE(record.checksummed);
  // The same text that ParseSentence takes fails here, because this test requires a checksum to be
  // present.
  EXPECT_FALSE(IsChecksummedSentence(gga.substr(0, gga.size() - 5) + "\r\n"));
  EXPECT_TRUE(IsChecksummedSentence(gga));
  EXPECT_FALSE(IsChecksummedSentence(wrongSum));
}

TEST(NmeaParse, VtgInTheOldAndTheNewLayout) {
  // In the new layout a unit letter follows each value, which puts the km/h speed in the seventh
  // field; in the old one it is the fourth. Both must give 10.2.
  const auto v23 = std::get<VtgRecord>(Parsed("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A").payload);
  EXPECT_DOUBLE_EQ(v23.course.value, 54.7);
  EXPECT_DOUBLE_EQ(v23.speedKmh.value, 10.2);
  EXPECT_EQ(v23.mode, 'A');
  const auto old = std::get<VtgRecord>(Parsed("$GPVTG,054.7,034.4,005.5,010.2").payload);
  EXPECT_DOUBLE_EQ(old.course.value, 54.7);
  EXPECT_DOUBLE_EQ(old.speedKmh.value, 10.2);
}

}  // namespace
}  // namespace receiver::nmea
