/*
 * Sends payloads built by the encoder in Rtcm3TestFrames.h through the decoders and compares the
 * fields that come back. The first two tests run a table of payloads through one decoder and hand
 * each payload to the other decoder too, which has to refuse it. The third checks how message
 * numbers are read and classified, and the last passes framed payloads through Rtcm3Framer before
 * decoding them. The encoder packs its bits on its own, so a slip on either side shows as a
 * mismatch.
 */
#include "corrections/Rtcm3Messages.h"

#include <gtest/gtest.h>

#include "corrections/Rtcm3Framer.h"
#include "corrections/Rtcm3TestFrames.h"

namespace corrections {
namespace {

using testing::LegacyObservationPayload;
using testing::MsmPayload;
using testing::StationPayload;

// Coordinates are sent as signed 38-bit counts of 0.1 mm: 4177500.1234 m becomes 41775001234. In
// the last case -0.0001 m becomes -1, 38 set bits, so a decoder without sign extension would fail
// there.
TEST(Rtcm3Messages, ReferenceStationOf1005And1006) {
  struct Case {
    int id;
    // A negative height makes StationPayload build a 1005, which has no height field. Height 0
    // still makes a 1006, so the decoder has to return a present value of 0.
    double x, y, z, height;
  } cases[] = {
      {42, 4177500.1234, 855700.5678, 4727000.9999, -1},
      {4095, -2700000.5, -4300000.25, -3850000.125, 1.8765},
      {0, 6378137.0, 0.0, -0.0001, 0},
  };
  for (const auto& c : cases) {
    std::string payload = StationPayload(c.id, c.x, c.y, c.z, c.height);
    auto s = DecodeReferenceStation(payload);
    ASSERT_TRUE(s) << c.id;
    EXPECT_EQ(s->messageNumber, c.height >= 0 ? 1006 : 1005);
    EXPECT_EQ(s->stationId, c.id);
    // Rounding to 0.1 mm moves a coordinate by at most 0.00005 m, which is inside this tolerance.
    EXPECT_NEAR(s->position.x, c.x, 1e-4);
    EXPECT_NEAR(s->position.y, c.y, 1e-4);
    EXPECT_NEAR(s->position.z, c.z, 1e-4);
    EXPECT_TRUE(s->gps);
    EXPECT_TRUE(s->glonass);
    EXPECT_FALSE(s->galileo);
    if (c.height >= 0) {
      ASSERT_TRUE(s->antennaHeight);
      EXPECT_NEAR(*s->antennaHeight, c.height, 1e-4);
    } else {
      EXPECT_FALSE(s->antennaHeight);
    }
    // Any shorter payload lacks a field and decodes to nothing.
    for (size_t n = 0; n < payload.size(); ++n)
      EXPECT_FALSE(DecodeReferenceStation(payload.substr(0, n))) << c.id << " cut to " << n;
    EXPECT_FALSE(DecodeObservationHeader(payload));
  }
}

TEST(Rtcm3Messages, ObservationHeadsOfEverySystem) {
  struct Case {
    std::string payload;
    int number;
    GnssSystem system;
    ObservationKind kind;
    // The level is the last digit of an MSM number (1074 is level 4) and 0 for legacy messages.
    // MSM satellites and signals are counts of set mask bits, so the signals {2, 14, 8} give 3 in
    // whatever order they are listed.
    int level, satellites, signals;
    bool more;
    uint32_t time;
  } cases[] = {
      {LegacyObservationPayload(1004, 7, 345600000, 9, false, 125), 1004, GnssSystem::kGps,
       ObservationKind::kLegacy, 0, 9, 2, false, 345600000},
      {LegacyObservationPayload(1002, 7, 1000, 3, true, 74), 1002, GnssSystem::kGps, ObservationKind::kLegacy,
       0, 3, 1, true, 1000},
      {LegacyObservationPayload(1012, 7, 86399000, 6, false, 130), 1012, GnssSystem::kGlonass,
       ObservationKind::kLegacy, 0, 6, 2, false, 86399000},
      {MsmPayload(1074, 7, 1000, {2, 5, 13, 32}, {2, 16}, true), 1074, GnssSystem::kGps,
       ObservationKind::kMsm, 4, 4, 2, true, 1000},
      {MsmPayload(1077, 7, 2000, {1}, {2}, false), 1077, GnssSystem::kGps, ObservationKind::kMsm, 7, 1, 1,
       false, 2000},
      {MsmPayload(1084, 7, 3000, {1, 2, 24}, {2, 8}, false), 1084, GnssSystem::kGlonass,
       ObservationKind::kMsm, 4, 3, 2, false, 3000},
      {MsmPayload(1094, 7, 4000, {11, 12, 36}, {2, 15}, false), 1094, GnssSystem::kGalileo,
       ObservationKind::kMsm, 4, 3, 2, false, 4000},
      {MsmPayload(1107, 7, 5000, {1}, {2}, false), 1107, GnssSystem::kSbas, ObservationKind::kMsm, 7, 1, 1,
       false, 5000},
      {MsmPayload(1117, 7, 5000, {1, 2}, {2}, false), 1117, GnssSystem::kQzss, ObservationKind::kMsm, 7, 2, 1,
       false, 5000},
      {MsmPayload(1127, 7, 6000, {1, 20, 46, 63}, {2, 14, 8}, false), 1127, GnssSystem::kBeidou,
       ObservationKind::kMsm, 7, 4, 3, false, 6000},
  };
  for (const auto& c : cases) {
    auto h = DecodeObservationHeader(c.payload);
    ASSERT_TRUE(h) << c.number;
    EXPECT_EQ(h->messageNumber, c.number);
    EXPECT_EQ(h->stationId, 7) << c.number;
    EXPECT_EQ(h->system, c.system) << c.number;
    EXPECT_EQ(h->kind, c.kind) << c.number;
    EXPECT_EQ(h->msmLevel, c.level) << c.number;
    EXPECT_EQ(h->satellites, c.satellites) << c.number;
    EXPECT_EQ(h->signals, c.signals) << c.number;
    EXPECT_EQ(h->moreFollow, c.more) << c.number;
    EXPECT_EQ(h->epochTime, c.time) << c.number;
    EXPECT_FALSE(DecodeReferenceStation(c.payload)) << c.number;
  }
  // An MSM cut inside its cell mask is not taken for a whole head.
  std::string msm = MsmPayload(1074, 7, 0, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4}, false, 0);
  // The head takes 73 bits, the two masks 96 and the 8 x 4 cells 32, together 201 bits or 26
  // bytes. Cut to 23 bytes (184 bits), it keeps 15 of the 32 cell bits.
  EXPECT_FALSE(DecodeObservationHeader(msm.substr(0, msm.size() - 3)));
}

TEST(Rtcm3Messages, NumbersThatAreNoObservations) {
  for (int number : {0, 1000, 1005, 1006, 1008, 1013, 1019, 1033, 1070, 1078, 1080, 1230, 4095})
    EXPECT_FALSE(ObservationKindOf(number)) << number;
  // The number is the top 12 bits of the payload: 0x3E 0xD0 gives 0x3ED, which is 1005. The low
  // four bits of the second byte belong to the next field.
  EXPECT_EQ(MessageNumberOf(std::string("\x3E\xD0", 2)), 1005);
  EXPECT_EQ(MessageNumberOf(std::string("\x3E", 1)), 0);
}

TEST(Rtcm3Messages, FramerAndDecodersTogether) {
  std::string stream = testing::Frame(StationPayload(12, 1.0, 2.0, 3.0, 0.5)) + "\xD3" +
                       testing::Frame(MsmPayload(1124, 12, 99, {3, 4}, {1}, false));
  Rtcm3Framer framer;
  // The lone 0xD3 between the frames looks like the start of a frame. The framer has to give it up
  // and still find the real second frame within this one call.
  auto frames = framer.Feed(stream);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].MessageNumber(), 1006);
  EXPECT_EQ(DecodeReferenceStation(frames[0].Payload())->stationId, 12);
  EXPECT_EQ(frames[1].MessageNumber(), 1124);
  EXPECT_EQ(DecodeObservationHeader(frames[1].Payload())->system, GnssSystem::kBeidou);
}

}  // namespace
}  // namespace corrections
