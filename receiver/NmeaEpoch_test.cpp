/*
 * Feeds sentence text through the real parser into NmeaEpoch and checks what is handed out and
 * when. Feed counts the epochs that became ready, and the accessors then show the latest one. The
 * tests cover learning the cycle, fix modes, merging GSV signals with broken sets, and marking
 * used satellites. Each test builds its own epochs, since the learnt cycle and the working values
 * carry over from sentence to sentence.
 */
#include "receiver/NmeaEpoch.h"

#include <gtest/gtest.h>

#include "receiver/NmeaParse.h"
#include "receiver/ReceiverCodes.h"
#include "receiver/ReceiverTestSupport.h"

namespace receiver::nmea {
namespace {

using fixtures::WithChecksum;

struct Fed {
  int positions = 0, skies = 0;
};

// Adds the ready flags as 0 or 1, so the totals say how many sentences handed something out.
Fed Feed(NmeaEpoch& epoch, std::initializer_list<std::string_view> bodies) {
  Fed fed;
  for (std::string_view body : bodies) {
    Record record;
    EXPECT_EQ(ParseSentence(WithChecksum(body), &record), Rejection::kNone) << body;
    const NmeaEpoch::Outcome outcome = epoch.Apply(record);
    fed.positions += outcome.positionReady;
    fed.skies += outcome.satellitesReady;
  }
  return fed;
}

// Builds a GGA at a fixed place. Age and station are the last two fields and are empty by default,
// which reads as not given.
std::string Gga(const char* time, int quality, const char* age = "", const char* station = "") {
  return std::string("$GNGGA,") + time + ",4807.0380,N,01131.0000,E," + std::to_string(quality) +
         ",12,0.8,545.4,M,46.9,M," + age + "," + station;
}

// The first epoch ends when the time changes; from then on the receiver's cycle is
// known, and its last sentence ends each epoch at once.
TEST(NmeaEpoch, EndsAtTheTimeChangeThenAtTheEndOfTheLearntCycle) {
  NmeaEpoch epoch;
  const auto cycle = [&](const char* time) {
    const std::string gga = Gga(time, 1);
    const std::string rmc = std::string("$GNRMC,") + time + ",A,4807.0380,N,01131.0000,E,0.0,0.0,030127,,,A";
    return Feed(epoch, {gga, "$GNGSA,A,3,05,12,,,,,,,,,,,1.2,0.7,1.0,1",
                        "$GPGSV,1,1,02,05,40,120,38,12,10,300,41", rmc});
  };
  EXPECT_EQ(cycle("120000.00").positions, 0);
  const Fed second = cycle("120001.00");  // the time change hands out 12:00:00; RMC ends 12:00:01
  EXPECT_EQ(second.positions, 2);
  EXPECT_EQ(epoch.Position().utcSecond, 1);
  EXPECT_EQ(epoch.Position().utcYear, 2027);
  EXPECT_EQ(second.skies, 2);
  ASSERT_EQ(epoch.Satellites().size(), 2u);
  // Satellite 05 is listed in both the GSA and the GSV of the cycle.
  EXPECT_TRUE(epoch.Satellites()[0].used);
  const Fed third = cycle("120002.00");
  // The GGA no longer ends anything, because the RMC before it already closed 12:00:01; only this
  // cycle's own RMC counts.
  EXPECT_EQ(third.positions, 1);
  EXPECT_EQ(epoch.Position().utcSecond, 2);
  EXPECT_EQ(epoch.Flush().positionReady, false);  // nothing left over
}

TEST(NmeaEpoch, QualityInWordsOfTheFixModeWithAgeAndStation) {
  struct Case {
    int quality;
    int32_t fixMode;
  } cases[] = {{0, kFixNone},     {1, kFixAutonomous}, {2, kFixDifferential}, {4, kFixRtkFixed},
               {5, kFixRtkFloat}, {6, kFixEstimated},  {7, kFixEstimated},    {8, kFixAutonomous}};
  for (const Case& c : cases) {
    NmeaEpoch epoch;
    Feed(epoch, {Gga("120000.00", c.quality, "1.5", "0031")});
    // A single GGA sees no time change and no learnt cycle, so only Flush hands it out.
    ASSERT_TRUE(epoch.Flush().positionReady);
    EXPECT_EQ(epoch.Position().fixMode, c.fixMode) << c.quality;
    EXPECT_EQ(epoch.Solution().ggaQuality, c.quality);
    EXPECT_TRUE(epoch.Solution().hasCorrectionAge);
    EXPECT_DOUBLE_EQ(epoch.Solution().correctionAge, 1.5);
    EXPECT_EQ(epoch.Position().correctionAge, 1);
    EXPECT_EQ(epoch.Solution().station, 31);
  }
}

// One satellite per system and number, with each band's signal; a GSV set that lacks
// a message is dropped and counted.
TEST(NmeaEpoch, ASatelliteOnTwoBandsKeepsBothSignalsAndAnIncompleteSetIsDropped) {
  NmeaEpoch epoch;
  Feed(epoch, {Gga("120000.00", 1), "$GPGSV,1,1,01,05,40,120,38,1", "$GPGSV,1,1,01,05,40,120,31,8",
               "$GLGSV,1,1,01,70,20,200,35,1", "$GAGSV,1,1,01,05,60,010,44,7", Gga("120001.00", 1)});
  // This is a reference into the epoch, so it shows new contents once more sentences end an epoch.
  const auto& sky = epoch.Satellites();
  ASSERT_EQ(sky.size(), 3u);
  EXPECT_EQ(sky[0].id, (SatelliteId{GnssSystem::kGps, 5}));
  ASSERT_EQ(sky[0].signalCount, 2);
  EXPECT_EQ(sky[0].signals[0], (SignalStrength{1, 38}));
  EXPECT_EQ(sky[0].signals[1], (SignalStrength{8, 31}));
  EXPECT_EQ(sky[0].BestSnr(), 38);
  EXPECT_EQ(sky[2].id, (SatelliteId{GnssSystem::kGalileo, 5}));  // not the GPS 5
  EXPECT_EQ(epoch.Summary().JudgedVersion(), "4.11");

  // The first set stops at message 2 of 3, so 12:00:01 ends without satellites. The later message
  // 1 finds the set still open, counts it as incomplete and starts a whole set of its own.
  const Fed fed = Feed(epoch, {"$GPGSV,3,1,09,01,10,100,30,02,10,100,30,03,10,100,30,04,10,100,30",
                               "$GPGSV,3,2,09,06,10,100,30,07,10,100,30,08,10,100,30,09,10,100,30",
                               Gga("120002.00", 1), "$GPGSV,1,1,01,10,10,100,30", Gga("120003.00", 1)});
  EXPECT_EQ(fed.skies, 1);  // only the whole set of 12:00:02
  EXPECT_EQ(epoch.Satellites().size(), 1u);
  EXPECT_EQ(epoch.Summary().incompleteSatelliteSets, 1u);
}

TEST(NmeaEpoch, GsaSetsOfACombinedReceiverMarkEverySystemUsed) {
  NmeaEpoch epoch;
  // The two GSA sentences follow each other directly and form one used set of 05 and 70. The last
  // GSA belongs to 12:00:01, so neither its 06 nor its PDOP of 1.3 may show in what was handed
  // out.
  Feed(epoch, {Gga("120000.00", 1), "$GNGSA,A,3,05,,,,,,,,,,,,1.2,0.7,1.0,1",
               "$GNGSA,A,3,70,,,,,,,,,,,,1.2,0.7,1.0,2", "$GPGSV,1,1,02,05,40,120,38,06,40,120,38",
               "$GLGSV,1,1,01,70,20,200,35", Gga("120001.00", 1), "$GNGSA,A,3,06,,,,,,,,,,,,1.3,0.8,1.1,1"});
  ASSERT_EQ(epoch.Satellites().size(), 3u);
  EXPECT_TRUE(epoch.Satellites()[0].used);
  EXPECT_FALSE(epoch.Satellites()[1].used);
  EXPECT_TRUE(epoch.Satellites()[2].used);
  EXPECT_EQ(epoch.Position().glonassUsed, 1);
  EXPECT_FLOAT_EQ(epoch.Position().pdop, 1.2f);
}

}  // namespace
}  // namespace receiver::nmea
