/*
 * Checks the checksum against a known value, then sends station messages through framing, scanning
 * and decoding to see that the position comes back.
 */
#include "sim/common/Rtcm3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sim {
namespace {

TEST(Rtcm3, Crc24qOfKnownText) { EXPECT_EQ(Crc24q("123456789"), 0xCDE703u); }

TEST(Rtcm3, StationPositionSurvivesFramingAndNoise) {
  Ecef p{4177500.1234, 855700.5678, 4727000.9999};
  // The 0xD3 looks like a frame start, but the "g" after it has reserved bits set, so the scanner
  // drops it at the header.
  std::string stream = "\xD3garbage";
  stream += Rtcm3Frame(Rtcm3StationMessage(42, p));
  std::string broken = Rtcm3Frame(Rtcm3EmptyObservationMessage(42, 1000));
  // Byte 5 lies in the message, behind the three header bytes, so the length still holds and only
  // the CRC check can reject the frame.
  broken[5] ^= 1;  // CRC no longer matches
  stream += broken;
  stream += Rtcm3Frame(Rtcm3EmptyObservationMessage(42, 2000));

  Rtcm3Scanner scanner;
  std::vector<Rtcm3Message> messages;
  // Byte by byte: frames split across reads are found all the same.
  for (char c : stream) scanner.Feed(std::string_view(&c, 1), &messages);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].number, 1005);
  EXPECT_EQ(messages[1].number, 1004);
  auto got = Rtcm3StationPosition(messages[0]);
  ASSERT_TRUE(got);
  EXPECT_NEAR(got->x, p.x, 1e-4);
  EXPECT_NEAR(got->y, p.y, 1e-4);
  EXPECT_NEAR(got->z, p.z, 1e-4);
  EXPECT_FALSE(Rtcm3StationPosition(messages[1]));
  EXPECT_GT(scanner.SkippedBytes(), 0u);
}

TEST(Rtcm3, NegativeCoordinatesKeepTheirSign) {
  Ecef p{-2700000.5, -4300000.25, -3850000.125};
  Rtcm3Scanner scanner;
  std::vector<Rtcm3Message> messages;
  scanner.Feed(Rtcm3Frame(Rtcm3StationMessage(1, p)), &messages);
  ASSERT_EQ(messages.size(), 1u);
  auto got = Rtcm3StationPosition(messages[0]);
  ASSERT_TRUE(got);
  // The tolerance is one unit of the message's 0.1 mm resolution.
  EXPECT_NEAR(got->x, p.x, 1e-4);
  EXPECT_NEAR(got->z, p.z, 1e-4);
}

}  // namespace
}  // namespace sim
