/*
 * Exercises the reader state without a port or a thread: each state is built with a null port and
 * fed bytes directly, so events and records are already settled when ProcessBytes returns. Most
 * tests wrap a payload with BuildFrame and then check the published copies, flags and events.
 * Wait(0) asks whether an event is signalled without blocking, and it also uses the signal up,
 * which the tests that feed several messages depend on. One test calls the navigation parameter
 * decoder directly, with no reader state.
 */
#include "sirf/SirfReaderState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "receiver/ReceiverCodes.h"
#include "sirf/SirfFrame.h"
#include "sirf/SirfTestFrames.h"

namespace {

using sirf::BuildFrame;
using namespace sirf::test;

// Takes the bare payload, message number first; BuildFrame adds the framing.
void Feed(SirfReaderState& state, const std::vector<uint8_t>& payload) {
  state.ProcessBytes(BuildFrame(payload));
}

TEST(SirfReaderState, GeodeticNavigationFillsThePosition) {
  SirfReaderState state(nullptr);
  // Set before feeding, because the height is subtracted when a message is decoded, not when
  // Position() is called.
  state.SetAntennaHeight(1.5);
  Geodetic g;
  // The lowest and highest bits are included to cover both ends of the mask.
  g.mask = (1u << 0) | (1u << 4) | (1u << 31);  // PRNs 1, 5 and 32
  Feed(state, GeodeticPayload(g));
  PositionRecord p = state.Position();
  EXPECT_DOUBLE_EQ(p.latitude, 46.5000123);
  EXPECT_DOUBLE_EQ(p.longitude, -7.2500456);
  EXPECT_DOUBLE_EQ(p.ellipsoidHeight, 520.12 - 1.5);
  EXPECT_DOUBLE_EQ(p.altitude, 472.11 - 1.5);
  EXPECT_EQ(p.gpsWeek, 2100);
  EXPECT_DOUBLE_EQ(p.timeOfWeek, 345600.25);
  EXPECT_EQ(p.utcYear, 2024);
  EXPECT_EQ(p.utcMonth, 5);
  EXPECT_EQ(p.utcDay, 17);
  EXPECT_EQ(p.utcHour, 12);
  EXPECT_EQ(p.utcMinute, 30);
  EXPECT_EQ(p.utcSecond, 45);
  EXPECT_EQ(p.utcMillisecond, 678);
  // 250 in the message becomes 9 km/h.
  EXPECT_DOUBLE_EQ(p.speed, 250 * 0.036);
  EXPECT_DOUBLE_EQ(p.course, 270.15);
  EXPECT_FLOAT_EQ(p.horizontalError, 3.5f);
  EXPECT_FLOAT_EQ(p.horizontalError2, 3.5f);
  EXPECT_FLOAT_EQ(p.verticalError, 6.0f);
  EXPECT_FLOAT_EQ(p.verticalError2, 6.0f);
  EXPECT_EQ(p.satellitesUsed, 7);
  EXPECT_FLOAT_EQ(p.hdop, 1.8f);
  // sqrt(HDOP^2 + (HDOP * vertical / horizontal)^2)
  EXPECT_NEAR(p.pdop, std::sqrt(1.8 * 1.8 + std::pow(1.8 * 6.0 / 3.5, 2)), 1e-5);
  EXPECT_EQ(p.fixMode, receiver::kFixAutonomous);
  // Everything this receiver does not report stays zero.
  EXPECT_EQ(p.vectorX, 0);
  EXPECT_EQ(p.vectorY, 0);
  EXPECT_EQ(p.vectorZ, 0);
  EXPECT_EQ(p.correctionAge, 0);
  EXPECT_EQ(p.glonassUsed, 0);
  // All three follow from the single message: satellites were used, so the fix is valid and newFix
  // is signalled, and the message is counted.
  EXPECT_TRUE(state.FixValid());
  EXPECT_TRUE(state.newFix.Wait(0));
  EXPECT_EQ(state.PositionMessageCount(), 1);
}

TEST(SirfReaderState, SolutionTypeAndFixRules) {
  struct Case {
    const char* name;
    uint16_t navType;
    uint8_t used;
    int fixMode;
    bool newFix;
  } cases[] = {
      {"bit 7 set: SBAS differential", 0x0084, 6, receiver::kFixSbas, true},
      {"bit 7 clear: autonomous", 0x0004, 6, receiver::kFixAutonomous, true},
      {"other bits do not count", 0xFF04 & ~0x80, 6, receiver::kFixAutonomous, true},
      {"no satellites: no new fix", 0x0084, 0, receiver::kFixSbas, false},
  };
  for (const auto& c : cases) {
    // A new state for each case, so no fix or PDOP carries over from the case before.
    SirfReaderState state(nullptr);
    Geodetic first;
    // HDOP 5 * 0.2 is 1 and the errors have the ratio 2, so PDOP is about 2.236. The default
    // values used below would give about 3.57, so a PDOP worked out again would show.
    first.hrms = 100, first.vrms = 200, first.hdop = 5;  // PDOP sqrt(1 + 4)
    Feed(state, GeodeticPayload(first));
    // Besides checking the first fix, this uses up its signal; otherwise the case without
    // satellites would find newFix still set.
    ASSERT_TRUE(state.newFix.Wait(0));
    Geodetic g;
    g.navType = c.navType;
    g.used = c.used;
    Feed(state, GeodeticPayload(g));
    PositionRecord p = state.Position();
    // The fix mode follows bit 7 even when no satellites are used.
    EXPECT_EQ(p.fixMode, c.fixMode) << c.name;
    EXPECT_EQ(state.newFix.Wait(0), c.newFix) << c.name;
    EXPECT_EQ(state.FixValid(), c.newFix) << c.name;
    if (c.used == 0) {
      EXPECT_FLOAT_EQ(p.pdop, std::sqrt(5.0f)) << c.name << ": PDOP keeps its last value";
    }
  }
}

TEST(SirfReaderState, PdopIsZeroWithoutAHorizontalError) {
  SirfReaderState state(nullptr);
  Geodetic g;
  // The default message still reports satellites in use, so the PDOP branch is entered and its
  // guard against dividing by zero decides the result.
  g.hrms = 0;
  Feed(state, GeodeticPayload(g));
  EXPECT_EQ(state.Position().pdop, 0.0f);
}

TEST(SirfReaderState, TrackerDataFillsTheSatellites) {
  SirfReaderState state(nullptr);
  Geodetic g;
  g.mask = (1u << 1) | (1u << 16);  // PRNs 2 and 17 in the fix
  // The position goes first, because the used flags of the tracker message are looked up in its
  // satellite list.
  Feed(state, GeodeticPayload(g));
  // Each row holds PRN, azimuth, elevation and signal strength, in raw units; the expected records
  // below have elevation before azimuth.
  Feed(state, TrackerPayload({{2, 100, 91, 45}, {17, 239, 180, 38}, {0, 0, 0, 0}, {23, 1, 1, 20}}));
  SatelliteTable sats;
  ASSERT_EQ(state.Satellites(&sats), 4);                     // the empty channel counts
  EXPECT_EQ(sats[0], (SatelliteRecord{2, 45, 150, 45, 1}));  // azimuth 100 -> 150, elevation 91 -> 45
  // 239 * 1.5 is 358.5, cut to 358, and 180 * 0.5 is 90.
  EXPECT_EQ(sats[1], (SatelliteRecord{17, 90, 358, 38, 1}));
  EXPECT_EQ(sats[2], (SatelliteRecord{0, 0, 0, 0, 0}));
  EXPECT_EQ(sats[3], (SatelliteRecord{23, 0, 1, 20, 0}));  // 1.5 and 0.5 truncate
  EXPECT_EQ(sats[4], SatelliteRecord{});

  // Each message replaces the whole table.
  Feed(state, TrackerPayload({{9, 10, 10, 30}}));
  // Slot 1 held PRN 17 before; it must now be empty, not merely beyond the count.
  ASSERT_EQ(state.Satellites(&sats), 1);
  EXPECT_EQ(sats[1], SatelliteRecord{});
}

TEST(SirfReaderState, TrackerChannelCountIsBoundedByPayloadAndTable) {
  SirfReaderState state(nullptr);
  SatelliteTable sats;
  // The count says 12 but only two channels follow.
  Feed(state, TrackerPayload({{1, 2, 3, 4}, {5, 6, 7, 8}}, 12));
  EXPECT_EQ(state.Satellites(&sats), 2);
  // 40 channels: only 32 fit the table.
  std::vector<Channel> many;
  // PRNs run from 1 to 40, so finding 32 in the last slot shows that the first 32 channels are
  // kept in order and the rest dropped.
  for (uint8_t i = 1; i <= 40; ++i) many.push_back({i, i, i, i});
  Feed(state, TrackerPayload(many));
  EXPECT_EQ(state.Satellites(&sats), 32);
  EXPECT_EQ(sats[31].id, 32);
}

TEST(SirfReaderState, ShortOrDamagedMessagesAreIgnored) {
  SirfReaderState state(nullptr);
  Geodetic g;
  auto payload = GeodeticPayload(g);
  payload.resize(89);  // the HDOP byte is missing
  Feed(state, payload);
  // Still equal to a default record: a refused message changes no field, not even those that
  // precede the missing byte.
  EXPECT_EQ(state.Position(), PositionRecord{});
  EXPECT_FALSE(state.newFix.Wait(0));
  Feed(state, {4, 0, 0});  // tracker without its header
  SatelliteTable sats;
  EXPECT_EQ(state.Satellites(&sats), 0);
  // Every byte is 19, which makes the first one the right message number, so the length is what
  // gets it refused.
  Feed(state, std::vector<uint8_t>(64, 19));  // navigation parameters one byte short
  EXPECT_FALSE(state.navigationParametersReceived.Wait(0));
}

TEST(SirfReaderState, NavigationParametersAreStoredWithFieldsReversed) {
  SirfReaderState state(nullptr);
  auto payload = NavigationParametersPayload(1, 0, 75);
  // Different values in each byte make the reversal visible: this four-byte field must come back
  // as 44 33 22 11, and the two-byte ones below with their bytes swapped.
  payload[35] = 0x11, payload[36] = 0x22, payload[37] = 0x33, payload[38] = 0x44;
  payload[7] = 0xAB, payload[8] = 0xCD;
  payload[60] = 0x01, payload[61] = 0x02;
  Feed(state, payload);
  ASSERT_TRUE(state.navigationParametersReceived.Wait(0));
  auto n = state.NavigationParameters();
  EXPECT_EQ(n[0], 19);
  // The message carries the high byte first, so 75 arrives as 0, 75 and is stored as 75, 0.
  EXPECT_EQ(n[20], 75);  // little-endian after the reversal
  EXPECT_EQ(n[21], 0);
  EXPECT_EQ(n[35], 0x44);
  EXPECT_EQ(n[38], 0x11);
  EXPECT_EQ(n[7], 0xCD);
  EXPECT_EQ(n[60], 0x02);
  EXPECT_EQ(sirf::ElevationMaskInNavigationParameters(n), 7);
  EXPECT_TRUE(sirf::SbasOnInNavigationParameters(n));
}

TEST(SirfReaderState, SbasStateInNavigationParameters) {
  struct Case {
    int source, mode;
    bool on;
  } cases[] = {{1, 0, true}, {1, 1, true}, {1, 2, false}, {1, 3, false}, {0, 0, false}, {2, 0, false}};
  // SBAS counts as on only for source 1 with mode 0 or 1; the other rows change one of the two and
  // must turn it off.
  for (const auto& c : cases) {
    auto n = sirf::DecodeNavigationParameters(NavigationParametersPayload(c.source, c.mode, 0));
    ASSERT_TRUE(n);
    EXPECT_EQ(sirf::SbasOnInNavigationParameters(*n), c.on) << c.source << "/" << c.mode;
  }
}

TEST(SirfReaderState, AnswersAndOkToSend) {
  // One state serves all the steps, so each successful wait must use up its signal for the next
  // one to prove that a new answer came.
  SirfReaderState state(nullptr);
  Feed(state, {11, 128});
  EXPECT_TRUE(state.commandAnswered.Wait(0));
  EXPECT_TRUE(state.AnswerAcknowledged());
  // A refusal signals the event just as an acknowledgement does; only the flag differs.
  Feed(state, {12, 128});
  EXPECT_TRUE(state.commandAnswered.Wait(0));
  EXPECT_FALSE(state.AnswerAcknowledged());
  std::string ack = "$PQVRR,ACK\r\n";
  // Fed directly and not through Feed, which would wrap the sentence in a binary frame.
  state.ProcessBytes({reinterpret_cast<const uint8_t*>(ack.data()), ack.size()});
  EXPECT_TRUE(state.commandAnswered.Wait(0));
  EXPECT_TRUE(state.AnswerAcknowledged());

  Feed(state, {18, 1});
  EXPECT_TRUE(state.OkToSend());
  EXPECT_TRUE(state.okToSendEvent.Wait(0));
  Feed(state, {18, 0});
  EXPECT_FALSE(state.OkToSend());
  // The wait above used up the first signal, and message 18 with a zero byte sends none.
  EXPECT_FALSE(state.okToSendEvent.Wait(0));

  Feed(state, {6, 'G', 'S', 'W', '3', 0});
  EXPECT_TRUE(state.softwareVersionReceived.Wait(0));
  // The message number 6 is not part of the stored text, which starts at the byte after it.
  EXPECT_EQ(state.SoftwareVersion()[0], 'G');
  EXPECT_EQ(state.SoftwareVersion()[4], 0);
}

TEST(SirfReaderState, DetectionNeedsACompleteFrame) {
  struct Case {
    const char* name;
    std::string input;
    sirf::Protocol protocol;
  } cases[] = {
      {"start bytes of line noise", std::string("\xA0\xA2\x81\x00\x00", 5), sirf::Protocol::None},
      {"a good frame",
       [] {
         // Message 9 has no action of its own, which shows that detection does not depend on a
         // handler.
         auto f = BuildFrame(std::vector<uint8_t>{9, 0, 1});
         return std::string(f.begin(), f.end());
       }(),
       sirf::Protocol::SirfBinary},
      {"a sentence with a wrong checksum", "$GPGGA,1*5A\r\n", sirf::Protocol::None},
      {"a sentence with the right checksum", "$PSRF100,0,9600,8,1,0*0C\r\n", sirf::Protocol::Nmea},
      {"a sentence without checksum", "$GPGGA,1\r\n", sirf::Protocol::None},
  };
  for (const auto& c : cases) {
    // The protocol stays latched once found, so each case needs its own state.
    SirfReaderState state(nullptr);
    state.ResetDetection();
    // The explicit size matters for the noise case, whose zero bytes would end a C string early.
    state.ProcessBytes({reinterpret_cast<const uint8_t*>(c.input.data()), c.input.size()});
    EXPECT_EQ(state.protocolDetected.Wait(0), c.protocol != sirf::Protocol::None) << c.name;
    EXPECT_EQ(state.DetectedProtocol(), c.protocol) << c.name;
  }
}

}  // namespace
