/*
 * Plays fixed text through a port and checks how ReadSentence cuts the bytes into sentences. The
 * table-driven and size cases use FrameAll, which gives the type and text of each framed sentence;
 * the event, stop and failure cases drive a ReceiverState directly. Many inputs end in kGll as a
 * probe: if it comes back whole, the reader has recovered from what stood before it. The last test
 * opens a pseudo-terminal, because it needs a line that stays open and sends nothing.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include "receiver/ReceiverState.h"
#include "receiver/ReceiverTestSupport.h"

namespace receiver {
namespace {

using fixtures::FrameAll;
using fixtures::Framed;

const std::string kGga =
    "$GPGGA,213121.000,4404.1295864,N,12118.8685453,W,2,07,1.2,1102.537,M,-20.300,M,,0000*5F\r\n";
const std::string kGll = "$GPGLL,4404.1295864,N,12118.8685453,W,213121.000,A,D*47\r\n";
// Four lines, because the banner has no "$" header and the reader closes it by counting to the
// fourth LF.
const std::string kBanner = "RECEIVER VERSION: QV 2.10\r\nGNSS fw: 4.20\r\nSYS fw: 1.07\r\nBUILD 7\r\n";
const std::string kTable =
    "$PQVRR,NTR,TBL\r\nSOURCETABLE 200 OK\r\nSTR;MP1;Here;RTCM "
    "3;;2;GPS;Net;DEU;48.10;11.50;1;0;x;none;B;N;9600\r\n"
    "ENDSOURCETABLE\r\n";

// One $ stands in mid-line and one just before a CR LF. Neither opens a line, so both must stay
// table text.
const std::string kTableWithDollar =
    "$PQVRR,NTR,TBL\r\nSOURCETABLE 200 OK\r\nSTR;MP1;Fee $5 a month;RTCM 3\r\nSTR;MP2;x$\r\n"
    "ENDSOURCETABLE\r\n";

// A table reply of `stations` STR lines (about 90 bytes each), with its end line.
std::string LongTable(int stations) {
  std::string table = "$PQVRR,NTR,TBL\r\nSOURCETABLE 200 OK\r\n";
  // The station number makes each line different, so a lost, repeated or swapped block shows up
  // when the whole text is compared.
  for (int i = 0; i < stations; ++i)
    table += "STR;MP" + std::to_string(i) + ";Station " + std::to_string(i) +
             ";RTCM 3.2;1004(1),1005(5);2;GPS+GLO;NET;DEU;48.10;11.50;1;0;sNTRIP;none;B;N;9600;\r\n";
  return table + "ENDSOURCETABLE\r\n";
}

// Each case compares the complete list of framed sentences, so an extra or missing one fails as
// well as a wrong type or text. Framing needs no checksum: replies such as "$PQVRR,GNS,CFG,3" are
// expected back without one.
TEST(SentenceReader, FramesEachKindOfText) {
  // With "$GPGGA," and CR LF this makes 40009 bytes, more than the 32768-byte sentence buffer can
  // hold.
  const std::string longBody(40000, 'A');
  struct Case {
    const char* name;
    std::string input;
    std::vector<Framed> expected;
  };
  // Two cases traced: "$PQVRR,ANP,XYZ,1" is looked up as "$PQVRR,ANP", which the entry
  // "$PQVRR,ANP,OWN" begins with, so XYZ plays no part. In "$GPGGA,2131" followed by kGll, the
  // second $ discards the unfinished GGA and only the GLL is returned.
  const Case cases[] = {
      {"GGA of the GP talker keeps its CR LF", kGga, {{kSentenceGga, kGga}}},
      {"GGA of the GN talker is unrecognised",
       "$GNGGA,1*00\r\n",
       {{kSentenceUnrecognised, "$GNGGA,1*00\r\n"}}},
      {"only ten characters of a reply are compared",
       "$PQVRR,ANP,XYZ,1\r\n",
       {{kSentenceAnpOwn, "$PQVRR,ANP,XYZ,1\r\n"}}},
      {"two-word headers",
       "$PQVRR,GNS,CFG,3\r\n$PQVRR,FIL,CUR,a.dat\r\n",
       {{kSentenceGnsCfg, "$PQVRR,GNS,CFG,3\r\n"}, {kSentenceFilCur, "$PQVRR,FIL,CUR,a.dat\r\n"}}},
      {"an unknown reply is returned with type 42",
       "$PQVRR,XYZ,1\r\n",
       {{kSentenceUnrecognised, "$PQVRR,XYZ,1\r\n"}}},
      {"noise between sentences is dropped",
       "\x01junk\r\n" + kGga + "zz" + kGll,
       {{kSentenceGga, kGga}, {kSentenceGll, kGll}}},
      {"a byte other than LF after CR drops the sentence", "$GPGGA,1\rX" + kGll, {{kSentenceGll, kGll}}},
      {"a $ inside a sentence starts a new one", "$GPGGA,2131" + kGll, {{kSentenceGll, kGll}}},
      {"$ followed by another letter is dropped", "$X,1\r\n" + kGll, {{kSentenceGll, kGll}}},
      {"the version banner ends after its fourth LF",
       kBanner + kGll,
       {{kSentenceBanner, kBanner}, {kSentenceGll, kGll}}},
      {"a text beginning RECEIVE and something else is dropped",
       "RECEIVE SOMETHING ELSE\r\n" + kGll,
       {{kSentenceGll, kGll}}},
      {"a $ inside the banner starts a sentence", "RECEIVER VERSION: 1\r\n" + kGll, {{kSentenceGll, kGll}}},
      {"a source table is one text up to the LF after its end line",
       kTable + kGll,
       {{kSentenceNtr, kTable}, {kSentenceGll, kGll}}},
      {"a source table without its end line comes after a second of silence",
       "$PQVRR,NTR,TBL\r\nSOURCETABLE 200 OK\r\nSTR;A;B\r\n",
       {{kSentenceNtr, "$PQVRR,NTR,TBL\r\nSOURCETABLE 200 OK\r\nSTR;A;B\r\n"}}},
      {"a $ inside a table line is table text",
       kTableWithDollar + kGll,
       {{kSentenceNtr, kTableWithDollar}, {kSentenceGll, kGll}}},
      {"a table line that begins with $ is the next sentence, ending a table without its end line",
       "$PQVRR,NTR,TBL\r\nSOURCETABLE 200 OK\r\nSTR;A;B\r\n" + kGll,
       {{kSentenceNtr, "$PQVRR,NTR,TBL\r\nSOURCETABLE 200 OK\r\nSTR;A;B\r\n"}, {kSentenceGll, kGll}}},
      {"a table far longer than a sentence arrives whole",
       LongTable(2000) + kGll,
       {{kSentenceNtr, LongTable(2000)}, {kSentenceGll, kGll}}},
      {"another NTR reply ends at its own CR LF", "$PQVRR,NTR,OK\r\n", {{kSentenceNtr, "$PQVRR,NTR,OK\r\n"}}},
      {"text longer than the buffer is dropped",
       "$GPGGA," + longBody + "\r\n" + kGll,
       {{kSentenceGll, kGll}}},
      {"a partial sentence at the end is not returned", kGll + "$GPGGA,2131", {{kSentenceGll, kGll}}},
  };
  for (const Case& c : cases) EXPECT_EQ(FrameAll(c.input), c.expected) << c.name;
}

// "$GPGGA," takes 7 bytes and CR LF 2, hence the 9 taken off the body. The second sentence has one
// more A: its 32768 bytes leave no room for the zero byte, so it is dropped whole, not cut, and
// kGll follows it directly.
TEST(SentenceReader, TheLongestTextThatFitsIsKeptWithItsTerminator) {
  // 32767 bytes of text and the zero byte fill the buffer exactly.
  const std::string body(kSentenceBufferSize - 1 - 9, 'A');
  const std::string sentence = "$GPGGA," + body + "\r\n";
  ASSERT_EQ(sentence.size(), kSentenceBufferSize - 1);
  const auto framed = FrameAll(sentence + "$GPGGA," + body + "A\r\n" + kGll);
  ASSERT_EQ(framed.size(), 2u);
  EXPECT_EQ(framed[0].text, sentence);
  EXPECT_EQ(framed[1].text, kGll);
}

// Past the bound the table keeps its first whole lines; the rest, end line included, is
// read past, and the sentence after it is framed as usual.
TEST(SentenceReader, ATableBeyondTheBoundKeepsItsWholeLinesUpToTheBound) {
  std::string input = "$PQVRR,NTR,TBL\r\nSOURCETABLE 200 OK\r\n";
  const std::string line = "STR;MP;" + std::string(200, 'x') + "\r\n";
  while (input.size() < kSourceTableLimit + 5 * line.size()) input += line;
  // The end line is added only here, not to input, so the prefix comparison below also shows that
  // no end line was joined on after the cut.
  const auto framed = FrameAll(input + "ENDSOURCETABLE\r\n" + kGll);
  ASSERT_EQ(framed.size(), 2u);
  EXPECT_EQ(framed[0].type, kSentenceNtr);
  EXPECT_LE(framed[0].text.size(), kSourceTableLimit);
  // A line is 7 + 200 + 2 = 209 bytes. If 209 or more bytes were still free, another whole line
  // would have fitted.
  EXPECT_GT(framed[0].text.size(), kSourceTableLimit - line.size());
  EXPECT_EQ(framed[0].text, input.substr(0, framed[0].text.size()));
  EXPECT_TRUE(framed[0].text.ends_with("x\r\n"));
  EXPECT_EQ(framed[1].text, kGll);
}

// The start event belongs to the beginning of a sentence, not to its completion: it must be set
// even though the input ends before CR LF and ReadSentence returns 0.
TEST(SentenceReader, SignalsSentenceStartAtTheTalkerLetter) {
  ReplayPort port("noise\r\n$GPGGA,1");
  ReceiverState state(&port);
  state.CreateEvents();
  auto buffer = std::make_unique<SentenceBuffer>();
  int32_t type = kSentenceUnrecognised;
  EXPECT_EQ(state.ReadSentence(&type, *buffer), 0);  // input ends inside the sentence
  // A wait of 0 only polls, which is enough because the read has already finished on this thread.
  EXPECT_TRUE(state.WaitSentenceStart(0));

  // The counterpart: without a $ and talker letter the event must stay unset, although bytes were
  // read.
  ReplayPort silent("noise without a sentence\r\n");
  ReceiverState quiet(&silent);
  quiet.CreateEvents();
  EXPECT_EQ(quiet.ReadSentence(&type, *buffer), 0);
  EXPECT_FALSE(quiet.WaitSentenceStart(0));
}

TEST(SentenceReader, ReturnsZeroWhenStopIsRequestedOrTheReadFails) {
  // The port holds a complete sentence, so a result of 0 can only come from the stop request and
  // not from a lack of input.
  ReplayPort port(kGga);
  ReceiverState state(&port);
  auto buffer = std::make_unique<SentenceBuffer>();
  int32_t type = kSentenceUnrecognised;
  state.RequestStop();
  EXPECT_EQ(state.ReadSentence(&type, *buffer), 0);  // stop set on entry

  ReplayPort closed(kGga);
  closed.Close();  // every read fails
  ReceiverState failing(&closed);
  EXPECT_EQ(failing.ReadSentence(&type, *buffer), 0);
}

// A real serial line (a pseudo-terminal) that stays silent: a stop request ends the
// read within about the one-second byte time-out.
TEST(SentenceReader, StopEndsAReadOnASilentLine) {
  int master = -1, slave = -1;
  char name[256];
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  SerialPort port;
  // Widening the name char by char is enough for a device path in plain ASCII.
  port.Open(std::wstring(name, name + strlen(name)));
  ASSERT_TRUE(port.IsOpen());
  ReceiverState state(&port);
  auto buffer = std::make_unique<SentenceBuffer>();
  int32_t type = kSentenceUnrecognised;
  // The read blocks, so it runs on its own thread. It uses state, type and buffer by reference;
  // they must outlive it, which the get() below ensures.
  auto reading = std::async(std::launch::async, [&] { return state.ReadSentence(&type, *buffer); });
  // Gives the reader time to be waiting for a byte. A stop set earlier would only exercise the
  // check on entry, which the test above covers.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  state.RequestStop();
  // Five seconds leave a wide margin over the one-second byte time-out on a busy machine.
  ASSERT_EQ(reading.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(reading.get(), 0);
  // Closed only after get(), when no thread is reading the port any more. The master end stays
  // open until last, so the line was silent rather than hung up.
  port.Close();
  close(slave);
  close(master);
}

}  // namespace
}  // namespace receiver
