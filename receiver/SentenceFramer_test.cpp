/*
 * Feeds byte strings to a SentenceFramer through one helper and compares the texts that come out,
 * and in places the drop counters, with hand-built input. One case takes its expected texts from
 * FrameAll instead, so the framer is held to a second source. A framer carries a partial text from
 * one call to the next, which is why the tests for split streams and quiet lines reuse a single
 * instance.
 */
#include "receiver/SentenceFramer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "receiver/ReceiverTestSupport.h"

namespace receiver {
namespace {

using fixtures::FrameAll;
using fixtures::WithChecksum;

// Copies each text as soon as it completes, because Text() is a view into the framer's buffer that
// holds only until the next Feed. A partial text left at the end stays in the framer for the next
// call.
std::vector<std::string> FeedAll(SentenceFramer& framer, std::string_view bytes) {
  std::vector<std::string> texts;
  for (char c : bytes)
    if (framer.Feed(c)) texts.emplace_back(framer.Text());
  return texts;
}

// Yields five texts: the GGA, the source table, the four-line banner, the ACK and the GSA. The
// "$5" inside a table line must not end the table, since only a "$" at the start of a line does.
const std::string kBoardStream =
    "noise" + WithChecksum("$GPGGA,213121.000,4404.1295,N,12118.8685,W,2,07,1.2,1102.5,M,-20.3,M,,0000") +
    "$PQVRR,NTR,TBL\r\nSOURCETABLE 200 OK\r\nSTR;MP1;Fee $5;RTCM 3\r\nENDSOURCETABLE\r\n" +
    "RECEIVER VERSION: QV 2.10\r\nGNSS fw: 4.20\r\nSYS fw: 1.07\r\nBUILD 7\r\n" + "$GPGSV,1,1,0" +
    WithChecksum("$PQVRR,ACK") + "$GPGGA,1\rX" + WithChecksum("$GNGSA,A,3,01,02,,,,,,,,,,,1.0,1.0,1.0");

// The framer keeps its state between bytes: the texts do not depend on how the line
// cuts the stream, and they are the ones the reader thread frames.
TEST(SentenceFramer, TextsDoNotDependOnHowTheStreamArrives) {
  std::vector<std::string> expected;
  for (const auto& framed : FrameAll(kBoardStream)) expected.push_back(framed.text);
  // Stops here if the reference framing changes, so that two equally wrong or empty lists cannot
  // pass as a match.
  ASSERT_EQ(expected.size(), 5u);
  for (size_t cut : {size_t{1}, size_t{7}, size_t{64}, kBoardStream.size()}) {
    SentenceFramer framer;
    std::vector<std::string> texts;
    for (size_t at = 0; at < kBoardStream.size(); at += cut) {
      const auto part = FeedAll(framer, std::string_view(kBoardStream).substr(at, cut));
      texts.insert(texts.end(), part.begin(), part.end());
    }
    EXPECT_EQ(texts, expected) << "pieces of " << cut;
    EXPECT_EQ(framer.Counts().texts, 5u);
    EXPECT_EQ(framer.Counts().broken, 2u);  // the GSV cut by "$", the GGA whose CR had no LF
  }
}

TEST(SentenceFramer, ANmeaLineThatNeverEndsIsDroppedAtItsBoundAndCounted) {
  SentenceFramer framer(NmeaFramerSettings());
  const std::string gga =
      WithChecksum("$GNGGA,120000.00,4807.038,N,01131.000,E,4,12,0.8,545.4,M,46.9,M,1.2,0031");
  // Runs well past the 4 KiB bound; after the drop, the remaining "x" bytes start no text, so
  // overLong rises once, not twice.
  const std::string longLine = "$GPTXT," + std::string(8000, 'x');
  const auto texts = FeedAll(framer, longLine + "\r\n" + gga);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], gga);
  EXPECT_EQ(framer.Counts().overLong, 1u);
}

// A receiver that switches to a binary protocol and back: binary frames (holding "$"
// and CR LF in their payloads) are dropped, the NMEA lines between them are read.
TEST(SentenceFramer, NmeaLinesBetweenBinaryFramesAreStillRead) {
  const std::string rmc = WithChecksum("$GNRMC,120000.00,A,4807.038,N,01131.000,E,0.0,0.0,030127,,,R,V");
  const std::string gsv = WithChecksum("$GLGSV,1,1,01,65,10,100,30,1");
  // The explicit lengths, 12 here and 13 below, keep the zero byte inside each literal, where a
  // plain C string would end.
  const std::string ubx = std::string("\xB5\x62\x01\x07\x04\x00$G\r\n\x9A\x01", 12);
  const std::string sirf = std::string("\xA0\xA2\x00\x05$GPGG\x01\x80\xB0\xB3", 13);
  SentenceFramer framer(NmeaFramerSettings());
  const auto texts = FeedAll(framer, ubx + rmc + sirf + gsv + sirf + std::string(1, '\0') + rmc);
  EXPECT_EQ(texts, (std::vector<std::string>{rmc, gsv, rmc}));
  EXPECT_GE(framer.Counts().broken, 3u);
  EXPECT_GT(framer.Counts().noiseBytes, 0u);
}

TEST(SentenceFramer, EveryTalkerStartsASentenceOnlyWhenAllowed) {
  const std::string bd = WithChecksum("$BDGSV,1,1,01,201,40,120,38");
  const std::string ga = WithChecksum("$GAGSV,1,1,01,05,40,120,38,7");
  SentenceFramer nmea(NmeaFramerSettings());
  EXPECT_EQ(FeedAll(nmea, bd + ga), (std::vector<std::string>{bd, ga}));
  SentenceFramer board;
  // The board's settings still take "$GA" because only the letter after "$" is tested, while "$B"
  // starts nothing.
  EXPECT_EQ(FeedAll(board, bd + ga), (std::vector<std::string>{ga}));
}

TEST(SentenceFramer, AQuietLineDeliversAnUnendedSourceTableAndNothingElse) {
  SentenceFramer framer;
  EXPECT_EQ(FeedAll(framer, "$GPGGA,1"), std::vector<std::string>{});
  EXPECT_FALSE(framer.OnQuiet());
  framer.Reset();
  const std::string table = "$PQVRR,NTR,TBL\r\nSOURCETABLE 200 OK\r\nSTR;MP1\r\n";
  EXPECT_EQ(FeedAll(framer, table), std::vector<std::string>{});
  ASSERT_TRUE(framer.OnQuiet());
  EXPECT_EQ(framer.Text(), table);
  EXPECT_EQ(framer.Type(), kSentenceNtr);
}

}  // namespace
}  // namespace receiver
