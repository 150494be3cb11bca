/*
 * Checks the CRC-24Q code against a bitwise version and a known value, then the framer on built
 * streams. FeedInPieces is the common path: it cuts a stream into reads of one size and gathers
 * frames, counts and held bytes in a Fed, so that runs can be compared. The remaining tests drive
 * the framer directly to watch its held bytes, its stops between frames and its reset. The random
 * generators have fixed seeds, so a failure repeats.
 */
#include "corrections/Rtcm3Framer.h"

#include <gtest/gtest.h>

#include <random>

#include "corrections/Crc24q.h"
#include "corrections/Rtcm3TestFrames.h"

namespace corrections {
namespace {

using testing::Frame;
using testing::LegacyObservationPayload;
using testing::StationPayload;

TEST(Crc24q, TableMatchesTheBitwiseDefinition) {
  EXPECT_EQ(Crc24q("123456789"), 0xCDE703u);  // the check value of CRC-24Q
  std::mt19937 random(7);
  // Lengths 0 to 199, the empty string included.
  for (int n = 0; n < 200; ++n) {
    std::string bytes(static_cast<size_t>(n), '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    EXPECT_EQ(Crc24q(bytes), testing::BitwiseCrc24q(bytes)) << n;
    // A CRC carried on from the first third must equal the CRC in one go; below three bytes the
    // cut is 0 and the first part is empty.
    size_t cut = bytes.size() / 3;
    EXPECT_EQ(Crc24qUpdate(Crc24q(bytes.substr(0, cut)), std::string_view(bytes).substr(cut)), Crc24q(bytes));
  }
}

struct Fed {
  std::vector<std::string> frames;
  Rtcm3FramerCounts counts;
  size_t pending = 0;
};

// The piece must not be 0, or the loop would never advance. The last piece may be shorter, since
// substr stops at the end of the stream.
Fed FeedInPieces(const std::string& stream, size_t piece) {
  Rtcm3Framer framer;
  Fed fed;
  for (size_t at = 0; at < stream.size(); at += piece)
    framer.Feed(std::string_view(stream).substr(at, piece),
                [&](const Rtcm3Frame& f) { fed.frames.emplace_back(f.Bytes()); });
  fed.counts = framer.Counts();
  fed.pending = framer.Pending();
  return fed;
}

std::string Station() { return Frame(StationPayload(42, 4177500.1234, 855700.5678, 4727000.9999)); }
// Different times make different frames, so a lost or swapped frame shows in the comparison.
std::string Observations(uint32_t ms) { return Frame(LegacyObservationPayload(1004, 42, ms, 2, false, 125)); }
std::string WithBadCrc(std::string frame) {
  // Flipping one bit of the last CRC byte leaves preamble and length intact, so the frame is
  // collected whole and fails only at the CRC check.
  frame.back() = static_cast<char>(frame.back() ^ 0x01);
  return frame;
}

TEST(Rtcm3Framer, PassesOnlyWholeFramesWithAGoodCrc) {
  const std::string station = Station(), first = Observations(1000), second = Observations(2000);
  std::string maximal = Frame(std::string(1023, '\x3E'));  // the longest payload there is
  std::string empty = Frame("");
  // A header whose length runs over the real frame right behind it: the real one is
  // found once enough bytes have come for the false one to fail its CRC.
  std::string swallowing = std::string("\xD3\x00\x40", 3) + station + std::string(50, 'x');
  // The expected frames and CRC failures of each stream. In the swallowing case the false header
  // 00 40 claims 64 payload bytes, 70 in all; the x's behind the station frame bring the stream
  // past that length, the CRC fails once, and the rescan finds the station frame. In the
  // reserved-bits case 0x04 is refused at the second byte, before any length is read, so no bad
  // CRC is counted.
  struct Case {
    const char* name;
    std::string stream;
    std::vector<std::string> frames;
    uint64_t badCrc;
  } cases[] = {
      {"clean", station + first, {station, first}, 0},
      {"garbage around", "noise\xD3\xFF" + station + "\x00\x01\xD3" + first + "xx", {station, first}, 0},
      {"bad crc between", first + WithBadCrc(second) + station, {first, station}, 1},
      {"reserved bits set", std::string("\xD3\x04\x02", 3) + station, {station}, 0},
      {"false header swallows a frame", swallowing, {station}, 1},
      {"longest and empty payloads", maximal + empty, {maximal, empty}, 0},
      {"cut off at the end", station + first.substr(0, 10), {station}, 0},
  };
  for (const auto& c : cases) {
    Fed whole = FeedInPieces(c.stream, c.stream.size());
    EXPECT_EQ(whole.frames, c.frames) << c.name;
    EXPECT_EQ(whole.counts.frames, c.frames.size()) << c.name;
    EXPECT_EQ(whole.counts.badCrc, c.badCrc) << c.name;
    // Every byte fed is in a frame, skipped or still held for one.
    uint64_t inFrames = 0;
    for (const auto& f : whole.frames) inFrames += f.size();
    EXPECT_EQ(whole.counts.bytesIn, c.stream.size()) << c.name;
    // The cut-off case needs the pending term: its last 10 bytes are neither in a frame nor
    // skipped.
    EXPECT_EQ(inFrames + whole.counts.skippedBytes + whole.pending, c.stream.size()) << c.name;
  }
}

TEST(Rtcm3Framer, HowTheStreamIsCutChangesNothing) {
  std::mt19937 random(3);
  std::string stream;
  for (int i = 0; i < 40; ++i) {
    switch (random() % 4) {
      case 0:
        stream += Station();
        break;
      case 1:
        stream += Observations(static_cast<uint32_t>(i) * 1000);
        break;
      case 2:
        stream += WithBadCrc(Observations(7));
        break;
      default:
        // Six preambles in every 30 bytes; those followed by a byte below 4 pass as headers and
        // make the framer collect and rescan.
        for (int n = 0; n < 30; ++n) stream += static_cast<char>(n % 5 == 0 ? 0xD3 : random());
    }
  }
  Fed whole = FeedInPieces(stream, stream.size());
  // These two make sure the stream holds both good and failing frames; without them the
  // comparisons below could pass on an empty result.
  ASSERT_GT(whole.frames.size(), 5u);
  ASSERT_GT(whole.counts.badCrc, 0u);
  // Reads of 1, 2 and 7 bytes split headers and CRCs at many places, while 1000 lets one read span
  // several frames.
  for (size_t piece : {size_t{1}, size_t{2}, size_t{7}, size_t{1000}}) {
    Fed cut = FeedInPieces(stream, piece);
    EXPECT_EQ(cut.frames, whole.frames) << piece;
    EXPECT_EQ(cut.counts.badCrc, whole.counts.badCrc) << piece;
    EXPECT_EQ(cut.counts.skippedBytes, whole.counts.skippedBytes) << piece;
    EXPECT_EQ(cut.pending, whole.pending) << piece;
  }
}

TEST(Rtcm3Framer, HoldsAtMostOneFrameOfBytes) {
  Rtcm3Framer framer;
  std::mt19937 random(11);
  size_t most = 0;
  for (int i = 0; i < 20000; ++i) {
    // Long false headers again and again: each holds bytes until it fails its CRC.
    char c = i % 97 == 0 ? '\xD3' : i % 97 == 1 ? '\x03' : static_cast<char>(random());
    std::string_view one(&c, 1);
    // Next has to run until it returns nothing, for only then is the byte taken in and Pending up
    // to date.
    while (framer.Next(&one)) {
    }
    most = std::max(most, framer.Pending());
  }
  EXPECT_LE(most, kRtcm3MaxFrame);
  // A second byte of 0x03 sets the top two length bits, so these headers claim 768 to 1023 payload
  // bytes.
  EXPECT_GT(most, 1000u);  // the false headers were taken for frames until their end
}

TEST(Rtcm3Framer, StopsAfterEachFrameAndResumesWithTheRest) {
  std::string stream = Station() + "junk" + Observations(5);
  std::string_view input(stream);
  Rtcm3Framer framer;
  auto first = framer.Next(&input);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->MessageNumber(), 1005);
  // The first call must leave everything behind the station frame, from the junk on, unread in
  // input.
  EXPECT_EQ(input.size(), stream.size() - Station().size());
  auto second = framer.Next(&input);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->MessageNumber(), 1004);
  // The second frame ends the stream, so its last byte is also the last of input.
  EXPECT_TRUE(input.empty());
  EXPECT_FALSE(framer.Next(&input));
}

TEST(Rtcm3Framer, ResetForgetsAFrameBegunBeforeALostLink) {
  std::string station = Station();
  Rtcm3Framer framer;
  // Twelve bytes hold the header and part of the payload, so nothing can come out yet.
  EXPECT_TRUE(framer.Feed(station.substr(0, 12)).empty());
  EXPECT_EQ(framer.Pending(), 12u);
  framer.Reset();
  EXPECT_EQ(framer.Pending(), 0u);
  EXPECT_EQ(framer.Counts().skippedBytes, 12u);
  // The rest of the old frame is garbage now; the next whole frame comes through.
  auto frames = framer.Feed(station.substr(12) + station);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].Bytes(), station);
}

}  // namespace
}  // namespace corrections
