/*
 * Feeds complete sentences to a receiver state and checks the records it publishes. GGA, GSA, GST,
 * VTG and ZDA fill a position that stays hidden until a VEC sentence arrives, so the tests send
 * the data first and VEC last. The satellite view comes out at the last sentence of a GSV set
 * instead, with its used flags taken from the GSA sentences sent before it. OBI, A2D and WTI need
 * no VEC. State starts fresh for each test but carries over from sentence to sentence, and from
 * case to case in a loop. The closing test calls the calendar functions directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "receiver/GpsTime.h"
#include "receiver/ReceiverCodes.h"
#include "receiver/ReceiverState.h"
#include "receiver/ReceiverTestSupport.h"

namespace receiver {
namespace {

using fixtures::DispatchText;
using fixtures::WithChecksum;

// Mode code 0 leaves the choice of fix mode to the GGA quality, so this sentence can close an
// epoch without forcing a differential or RTK mode.
const std::string kVec = WithChecksum("$PQVRR,VEC,0,5,1.0,10.5,-2.25,3.0,0,0,0,0,0,0,1");

class NmeaDecoders : public ::testing::Test {
 protected:
  // Ends the epoch with a VEC and returns a copy of what came out. The expectation is not fatal:
  // if the VEC is refused, the test goes on with the record published earlier.
  PositionRecord Publish() {
    EXPECT_EQ(DispatchText(state, kVec), DecodeResult::kPositionPublished);
    return state.published.position.Get();
  }
  // Drops the decode result, so a refused sentence shows only in the expectations on the state
  // that follow.
  void Send(std::string_view body) { DispatchText(state, WithChecksum(body)); }

  // Must stay above the state, which is given its address: members are built in this order and
  // destroyed in reverse.
  ReplayPort port{""};
  ReceiverState state{&port};
};

TEST_F(NmeaDecoders, GgaFillsThePositionAndAWrongChecksumChangesNothing) {
  // Kept without checksum or line end so that the same text can be sent once with a wrong sum and
  // once with none.
  const std::string gga =
      "$GPGGA,213121.000,4404.1295864,N,12118.8685453,W,2,07,1.2,1102.537,M,-20.300,M,3.7,0000";
  EXPECT_EQ(DispatchText(state, gga + "*00\r\n"), DecodeResult::kRejected);
  // The VEC itself is valid and publishes, so zeros here show that the refused GGA left nothing
  // behind in the working position.
  const PositionRecord unchanged = Publish();
  EXPECT_EQ(unchanged.latitude, 0);
  EXPECT_EQ(unchanged.altitude, 0);
  EXPECT_EQ(unchanged.satellitesUsed, 0);

  EXPECT_EQ(DispatchText(state, gga + "\r\n"), DecodeResult::kDecoded);  // no checksum: accepted
  const PositionRecord p = Publish();
  // The field holds degrees times 100 plus minutes: 4404.1295864 is 44 degrees and 4.1295864
  // minutes. West makes the longitude negative.
  EXPECT_DOUBLE_EQ(p.latitude, 44 + 4.1295864 / 60);
  EXPECT_DOUBLE_EQ(p.longitude, -(121 + 18.8685453 / 60));
  EXPECT_DOUBLE_EQ(p.altitude, 1102.537);
  // The geoid separation passes through a float. Widened back to double, -20.3f is off by nearly
  // 1e-6, far more than EXPECT_DOUBLE_EQ allows, so the expected value needs the same cast.
  EXPECT_DOUBLE_EQ(p.ellipsoidHeight, 1102.537 + static_cast<double>(-20.3f));
  EXPECT_EQ(p.satellitesUsed, 7);
  // The GGA quality was 2, yet code 0 in the VEC makes this an autonomous fix.
  EXPECT_EQ(p.fixMode, kFixAutonomous);
  // The age 3.7 loses its fraction and is not rounded up to 4.
  EXPECT_EQ(p.correctionAge, 3);
}

TEST_F(NmeaDecoders, VecModeCodesGiveFixModes) {
  struct Case {
    int quality;
    int code;
    int32_t fixMode;
  };
  // With code 0 the quality decides between no fix and autonomous. The other codes set the mode
  // themselves, and code 7 gives an autonomous fix even with quality 0.
  const Case cases[] = {{1, 0, kFixAutonomous}, {0, 0, kFixNone},     {1, 1, kFixDifferential},
                        {1, 2, kFixRtkFloat},   {1, 3, kFixRtkFixed}, {1, 9, kFixSbas},
                        {0, 7, kFixAutonomous}};
  for (const Case& c : cases) {
    Send("$GPGGA,000000.00,4800.0,N,01100.0,E," + std::to_string(c.quality) + ",05,1.0,500.0,M,47.0,M,,");
    Send("$PQVRR,VEC," + std::to_string(c.code) + ",5,1.0,10.5,-2.25,3.0,0,0,0,0,0,0,1");
    const PositionRecord p = state.published.position.Get();
    EXPECT_EQ(p.fixMode, c.fixMode) << "quality " << c.quality << " code " << c.code;
    EXPECT_DOUBLE_EQ(p.vectorX, 10.5);
    EXPECT_DOUBLE_EQ(p.vectorY, -2.25);
    EXPECT_DOUBLE_EQ(p.vectorZ, 3.0);
  }
}

TEST_F(NmeaDecoders, AnEpochWithoutVecIsNeverPublished) {
  Send("$GPGGA,000000.00,4800.0,N,01100.0,E,1,05,1.0,500.0,M,47.0,M,,");
  Send("$GPVTG,90.0,T,,M,1.0,N,1.852,K,A");
  EXPECT_EQ(state.published.position.Get(), PositionRecord{});
  // Cuts the last four characters, two checksum digits and the line end, and puts 00 in their
  // place. A VEC with a wrong sum must not publish the GGA and VTG data already waiting.
  EXPECT_EQ(DispatchText(state, kVec.substr(0, kVec.size() - 4) + "00\r\n"), DecodeResult::kRejected);
  EXPECT_EQ(state.published.position.Get(), PositionRecord{});
}

TEST_F(NmeaDecoders, GsvSetPublishesOnlyAtItsLastSentence) {
  // Sent before the GSV set, because the used flags are matched against this list: satellite 2
  // comes out with flag 1 and satellite 10 with 0.
  Send("$GPGSA,A,3,01,02,03,,,,,,,,,,2.5,1.2,2.2");
  Send("$GPGSV,3,1,10,01,10,100,40,02,20,200,41.5,03,30,300,42,04,40,045,43");
  Send("$GPGSV,3,2,10,05,50,050,44,06,60,060,45,07,70,070,46,08,80,080,47");
  EXPECT_EQ(state.published.satellites.Get().count, 0);
  Send("$GPGSV,3,3,10,09,05,009,30,10,06,010,31");
  const SatelliteView view = state.published.satellites.Get();
  ASSERT_EQ(view.count, 10);
  EXPECT_EQ(view.satellites[1], (SatelliteRecord{2, 20, 200, 42, 1}));  // 41.5 rounds to 42
  EXPECT_EQ(view.satellites[9], (SatelliteRecord{10, 6, 10, 31, 0}));
  // The slot just past the count must still be empty.
  EXPECT_EQ(view.satellites[10], SatelliteRecord{});
}

TEST_F(NmeaDecoders, GlonassSatellitesFollowTheGpsOnes) {
  Send("$GPGSV,1,1,02,05,50,050,44,40,20,100,30");  // SBAS 40 is kept as 127
  Send("$GLGSV,1,1,02,65,10,010,35,70,20,020,36");
  const SatelliteView view = state.published.satellites.Get();
  // Two GP satellites plus two GL ones: the GL set is appended and does not replace the table.
  ASSERT_EQ(view.count, 4);
  EXPECT_EQ(view.satellites[1].id, 127);
  EXPECT_EQ(view.satellites[2].id, 65);
  EXPECT_EQ(view.satellites[3].id, 70);
  // The next GP set starts the table afresh.
  Send("$GPGSV,1,1,01,07,50,050,44");
  EXPECT_EQ(state.published.satellites.Get().count, 1);
}

TEST_F(NmeaDecoders, GsvIgnoresBadCountsAndStopsAtTheChecksum) {
  Send("$GPGSV,5,1,20,01,10,100,40,02,20,200,41,03,30,300,42,04,40,045,43");  // total above 4
  Send("$GPGSV,1,0,04,01,10,100,40");                                         // number 0
  EXPECT_EQ(state.published.satellites.Get().count, 0);
  // An in-view count larger than the sentence holds: the checksum is not read as a satellite.
  Send("$GPGSV,1,1,09,01,10,100,40");
  EXPECT_EQ(state.published.satellites.Get().count, 1);
  Send("$GPGSV,1,1,99999999999,01,10,100,40,02,20,200,41,03,30,300,42,04,40,045,43,05,50,050,44");
  // The in-view number does not fit in 32 bits and the sentence carries five satellites; the fifth
  // is left out.
  EXPECT_EQ(state.published.satellites.Get().count, 4);  // at most four per sentence
  // Nor is a truncated GSA's checksum read as satellite ids.
  Send("$GPGSA,A,3,01");
  // The remaining slots are zero, so comparing whole arrays also catches a stray id after the
  // first.
  std::array<int32_t, kMaxSatellites> usedOnlyOne{};
  usedOnlyOne[0] = 1;
  EXPECT_EQ(state.working.usedSatellites, usedOnlyOne);
}

TEST_F(NmeaDecoders, UsedListFollowsTheTalkersOfGsa) {
  // Sends a fresh sky each time so that the flags are worked out again from the latest GSA list.
  // The satellites in view stay the same between calls, so a changed result comes from GSA alone.
  auto usedIds = [&] {
    Send("$GPGSV,1,1,04,01,10,100,40,02,20,200,41,33,30,300,42,04,40,045,43");
    Send("$GLGSV,1,1,02,65,10,010,35,66,20,020,36");
    std::vector<int32_t> used;
    for (const SatelliteRecord& s : state.published.satellites.Get().satellites)
      if (s.used) used.push_back(s.id);
    return used;
  };
  Send("$GPGSA,A,3,01,02,33,,,,,,,,,,2.5,1.2,2.2");
  // SBAS number 33 becomes 120 in both GSA and GSV, an offset of 87, which lets the two match.
  EXPECT_EQ(usedIds(), (std::vector<int32_t>{1, 2, 120}));
  EXPECT_EQ(Publish().glonassUsed, 0);

  Send("$GPGSA,A,3,01,02,,,,,,,,,,,2.5,1.2,2.2");
  Send("$GLGSA,A,3,65,66,,,,,,,,,,,2.5,1.2,2.2");
  EXPECT_EQ(usedIds(), (std::vector<int32_t>{65, 66}));  // GL replaces the GP list
  EXPECT_EQ(Publish().glonassUsed, 1);

  Send("$GNGSA,A,3,01,02,,,,,,,,,,,2.6,1.3,2.3");
  Send("$GNGSA,A,3,65,66,,,,,,,,,,,2.6,1.3,2.3");
  EXPECT_EQ(usedIds(), (std::vector<int32_t>{1, 2, 65, 66}));  // a GN pair keeps both
  const PositionRecord p = Publish();
  EXPECT_EQ(p.glonassUsed, 1);
  EXPECT_FLOAT_EQ(p.pdop, 2.6f);
  EXPECT_FLOAT_EQ(p.hdop, 1.3f);

  // A later GN set without GLONASS: the GLONASS-used byte follows the set.
  Send("$GNGSA,A,3,01,02,,,,,,,,,,,2.6,1.3,2.3");
  // Satellites 65 and 66 are still in view but lose their flags: the earlier GN pair does not
  // carry over into this set.
  EXPECT_EQ(usedIds(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Publish().glonassUsed, 0);
}

TEST_F(NmeaDecoders, GstGivesHorizontalAndVerticalErrors) {
  struct Case {
    std::string body;
    float horizontal, vertical;
  };
  // The horizontal error is the root of the summed squares of the sixth and seventh values after
  // the sentence name, counting the time as the first: 0.3 and 0.4 give 0.5, 120 and 160 give 200.
  // The vertical error is the last value.
  const Case cases[] = {
      {"$GPGST,213121.000,16.1,22.2,10.2,2.0,0.3,0.4,1.4", 0.5f, 1.4f},
      // A negative orientation and sigmas of 100 m or more do not shift the fields.
      {"$GPGST,213122.000,15.7,22.8,11.6,-1.1,0.4,0.6,1.3", std::sqrt(0.6f * 0.6f + 0.4f * 0.4f), 1.3f},
      {"$GNGST,213122.000,150.7,220.8,110.6,45.0,120.0,160.0,250.5", 200.0f, 250.5f},
  };
  for (const Case& c : cases) {
    Send(c.body);
    const PositionRecord p = Publish();
    EXPECT_FLOAT_EQ(p.horizontalError, c.horizontal) << c.body;
    EXPECT_FLOAT_EQ(p.horizontalError2, c.horizontal) << c.body;
    EXPECT_FLOAT_EQ(p.verticalError, c.vertical) << c.body;
    EXPECT_FLOAT_EQ(p.verticalError2, c.vertical) << c.body;
  }
}

TEST_F(NmeaDecoders, VtgCourseAndSpeedAreZeroWhenNotValid) {
  Send("$GPVTG,122.7,T,108.3,M,10.0,N,18.52,K,A");
  PositionRecord p = Publish();
  // The course is the true one, not the magnetic 108.3, and the speed is the km/h value, not the
  // 10.0 knots.
  EXPECT_DOUBLE_EQ(p.course, 122.7);
  EXPECT_DOUBLE_EQ(p.speed, 18.52);
  // Only the closing mode letter differs, so the zeros below come from N and not from empty
  // fields.
  Send("$GPVTG,122.7,T,108.3,M,10.0,N,18.52,K,N");
  p = Publish();
  EXPECT_EQ(p.course, 0);
  EXPECT_EQ(p.speed, 0);
}

TEST_F(NmeaDecoders, ZdaGivesUtcAndGpsTime) {
  struct Case {
    std::string body;
    uint16_t year, month, day, hour, minute, second, millisecond;
    int32_t week;
    double timeOfWeek;
  };
  // The sentence gives day, month, year; the expected values run year, month, day. Time of week is
  // the weekday counted from Sunday times 86400, plus the seconds of the day, plus 15. For
  // Thursday 7 April 2016 at 21:31:21 that is 4 * 86400 + 77481 + 15.
  const Case cases[] = {
      {"$GPZDA,000000.00,06,01,1980,00,00", 1980, 1, 6, 0, 0, 0, 0, 0, 15.0},
      // Three digits of fraction leave the date fields intact.
      {"$GPZDA,213121.000,07,04,2016,00,00", 2016, 4, 7, 21, 31, 21, 0, 1891, 4 * 86400 + 77481 + 15.0},
      {"$GPZDA,213121.50,07,04,2016,00,00", 2016, 4, 7, 21, 31, 21, 500, 1891, 4 * 86400 + 77481.5 + 15.0},
      {"$GPZDA,120000,29,02,2000,00,00", 2000, 2, 29, 12, 0, 0, 0, 1051, 2 * 86400 + 43200 + 15.0},
      {"$GPZDA,000000.00,01,03,2100,00,00", 2100, 3, 1, 0, 0, 0, 0, 6269, 1 * 86400 + 15.0},
      // Late on Saturday the time of week is not wrapped into the next week.
      {"$GPZDA,235959.99,09,01,1980,00,00", 1980, 1, 9, 23, 59, 59, 990, 0, 3 * 86400 + 86399.99 + 15.0},
  };
  for (const Case& c : cases) {
    Send(c.body);
    const PositionRecord p = Publish();
    EXPECT_EQ((std::array<uint16_t, 7>{p.utcYear, p.utcMonth, p.utcDay, p.utcHour, p.utcMinute, p.utcSecond,
                                       p.utcMillisecond}),
              (std::array<uint16_t, 7>{c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond}))
        << c.body;
    EXPECT_EQ(p.gpsWeek, c.week) << c.body;
    // Fractions such as 86399.99 have no exact binary form, hence a tolerance.
    EXPECT_NEAR(p.timeOfWeek, c.timeOfWeek, 1e-6) << c.body;
  }
}

// No VEC is sent here: each of these sentences publishes its own record.
TEST_F(NmeaDecoders, PeriodicObiA2dAndWti) {
  Send("$PQVRR,OBI,120000.00,12.34,123456");
  Send("$PQVRR,A2D,1,0");
  Send("$PQVRR,WTI,12345,1");
  const ObservationInfoRecord info = state.published.observationInfo.Get();
  // The time is read as hhmmss, so 120000.00 is 12 * 3600 = 43200 seconds and not the number
  // 120000.
  EXPECT_DOUBLE_EQ(info.timeOfDay, 43200);
  EXPECT_FLOAT_EQ(info.value, 12.34f);
  EXPECT_EQ(info.count, 123456);
  EXPECT_EQ(state.published.a2d.Get(), (A2DRecord{1, 1, 0}));
  EXPECT_EQ(state.published.timeToFix.Get(), 12345);
}

TEST(GpsTime, DayNumbersAndLeapYears) {
  EXPECT_EQ(DayNumber(1980, 1, 6), kGpsEpochDayNumber);
  EXPECT_EQ(DayNumber(1858, 11, 17) - DayNumber(1858, 11, 16), 1);
  // Two days, since 29 February 2000 lies between them.
  EXPECT_EQ(DayNumber(2000, 3, 1) - DayNumber(2000, 2, 28), 2);
  // A leap year has 366 days, so its first and last day are 365 apart.
  EXPECT_EQ(DayNumber(1900 + 100, 12, 31) - DayNumber(2000, 1, 1), 365);
  // Divisible by 100 but not by 400, so 2100 is a common year, while 2000 passes the 400 rule.
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2024));
  // A month outside 1 to 12 adds no days instead of reading past the table.
  EXPECT_EQ(DayNumber(2016, 13, 1), DayNumber(2016, 1, 1));
}

}  // namespace
}  // namespace receiver
