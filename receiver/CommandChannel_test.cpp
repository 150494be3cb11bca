// The command channel against a scripted receiver on a pseudo-terminal: how set, query
// and two-stage commands judge what comes back (or does not).
#include "receiver/CommandChannel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "receiver/BoardReceiver.h"
#include "receiver/BoardReceiverTestPeers.h"

namespace receiver {
namespace {

using testing::PtyPeer;
using testing::Reply;
using testing::ScriptedPort;
using testing::WithChecksum;
using Clock = std::chrono::steady_clock;

// The reply delays below are chosen around this limit: 20 or 40 ms falls well inside it,
// kShortWaitMs + 150 (550 ms) well outside.
constexpr uint32_t kShortWaitMs = 400;
constexpr double kShortWait = kShortWaitMs / 1000.0;

// What the receiver answers unless a test says otherwise: its port, its NPT values and
// an ACK for every set command.
std::vector<Reply> Usual(const std::string& line) {
  // Open asks for the port while it searches for the rate, so a script without this answer would
  // fail the tests before their own command is sent.
  if (line == "$PQVRQ,PRT") return {{WithChecksum("$PQVRR,PRT,C,7")}};
  if (line == "$PQVRQ,NPT") return {{WithChecksum("$PQVRR,NPT,1,1")}};
  // The prefix covers every set command; a query not listed here gets no answer and runs into its
  // time-out.
  if (line.starts_with("$PQVRS")) return {{WithChecksum("$PQVRR,ACK")}};
  return {};
}

// Opens a receiver on a pseudo-terminal for each test, with short waits and the usual answers. A
// test then replaces the answer to one line through Answer and judges the public operation that
// sends it.
class Channel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer_.Ready());
    // The script and the waits must be in place before Open, which already sends commands and
    // waits for their replies.
    peer_.SetScript(Usual);
    rx_.SetWaits(CommandWaits::AllReplies(kShortWaitMs));
    ASSERT_EQ(rx_.Open(peer_.SlaveName().c_str()), 1);
    // Drops the lines Open sent, so a test sees only its own.
    peer_.ClearLines();
  }
  void TearDown() override { rx_.Close(); }

  // Answers `line` with `replies` and everything else as usual.
  void Answer(const std::string& line, std::vector<Reply> replies) {
    // Both values are captured by copy because the script runs long after Answer has returned.
    // Each call replaces the whole script, so only the latest special answer holds.
    peer_.SetScript([line, replies](const std::string& got) { return got == line ? replies : Usual(got); });
  }

  // Declared before rx_ and therefore destroyed after it: the peer outlives the receiver that
  // talks to it.
  PtyPeer peer_;
  CBoardReceiver rx_;
};

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Set looks at the acknowledgement once, when the first reply wakes it. A reply of another kind
// therefore fails the command, even with an ACK close behind.
TEST_F(Channel, SetCommandIsJudgedByTheFirstReply) {
  struct Case {
    const char* name;
    std::vector<Reply> replies;
    int result;
  };
  const std::vector<Case> cases = {
      {"ACK", {{WithChecksum("$PQVRR,ACK")}}, 1},
      {"ACK without checksum", {{"$PQVRR,ACK\r\n"}}, 1},
      {"NAK", {{WithChecksum("$PQVRR,NAK")}}, 0},
      {"another reply first", {{WithChecksum("$PQVRR,PEM,5")}, {WithChecksum("$PQVRR,ACK"), 20}}, 0},
      {"no answer", {}, 0},
      {"ACK after the wait", {{WithChecksum("$PQVRR,ACK"), kShortWaitMs + 150}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer("$PQVRS,PEM,12", c.replies);
    EXPECT_EQ(rx_.SetElevationMask(12), c.result);
    // The ACK that comes 20 ms after the other reply has to land here; otherwise it could answer
    // the next case, "no answer", and turn its 0 into 1. The last case needs the time too: its ACK
    // is due at 550 ms, while the wait ends at 400 and this pause at about 600.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(c.replies.empty() ? 0 : 200));  // let late replies land
  }
}

// ... and the receiver counts as silent until a command gets a reply again.
TEST_F(Channel, NoAnswerCostsTheFullWait) {
  Answer("$PQVRS,PEM,12", {});
  const auto start = Clock::now();
  EXPECT_EQ(rx_.SetElevationMask(12), 0);
  EXPECT_GE(SecondsSince(start), kShortWait - 0.005);
  EXPECT_TRUE(rx_.LastCommandUnanswered());
  Answer("$PQVRS,PEM,12", {{WithChecksum("$PQVRR,NAK")}});
  EXPECT_EQ(rx_.SetElevationMask(12), 0);
  EXPECT_FALSE(rx_.LastCommandUnanswered());  // it refused: it answers
}

TEST_F(Channel, QueryNeedsItsOwnReplyWithAGoodChecksum) {
  struct Case {
    const char* name;
    std::vector<Reply> replies;
    int result;
    int degrees;
  };
  std::string bad = WithChecksum("$PQVRR,PEM,15");
  bad[bad.size() - 3] = bad[bad.size() - 3] == '0' ? '1' : '0';
  const std::vector<Case> cases = {
      {"its reply", {{WithChecksum("$PQVRR,PEM,15")}}, 1, 15},
      {"no checksum is not tested", {{"$PQVRR,PEM,16\r\n"}}, 1, 16},
      {"bad checksum", {{bad}}, 0, -1},
      {"a NAK", {{WithChecksum("$PQVRR,NAK")}}, 0, -1},
      {"another reply first", {{WithChecksum("$PQVRR,SBA,ON")}, {WithChecksum("$PQVRR,PEM,15"), 20}}, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer("$PQVRQ,PEM", c.replies);
    int degrees = -1;
    const auto start = Clock::now();
    EXPECT_EQ(rx_.QueryElevationMask(&degrees), c.result);
    EXPECT_EQ(degrees, c.degrees);
    EXPECT_LT(SecondsSince(start), kShortWait);  // a reply arrived: no time-out
    EXPECT_FALSE(rx_.LastCommandUnanswered());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// A reply is not tied to the command that caused it: whatever arrives wakes the command now
// waiting, while the decoded record is stored all the same.
TEST_F(Channel, LateReplyFailsItsQueryAndTheNextButStillUpdatesTheRecord) {
  // Due at 500 ms, 100 ms after this query has given up and while the next one is waiting.
  Answer("$PQVRQ,FIL,CUR", {{WithChecksum("$PQVRR,FIL,CUR,LATE.DAT"), kShortWaitMs + 100}});
  std::wstring name = L"unchanged";
  EXPECT_EQ(rx_.QueryCurrentRawFile(&name), 0);
  EXPECT_EQ(name, L"unchanged");
  // The late reply lands while the next command waits: it wakes it, and that fails.
  Answer("$PQVRQ,PEM", {{WithChecksum("$PQVRR,PEM,5"), kShortWaitMs}});
  // The PEM answer is held back 400 ms so that the late FIL reply, about 100 ms into this wait,
  // comes first. It wakes the query without setting the PEM flag.
  int degrees = -1;
  EXPECT_EQ(rx_.QueryElevationMask(&degrees), 0);
  EXPECT_EQ(degrees, -1);
  // Reads the stored record, which the late reply has filled although both queries failed.
  EXPECT_EQ(rx_.GetCurrentRawFile(&name), 1);
  EXPECT_EQ(name, L"LATE.DAT");
}

// The first wait is for the acknowledgement, the second for the outcome; both last 400 ms here.
// Only an ACK followed by OK gives 1.
TEST_F(Channel, TwoStageCommandNeedsAckThenOk) {
  struct Case {
    const char* name;
    std::vector<Reply> replies;
    int result;
    double atMostSeconds;
  };
  const std::string ack = WithChecksum("$PQVRR,ACK");
  // In the burst case ACK and OK may share one signal, so TwoStage has to look at the status
  // before it waits again; a second wait could run out with the OK already there. The case without
  // an outcome sits through that whole second wait, hence its loose bound of 10 seconds.
  const std::vector<Case> cases = {
      {"ACK then OK", {{ack}, {WithChecksum("$PQVRR,NTR,OK"), 40}}, 1, kShortWait},
      {"ACK and OK in one burst", {{ack + WithChecksum("$PQVRR,NTR,OK")}}, 1, kShortWait},
      {"ACK then FAIL", {{ack}, {WithChecksum("$PQVRR,NTR,FAIL"), 40}}, 0, kShortWait},
      {"NAK ends it at once", {{WithChecksum("$PQVRR,NAK")}}, 0, kShortWait},
      {"ACK and no outcome", {{ack}}, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer("$PQVRS,NTR,MTP,MOUNT1", c.replies);
    const auto start = Clock::now();
    EXPECT_EQ(rx_.ConnectMountPoint(L"MOUNT1"), c.result);
    EXPECT_LT(SecondsSince(start), c.atMostSeconds);
    // Keeps a reply still on its way, such as an outcome 40 ms after the command, out of the next
    // case.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
  }
}

// Covers a receiver that was never opened and one that was closed again. In both, the operations
// return 0 and leave the output argument alone.
TEST(ChannelClosed, CommandsOnAClosedPortFailAndSendNothing) {
  PtyPeer peer(Usual);
  CBoardReceiver rx(nullptr, CommandWaits::AllReplies(kShortWaitMs));
  int degrees = -1;
  EXPECT_EQ(rx.SetElevationMask(12), 0);
  EXPECT_EQ(rx.QueryElevationMask(&degrees), 0);
  EXPECT_EQ(rx.ConnectMountPoint(L"M"), 0);
  EXPECT_EQ(degrees, -1);
  // After a Close, the same.
  ASSERT_EQ(rx.Open(peer.SlaveName().c_str()), 1);
  EXPECT_EQ(rx.Close(), 1);
  // Open has sent lines of its own; without this the empty-list test below would fail on them.
  peer.ClearLines();
  EXPECT_EQ(rx.SetElevationMask(12), 0);
  EXPECT_TRUE(peer.Lines().empty());
}

// Records what the wait observer hears.
struct RecordingObserver : WaitObserver {
  std::vector<std::string> events;
  void OnWaitStarted(std::string_view operation, uint32_t limitMs) override {
    // Each wait adds two entries, a start with its limit and an end, so starts have even indexes
    // as long as waits do not nest.
    events.push_back(std::string(operation) + " waits " + std::to_string(limitMs));
  }
  void OnWaitEnded(std::string_view operation, bool answered) override {
    events.push_back(std::string(operation) + (answered ? " answered" : " timed out"));
  }
};

// A table that takes longer than one wait to arrive is still loaded while its bytes keep
// coming; a table that stops arriving fails after a whole wait without a byte; a table
// still arriving when the time for the whole table is up fails as too long.
TEST(SourceTableQuery, WaitsOnWhileTheTableArrivesUpToTheLimitForTheWholeTable) {
  std::string stations;
  for (int i = 0; i < 40; ++i) stations += "STR;M" + std::to_string(i) + ";Station\r\n";
  const std::string head = "$PQVRR,NTR,TBL\r\nSOURCETABLE 200 OK\r\n";
  std::string many;  // far more than the 32 KB a fixed buffer once held
  for (int i = 0; i < 3000; ++i)
    many += "STR;MOUNT" + std::to_string(i) + ";Station " + std::to_string(i) +
            ";RTCM 3.2;;2;GPS;N;DEU;48;11;1\r\n";
  // Forty stations, one every 100 ms, and no end line: still arriving after 2 s.
  std::vector<Reply> endless = {{head}};
  for (int i = 0; i < 40; ++i)
    endless.push_back(
        {"STR;SLOW" + std::to_string(i) + ";Station\r\n", static_cast<uint32_t>(100 * (i + 1))});
  struct Case {
    const char* name;
    std::vector<Reply> pieces;
    int result;
    int stations;
    int tooLong;
  };
  const Case cases[] = {
      {"trickling over four waits",
       {{head},
        {stations.substr(0, 300), 150},
        {stations.substr(300, 300), 300},
        {stations.substr(600), 450},
        {"ENDSOURCETABLE\r\n", 600}},
       1,
       40,
       0},
      {"stopping half-way", {{head}, {stations.substr(0, 300), 150}}, 0, 0, 0},
      {"three thousand stations at once", {{head + many + "ENDSOURCETABLE\r\n"}}, 1, 3000, 0},
      {"still arriving when the time for the whole table is up", endless, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto port = std::make_unique<ScriptedPort>([&](const std::string& line) -> std::vector<Reply> {
      if (line == "$PQVRS,NTR,LOD")
        return {{WithChecksum("$PQVRR,ACK")}, {WithChecksum("$PQVRR,NTR,OK"), 20}};
      if (line == "$PQVRQ,NTR,TBL") return c.pieces;
      return Usual(line);
    });
    CommandWaits waits = CommandWaits::AllReplies(400);
    waits.ntripMs = 250;
    waits.sourceTableMs = 2000;
    CBoardReceiver rx(std::move(port), waits);
    ASSERT_EQ(rx.Open(L"memory"), 1);
    StationList list;
    EXPECT_EQ(rx.LoadSourceTable(&list), c.result);
    EXPECT_EQ(list.Count(), c.stations);
    EXPECT_EQ(rx.SourceTableWasTooLong(), c.tooLong != 0);
    rx.Close();
  }
}

// A table beyond the bound of the text kept: the stations of its whole lines up to the
// bound, none from the line the bound falls in.
TEST(SourceTableQuery, ATableBeyondTheBoundKeepsOnlyItsWholeLines) {
  std::string table = "$PQVRR,NTR,TBL\r\nSOURCETABLE 200 OK\r\n";
  int lines = 0;
  while (table.size() < kSourceTableLimit + 4096) {
    table += "STR;M" + std::to_string(lines) + ";Station " + std::to_string(lines) + ";RTCM 3.2\r\n";
    ++lines;
  }
  table += "ENDSOURCETABLE\r\n";
  auto port = std::make_unique<ScriptedPort>([&](const std::string& line) -> std::vector<Reply> {
    if (line == "$PQVRS,NTR,LOD") return {{WithChecksum("$PQVRR,ACK")}, {WithChecksum("$PQVRR,NTR,OK"), 20}};
    if (line == "$PQVRQ,NTR,TBL") return {{table}};
    return Usual(line);
  });
  CommandWaits waits = CommandWaits::AllReplies(400);
  waits.ntripMs = 5000;
  CBoardReceiver rx(std::move(port), waits);
  ASSERT_EQ(rx.Open(L"memory"), 1);
  StationList list;
  ASSERT_EQ(rx.LoadSourceTable(&list), 1);
  ASSERT_GT(list.Count(), 0);
  EXPECT_LT(list.Count(), lines);
  for (int i : {0, list.Count() - 1}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list.Get(i)->mountPoint, "M" + std::to_string(i));
    EXPECT_EQ(list.Get(i)->identifier, "Station " + std::to_string(i));
    EXPECT_EQ(list.Get(i)->format, "RTCM 3.2");
  }
  rx.Close();
}

// The three limits differ (1000, 2500 and 400 ms), so the recorded text also shows which one an
// operation used.
TEST(ChannelObserver, ReportsEachWaitWithTheOperationAndItsLimit) {
  const std::string table = "$PQVRR,NTR,TBL\r\nSOURCETABLE 200 OK\r\nSTR;M1;One\r\nENDSOURCETABLE\r\n";
  auto port = std::make_unique<ScriptedPort>([&](const std::string& line) -> std::vector<Reply> {
    if (line == "$PQVRS,NTR,LOD") return {{WithChecksum("$PQVRR,ACK")}, {WithChecksum("$PQVRR,NTR,OK"), 20}};
    if (line == "$PQVRQ,NTR,TBL") return {{table}};
    if (line == "$PQVRS,PEM,1") return {};
    return Usual(line);
  });
  CommandWaits waits = CommandWaits::AllReplies(1000);
  waits.ntripMs = 2500;
  waits.commandMs = 400;
  CBoardReceiver rx(std::move(port), waits);
  RecordingObserver observer;
  rx.SetWaitObserver(&observer);
  ASSERT_EQ(rx.Open(L"memory"), 1);
  // Open's own waits are Open's, including those of the operations it runs; those of
  // a rate being tried are the search's, with the rate.
  ASSERT_GE(observer.events.size(), 5u);
  // Entries 0 and 1 are the port query, 2 and 3 the wait for a sentence. The first rate works, so
  // from entry 4 on the search is over and the name is Open's again.
  EXPECT_EQ(observer.events[0], "RateSearch 57600 waits 400");   // QueryCurrentPort at the first rate
  EXPECT_EQ(observer.events[2], "RateSearch 57600 waits 1000");  // the sentence start
  for (size_t i = 4; i < observer.events.size(); ++i)
    EXPECT_TRUE(observer.events[i].starts_with("Open ")) << observer.events[i];

  observer.events.clear();
  StationList list;
  EXPECT_EQ(rx.LoadSourceTable(&list), 1);
  // The load command waits twice, for its ACK and for its OK, and the table query once. All three
  // waits use ntripMs.
  EXPECT_EQ(observer.events,
            (std::vector<std::string>{"LoadSourceTable waits 2500", "LoadSourceTable answered",
                                      "LoadSourceTable waits 2500", "LoadSourceTable answered",
                                      "LoadSourceTable waits 2500", "LoadSourceTable answered"}));
  observer.events.clear();
  EXPECT_EQ(rx.SetElevationMask(1), 0);
  EXPECT_EQ(observer.events,
            (std::vector<std::string>{"SetElevationMask waits 400", "SetElevationMask timed out"}));
  observer.events.clear();
  EXPECT_EQ(rx.EnableA2DOutput(), 1);  // runs SetNmeaMessage inside, under its own name
  // An inner operation finds a name already set and leaves it, so SetNmeaMessage does not appear.
  EXPECT_EQ(observer.events,
            (std::vector<std::string>{"EnableA2DOutput waits 400", "EnableA2DOutput answered"}));
  // The observer is declared after rx and so destroyed before it; detaching keeps rx from holding
  // a dangling pointer.
  rx.SetWaitObserver(nullptr);
  rx.Close();
}

// Masking applies to the log alone: the bytes written to the port and the values handed to the
// caller stay complete.
TEST(ChannelLineLog, LogsBothDirectionsWithSecretsMasked) {
  auto port = std::make_unique<ScriptedPort>([](const std::string& line) -> std::vector<Reply> {
    if (line == "$PQVRQ,DIP")
      return {{WithChecksum("$PQVRR,DIP,RIP,10.0.0.9,PRT,2101,LGN,operator,PWD,hunter2")}};
    return Usual(line);
  });
  // The receiver takes over the port below; this plain pointer stays usable only while rx holds
  // it.
  ScriptedPort* raw = port.get();
  CBoardReceiver rx(std::move(port), CommandWaits::AllReplies(1000));
  std::mutex mutex;
  std::vector<std::string> logged;
  LineLog log([&](LineDirection direction, std::string_view line) {
    // Commands are issued on one thread and replies read on another, so the list needs a lock.
    std::lock_guard<std::mutex> guard(mutex);
    logged.push_back((direction == LineDirection::Sent ? "> " : "< ") + std::string(line));
  });
  rx.SetLineLog(&log);
  ASSERT_EQ(rx.Open(L"memory"), 1);
  EXPECT_EQ(rx.SetNtripParameters(L"caster", 2101, L"operator", L"s3cret", 0), 1);
  std::wstring address, login, password;
  int port2 = 0;
  EXPECT_EQ(rx.QueryDirectIp2(&address, &port2, &login, &password), 1);
  EXPECT_EQ(password, L"hunter2");  // the caller gets the value; only the log is masked
  rx.Close();
  rx.SetLineLog(nullptr);

  std::lock_guard<std::mutex> guard(mutex);
  std::string all;
  for (const std::string& line : logged) all += line + "\n";
  EXPECT_NE(all.find("> $PQVRQ,PRT\n"), std::string::npos) << all;
  // Stops at the "*" so that the test does not depend on the checksum digits.
  EXPECT_NE(all.find("< $PQVRR,PRT,C,7*"), std::string::npos) << all;
  EXPECT_NE(all.find("> $PQVRS,NTR,PAR,ADD,caster,PRT,2101,LGN,***,PWD,***,TYP,0\n"), std::string::npos)
      << all;
  EXPECT_NE(all.find("< $PQVRR,DIP,RIP,10.0.0.9,PRT,2101,LGN,***,PWD,***"), std::string::npos) << all;
  // Searches the whole log, sent and received lines together, so one unmasked field in either
  // direction fails the test.
  for (const char* secret : {"s3cret", "hunter2", "operator"}) EXPECT_EQ(all.find(secret), std::string::npos);
  EXPECT_NE(raw->Written().find("LGN,operator,PWD,s3cret"), std::string::npos);  // the line itself is intact
}

// The call returns what is known so far and asks the board only once recordingPollMs has passed,
// so a page may call it often without flooding the line.
TEST(ChannelRecording, HasRecordingStoppedAsksAtMostOncePerInterval) {
  // The answer the script gives: "Y" while the board records, "S" once it has stopped. The test
  // changes it between queries.
  std::atomic<char> recording{'Y'};
  auto port = std::make_unique<ScriptedPort>([&](const std::string& line) -> std::vector<Reply> {
    if (line == "$PQVRQ,REC") return {{WithChecksum(std::string("$PQVRR,REC,") + recording.load())}};
    return Usual(line);
  });
  ScriptedPort* raw = port.get();
  CommandWaits waits = CommandWaits::AllReplies(1000);
  waits.recordingPollMs = 200;
  CBoardReceiver rx(std::move(port), waits);
  ASSERT_EQ(rx.Open(L"memory"), 1);
  ASSERT_EQ(rx.SetRawRecording(true), 1);
  // Throws away what Open and SetRawRecording wrote; later checks then see only new queries.
  raw->TakeWritten();
  EXPECT_EQ(rx.HasRecordingStopped(), 0);  // just asked by SetRawRecording: no new query yet
  EXPECT_EQ(raw->TakeWritten(), "");
  // Longer than the 200 ms interval, so the next call is free to ask.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  recording = 'S';
  rx.HasRecordingStopped();  // the interval has passed: asks; the answer comes soon after
  EXPECT_EQ(raw->TakeWritten(), "$PQVRQ,REC\r\n");
  bool stopped = false;
  // The answer reaches the flag through the reader, so the flag is polled for up to about a second
  // (200 times 5 ms) instead of being expected at once.
  for (int i = 0; i < 200 && !stopped; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stopped = rx.HasRecordingStopped() == 1;
  }
  EXPECT_TRUE(stopped);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_EQ(rx.HasRecordingStopped(), 1);  // stays raised, and no more questions
  EXPECT_EQ(raw->TakeWritten(), "");
  // The interval has passed again, so the next call may ask; the board records once more, so
  // whichever answer the reader sees first, the cleared flag stays down.
  recording = 'Y';
  EXPECT_EQ(rx.ClearRecordingStopped(), 1);
  // Down again, although the flag had stayed raised until it was cleared.
  EXPECT_EQ(rx.HasRecordingStopped(), 0);
  rx.Close();
}

// After the ACK, WaitRestart takes a version banner at any time, but a sentence only from 250 ms
// on, since earlier ones may have been sent before the reset.
TEST(ChannelRestart, ResetReturnsOnceTheBoardIsBack) {
  const std::string banner =
      "RECEIVER VERSION: QV 4100 R2\r\nGNSS fw: 3.71.120\r\nSYS fw: 1.12.4\r\nBOARD SN: 7\r\n";
  const std::string gga = WithChecksum("$GPGGA,120000.00,,,,,0,00,,,M,,M,,");
  struct Case {
    const char* name;
    std::vector<Reply> afterAck;
    bool back;
  };
  // A sentence at 400 ms proves the board is back; the one at 10 ms is ignored, and with nothing
  // after it the wait runs its full 800 ms.
  const std::vector<Case> cases = {
      {"its banner", {{banner, 300}}, true},
      {"its first sentence", {{gga, 400}}, true},
      {"only output already on its way", {{gga, 10}}, false},
      {"silence", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto port = std::make_unique<ScriptedPort>([&](const std::string& line) -> std::vector<Reply> {
      if (line != "$PQVRS,INI,1") return Usual(line);
      std::vector<Reply> replies = {{WithChecksum("$PQVRR,ACK")}};
      // The ACK stays first in the list because the reset command is judged by its first reply.
      replies.insert(replies.end(), c.afterAck.begin(), c.afterAck.end());
      return replies;
    });
    CBoardReceiver rx(std::move(port), CommandWaits::AllReplies(800));
    ASSERT_EQ(rx.Open(L"memory"), 1);
    // Attached after Open, so only the waits of the reset are recorded.
    RecordingObserver observer;
    rx.SetWaitObserver(&observer);
    EXPECT_EQ(rx.InitializeReceiver(1), 1);  // the acknowledgement decides the result
    // The first pair is the wait for the ACK, the second the wait for the restart. Only the last
    // entry depends on the case.
    EXPECT_EQ(observer.events, (std::vector<std::string>{
                                   "InitializeReceiver waits 800", "InitializeReceiver answered",
                                   "InitializeReceiver waits 800",
                                   c.back ? "InitializeReceiver answered" : "InitializeReceiver timed out"}));
    rx.SetWaitObserver(nullptr);
    rx.Close();
  }
}

}  // namespace
}  // namespace receiver
