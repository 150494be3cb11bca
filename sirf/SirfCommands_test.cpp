/*
 * Pins the exact bytes of the command payloads, the frame put around them and the text sentence
 * that switches to binary. Expected values are written out as literals instead of being built from
 * the message constants, so a changed constant or a moved field makes a comparison fail. The
 * helpers Concat and Zeros only keep the long expected payloads readable.
 */
#include "sirf/SirfCommands.h"

#include <gtest/gtest.h>

#include "sirf/SirfFrame.h"

namespace sirf {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Parentheses pick the count-and-value constructor; braces would be taken as a list of elements.
Bytes Zeros(size_t n) { return Bytes(n, 0); }

struct CommandCase {
  const char* name;
  Bytes payload;
  Bytes expected;
};

TEST(SirfCommands, EveryPayloadByteForByte) {
  const CommandCase cases[] = {
      {"Initialize Data Source", InitializeDataSourcePayload(), Concat({{0x80}, Zeros(22), {12, 0x10}})},
      {"Switch To NMEA 9600", SwitchToNmeaPayload(9600),
       Concat({{0x81, 0x02}, Bytes(12, 0x01), {0, 1, 0, 1, 0, 1, 0, 1}, {0x25, 0x80}})},
      {"Switch To NMEA 57600", SwitchToNmeaPayload(57600),
       Concat({{0x81, 0x02}, Bytes(12, 0x01), {0, 1, 0, 1, 0, 1, 0, 1}, {0xE1, 0x00}})},
      {"DGPS Source on", DgpsSourcePayload(true), {0x85, 1, 0, 0, 0, 0, 0}},
      {"DGPS Source off", DgpsSourcePayload(false), {0x85, 0, 0, 0, 0, 0, 0}},
      {"DGPS Control on", DgpsControlPayload(true), {0x8A, 0, 30}},
      {"DGPS Control off", DgpsControlPayload(false), {0x8A, 2, 30}},
      {"Elevation Mask 10", ElevationMaskPayload(10), {0x8B, 0x00, 0x32, 0x00, 0x64}},
      {"Elevation Mask 0", ElevationMaskPayload(0), {0x8B, 0x00, 0x32, 0x00, 0x00}},
      {"Static Navigation off", StaticNavigationPayload(), {0x8F, 0x00}},
      {"Poll Ephemeris", PollEphemerisPayload(), {0x93, 0x00, 0x00}},
      {"Poll Navigation Parameters", PollNavigationParametersPayload(), {0x98, 0x00}},
      {"Set Message Rate 2 off", SetMessageRateOffPayload(2), {0xA6, 0, 2, 0, 0, 0, 0, 0}},
      {"Set Message Rate 255 off", SetMessageRateOffPayload(255), {0xA6, 0, 255, 0, 0, 0, 0, 0}},
      {"Reset (172, 1)", ResetReceiverPayload(),
       Concat({{0xAC, 0x01}, Zeros(14), {0x00, 0x01, 0x77, 0x00}, Zeros(6), {12, 8}})},
  };
  // EXPECT_EQ carries on after a mismatch, so one run reports all differing commands, and the name
  // tells which row failed.
  for (const auto& c : cases) EXPECT_EQ(c.payload, c.expected) << c.name;
  // Lengths are checked apart from the table, as a guard against a miscounted run of zeros on both
  // sides: 1 + 22 + 2 = 25, 2 + 12 + 8 + 2 = 24 and 2 + 14 + 4 + 6 + 2 = 28.
  EXPECT_EQ(InitializeDataSourcePayload().size(), 25u);
  EXPECT_EQ(SwitchToNmeaPayload(9600).size(), 24u);
  EXPECT_EQ(ResetReceiverPayload().size(), 28u);
}

TEST(SirfCommands, MessagesSwitchedOffAtStartUpInOrder) {
  // Compares as vectors, so order counts as well as content. The parentheses around the expected
  // list keep its commas from splitting the macro's arguments.
  EXPECT_EQ(Bytes(std::begin(kMessagesSwitchedOff), std::end(kMessagesSwitchedOff)),
            (Bytes{2, 8, 9, 10, 27, 29, 30, 31, 50, 255}));
}

TEST(SirfCommands, FrameAroundPayloadWithFifteenBitChecksum) {
  // The length field is 5, and the checksum is 0x8B + 0x32 + 0x64 = 289 = 0x0121; start, length
  // and end bytes are not summed.
  EXPECT_EQ(BuildFrame(ElevationMaskPayload(10)),
            (Bytes{0xA0, 0xA2, 0x00, 0x05, 0x8B, 0x00, 0x32, 0x00, 0x64, 0x01, 0x21, 0xB0, 0xB3}));
  // The sum is kept to 15 bits: 300 bytes of 0xFF sum to 76500 = 0x12AD4 -> 0x2AD4.
  auto frame = BuildFrame(Bytes(300, 0xFF));
  // The checksum sits just before the two end bytes, so its high byte is fourth from the end.
  EXPECT_EQ(frame[frame.size() - 4], 0x2A);
  EXPECT_EQ(frame[frame.size() - 3], 0xD4);
  EXPECT_TRUE(IsValidFrame(frame));
}

TEST(SirfCommands, SwitchToBinarySentenceChecksums) {
  // The two rates differ in digits and in length, and the second has a sum below 0x10, which
  // covers the leading zero.
  EXPECT_EQ(SwitchToBinarySentence(57600), "$PSRF100,0,57600,8,1,0*37\r\n");
  EXPECT_EQ(SwitchToBinarySentence(9600), "$PSRF100,0,9600,8,1,0*0C\r\n");
}

}  // namespace
}  // namespace sirf
