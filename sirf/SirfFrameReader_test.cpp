/*
 * Feeds byte streams to a FrameReader one byte at a time and checks what comes out: frame types,
 * frame bytes, protocol detections and drops. Feed turns the steps returned by Push into a Seen
 * record, which the tests compare with what the stream should yield. Binary input comes from
 * BuildFrame, in places with one byte altered afterwards, or is spelled out in bytes; NMEA input
 * is plain text. The last test needs no reader and checks the NMEA checksum function alone.
 */
#include "sirf/SirfFrameReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sirf/SirfFrame.h"

namespace sirf {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct Seen {
  std::vector<FrameType> types;
  std::vector<Bytes> frames;
  int detections = 0;
};

// The reader is passed in and keeps its state, so a second call continues where the first stream
// ended. Type() and Frame() are read right at the FrameComplete step, and the bytes are copied so
// that the result does not depend on later pushes.
Seen Feed(FrameReader& reader, const Bytes& bytes) {
  Seen seen;
  for (uint8_t b : bytes) {
    auto step = reader.Push(b);
    if (step == FrameReader::Step::ProtocolDetected) ++seen.detections;
    if (step == FrameReader::Step::FrameComplete) {
      seen.types.push_back(reader.Type());
      seen.frames.emplace_back(reader.Frame().begin(), reader.Frame().end());
    }
  }
  return seen;
}

// Ten bytes: A0 A2, length 00 02, payload 0B 80, checksum 00 8B (11 + 128 = 139), B0 B3. The cases
// below that alter index 7 or 9 rely on this layout.
const Bytes kAck = BuildFrame(Bytes{11, 128});
const Bytes kGeodetic = BuildFrame([] {
  Bytes p(91, 0);
  p[0] = 41;
  return p;
}());

// Takes the frame by value, so the shared constants stay intact; the index must lie inside the
// frame.
Bytes WithByte(Bytes frame, size_t at, uint8_t value) {
  frame[at] = value;
  return frame;
}

struct StreamCase {
  const char* name;
  Bytes input;
  std::vector<FrameType> types;
};

TEST(SirfFrameReader, FramesAndTheirTypes) {
  // The damaged streams show how the reader finds its footing again. A length of 0x5001 has to be
  // refused at once, since waiting for 20481 payload bytes would swallow the acknowledgement
  // behind it. In A0 A0 A2 the second A0 must count as a new start, and a "$" inside a sentence
  // discards what was collected so far. "$PSRF,OTHER" is cut to ten characters, matches no header
  // and becomes kFrameOther.
  const StreamCase cases[] = {
      {"binary acknowledgement", kAck, {kFrameAck}},
      {"binary negative acknowledgement", BuildFrame(Bytes{12, 128}), {kFrameNak}},
      {"message 41", kGeodetic, {kFrameGeodeticNavigation}},
      {"message 4", BuildFrame(Bytes{4, 0, 0, 0, 0, 0, 0, 0}), {kFrameMeasuredTracker}},
      {"message 19", BuildFrame(Bytes(65, 19)), {kFrameNavigationParameters}},
      {"message 18 ok", BuildFrame(Bytes{18, 1}), {kFrameOkToSend}},
      {"message 18 not ok", BuildFrame(Bytes{18, 0}), {kFrameNotOkToSend}},
      {"message 7, 28, 15, 6",
       Join({BuildFrame(Bytes{7}), BuildFrame(Bytes{28}), BuildFrame(Bytes{15}), BuildFrame(Bytes{6, 'v'})}),
       {kFrameClockStatus, kFrameNavigationLibrary, kFrameEphemeris, kFrameSoftwareVersion}},
      {"unknown message", BuildFrame(Bytes{2, 1, 2}), {kFrameOther}},
      {"bad checksum dropped", WithByte(kAck, 7, 0x8C), {}},
      {"wrong end bytes dropped", WithByte(kAck, 9, 0xB4), {}},
      {"empty payload dropped", Bytes{0xA0, 0xA2, 0, 0, 0, 0, 0xB0, 0xB3}, {}},
      {"length past the buffer dropped, next frame read",
       Join({{0xA0, 0xA2, 0x50, 0x01}, kAck}),
       {kFrameAck}},
      {"noise before a frame", Join({{0x00, 0xFF, 0xA0, 0x13, 0xB0}, kAck}), {kFrameAck}},
      {"start byte repeated", Join({{0xA0}, kAck}), {kFrameAck}},
      {"NMEA headers",
       Text("$GPGGA,1*00\r\n$GPGLL,1\r\n$GPGSA,1\r\n$GPGSV,1\r\n$GPGST,1\r\n$GPVTG,1\r\n"),
       {kFrameGga, kFrameGll, kFrameGsa, kFrameGsv, kFrameGst, kFrameVtg}},
      {"QVR answers",
       Text("$PQVRR,ACK\r\n$PQVRR,NAK,X\r\n$PSRF,OTHER\r\n"),
       {kFrameAck, kFrameNak, kFrameOther}},
      {"other talker", Text("$GNGGA,1\r\n"), {kFrameOther}},
      {"$ restarts a sentence", Text("$GPG$GPGGA,2\r\n"), {kFrameGga}},
      {"$ in the body restarts", Text("$GPGSV,1,2$GPVTG,3\r\n"), {kFrameVtg}},
      {"a frame interrupts a sentence", Join({Text("$GPGSV,1,2,"), kAck}), {kFrameAck}},
      {"no LF after CR dropped", Text("$GPGGA,1\rX$GPVTG\r\n"), {kFrameVtg}},
      {"neither P nor G after $", Text("$XGPGGA\r\n"), {}},
      {"sentence then frame", Join({Text("$GPGGA,1\r\n"), kAck}), {kFrameGga, kFrameAck}},
  };
  for (const auto& c : cases) {
    // A new reader for each case, so that an unfinished frame cannot leak into the next one.
    FrameReader reader;
    EXPECT_EQ(Feed(reader, c.input).types, c.types) << c.name;
  }
}

// Frames keep their start and end bytes, CR LF included. The sentence claims checksum 00 while the
// XOR of "GPGGA,1" is 4B, so the reader delivers sentences without judging their checksum.
TEST(SirfFrameReader, CompleteFramesAreKeptWhole) {
  FrameReader reader;
  Seen seen = Feed(reader, Join({Text("$GPGGA,1*00\r\n"), kGeodetic}));
  ASSERT_EQ(seen.frames.size(), 2u);
  EXPECT_EQ(seen.frames[0], Text("$GPGGA,1*00\r\n"));
  EXPECT_EQ(seen.frames[1], kGeodetic);
}

// A lone "$" already reports Nmea but counts no detection; the second byte decides. "G" or "P"
// confirms it, while "X" takes the protocol back to None.
TEST(SirfFrameReader, DetectedProtocolFollowsStartBytes) {
  struct Case {
    Bytes input;
    Protocol protocol;
    int detections;
  } cases[] = {
      {Text("$G"), Protocol::Nmea, 1},         {Text("$P"), Protocol::Nmea, 1},
      {Text("$"), Protocol::Nmea, 0},          {Text("$X"), Protocol::None, 0},
      {{0xA0, 0xA2}, Protocol::SirfBinary, 1}, {{0xA0, 0x00}, Protocol::None, 0},
      {{0x12, 0x34}, Protocol::None, 0},
  };
  for (const auto& c : cases) {
    FrameReader reader;
    Seen seen = Feed(reader, c.input);
    EXPECT_EQ(reader.DetectedProtocol(), c.protocol);
    EXPECT_EQ(seen.detections, c.detections);
  }
}

TEST(SirfFrameReader, OverlongSentenceIsDroppedAndReadingGoesOn) {
  // The first sentence is 7 + 100 + 2 = 109 bytes, well over 64. Its remaining digits and CR LF
  // must not count as a second drop.
  FrameReader reader(64);
  Bytes input = Text("$GPGGA," + std::string(100, '1') + "\r\n$GPVTG,1\r\n");
  Seen seen = Feed(reader, input);
  EXPECT_EQ(seen.types, (std::vector<FrameType>{kFrameVtg}));
  EXPECT_EQ(reader.DroppedFrames(), 1u);
}

TEST(SirfFrameReader, FrameFillingTheBufferExactlyIsRead) {
  // With the overhead added, the frame is exactly kFrameBufferSize long.
  Bytes payload(kFrameBufferSize - kFrameOverhead, 0x55);
  payload[0] = 6;
  FrameReader reader;
  EXPECT_EQ(Feed(reader, BuildFrame(payload)).types, (std::vector<FrameType>{kFrameSoftwareVersion}));
  // One byte more no longer fits, so the same reader must now deliver nothing.
  payload.push_back(0);
  EXPECT_TRUE(Feed(reader, BuildFrame(payload)).types.empty());
}

// Hex digits count in either case ("0c"), a value off by one fails, and so does a sentence with no
// "*" or with no digits after it.
TEST(SirfFrameReader, NmeaChecksum) {
  EXPECT_TRUE(NmeaSentenceChecksumOk(Text("$PSRF100,0,57600,8,1,0*37\r\n")));
  EXPECT_TRUE(NmeaSentenceChecksumOk(Text("$PSRF100,0,9600,8,1,0*0c\r\n")));
  EXPECT_FALSE(NmeaSentenceChecksumOk(Text("$PSRF100,0,9600,8,1,0*0D\r\n")));
  EXPECT_FALSE(NmeaSentenceChecksumOk(Text("$GPGGA,1\r\n")));
  EXPECT_FALSE(NmeaSentenceChecksumOk(Text("$*\r\n")));
}

}  // namespace
}  // namespace sirf
