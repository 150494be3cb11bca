// CBoardReceiver's lifecycle against a scripted receiver: construction defaults, Open's
// baud-rate search, Close with and without silencing, NPT save and restore, the reader
// thread and destruction.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "receiver/BoardReceiver.h"
#include "receiver/BoardReceiverTestPeers.h"

namespace receiver {
namespace {

using testing::PtyPeer;
using testing::Reply;
using testing::ScriptedPort;
using testing::WithChecksum;

// Used as the wait for replies in the tests that talk to a PtyPeer, so that an unanswered command
// costs little time.
constexpr uint32_t kShortWaitMs = 150;

// The board's ordinary answers: it is connected through port C with baud code 7, its NPT pair is
// 1,1, and it acknowledges every line that starts with $PQVRS. Any other query gets no reply, so a
// test that needs one must script it.
std::vector<Reply> Usual(const std::string& line) {
  if (line == "$PQVRQ,PRT") return {{WithChecksum("$PQVRR,PRT,C,7")}};
  if (line == "$PQVRQ,NPT") return {{WithChecksum("$PQVRR,NPT,1,1")}};
  if (line.starts_with("$PQVRS")) return {{WithChecksum("$PQVRR,ACK")}};
  return {};
}

// Checks every 10 ms and once more after the last sleep: the default 3000 makes up to 300 checks
// in the loop and a final one. Only the sleeps are counted, so a slow condition stretches the real
// time.
bool Eventually(const std::function<bool()>& condition, int timeoutMs = 3000) {
  for (int waited = 0; waited < timeoutMs; waited += 10) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

TEST(BoardReceiverLifecycle, ConstructionDefaults) {
  CBoardReceiver rx;
  EXPECT_EQ(rx.GetDeviceType(), kDeviceBoard);
  EXPECT_EQ(rx.GetOutputRate(), 1);
  EXPECT_EQ(rx.IsReaderRunning(), 0);
  EXPECT_EQ(rx.IsBoardReceiver(), 1);
  EXPECT_EQ(rx.SetDeviceType(kDeviceBasicGps1), 1);
  EXPECT_EQ(rx.GetDeviceType(), kDeviceBasicGps1);
  EXPECT_EQ(rx.SetOutputRate(5), 1);
  EXPECT_EQ(rx.GetOutputRate(), 5);
  // With silencing on, the Close below also goes through its port query branch, and must still
  // return 0 because there is no open port to close.
  EXPECT_EQ(rx.SetSilenceOnClose(true), 1);
  EXPECT_EQ(rx.Waits().commandMs, 10000u);
  EXPECT_EQ(rx.Waits().ntripMs, 120000u);
  EXPECT_EQ(rx.Close(), 0);  // nothing open
}

TEST(BoardReceiverLifecycle, OpenFailsAtOnceOnAPortThatCannotOpen) {
  CBoardReceiver rx;
  EXPECT_EQ(rx.Open(L"/nonexistent/ttyOMBREL"), 0);
  // Open turns a null name into an empty one. The first failure started no reader, so this call is
  // not refused as already open.
  EXPECT_EQ(rx.Open(nullptr), 0);
  EXPECT_EQ(rx.IsReaderRunning(), 0);
}

TEST(BoardReceiverLifecycle, BaudSearchFindsAReceiverOnTheSecondRate) {
  PtyPeer peer(Usual);
  ASSERT_TRUE(peer.Ready());
  // 115200 is the second entry of the search, after 57600, so exactly one rate has to fail first.
  peer.SetAnswerRate(B115200);
  CBoardReceiver rx(nullptr, CommandWaits::AllReplies(kShortWaitMs));
  EXPECT_EQ(rx.IsReaderRunning(), 0);
  ASSERT_EQ(rx.Open(peer.SlaveName().c_str()), 1);
  EXPECT_EQ(rx.IsReaderRunning(), 1);
  EXPECT_EQ(peer.SlaveSpeed(), B115200);
  const std::vector<std::string> lines = peer.Lines();
  // Guards the begin() + 5 range below, which would run past the end of a shorter list.
  ASSERT_GE(lines.size(), 5u);
  // One unanswered query at 57600, the answered one at 115200, then the checks of Open.
  EXPECT_EQ(
      std::vector<std::string>(lines.begin(), lines.begin() + 5),
      (std::vector<std::string>{"$PQVRQ,PRT", "$PQVRQ,PRT", "$PQVRQ,PRT", "$PQVRQ,NPT", "$PQVRS,NPT,1,0"}));
  // VTG is the last of the default messages; port C comes from the scripted reply, and the
  // interval is 1 / output rate = 1 / 1 = 1.00.
  EXPECT_EQ(lines.back(), "$PQVRS,NME,VTG,C,ON,1.00");
  EXPECT_EQ(rx.CurrentPort(), kPortC);
  EXPECT_EQ(rx.Open(peer.SlaveName().c_str()), 0);  // already open: no second reader
  EXPECT_EQ(rx.Close(), 1);
  EXPECT_EQ(rx.IsReaderRunning(), 0);
}

TEST(BoardReceiverLifecycle, OpenGivesUpAfterAllSixRatesOfASilentReceiver) {
  auto port = std::make_unique<ScriptedPort>();
  // The receiver takes ownership of the port, so this pointer is valid only while rx lives.
  ScriptedPort* raw = port.get();
  raw->CapReadWait(20);
  // A silent line gets no verdict from the rate judge, so each of the six rates uses up its waits;
  // 30 ms keeps the test short.
  CBoardReceiver rx(std::move(port), CommandWaits::AllReplies(30));
  EXPECT_EQ(rx.Open(L"memory"), 0);
  EXPECT_EQ(raw->Rates(), (std::vector<uint32_t>{57600, 115200, 9600, 4800, 19200, 38400}));
  EXPECT_EQ(rx.IsReaderRunning(), 0);
  EXPECT_TRUE(raw->IsOpen());  // Close closes it
  rx.Close();
  EXPECT_FALSE(raw->IsOpen());
}

TEST(BoardReceiverLifecycle, CloseRestoresNptAndSilencesTheConnectedPortWhenAsked) {
  struct Case {
    const char* name;
    bool silence;
    bool nptAnswered;
    std::vector<std::string> closeLines;
  };
  const std::vector<Case> cases = {
      {"silence, NPT read at Open", true, true, {"$PQVRQ,PRT", "$PQVRS,NME,ALL,C,OFF", "$PQVRS,NPT,1,1"}},
      {"no silence, NPT read at Open", false, true, {"$PQVRS,NPT,1,1"}},
      {"NPT query refused: 1 and 0 go back", false, false, {"$PQVRS,NPT,1,0"}},
      {"silence, NPT unanswered", true, false, {"$PQVRQ,PRT", "$PQVRS,NME,ALL,C,OFF", "$PQVRS,NPT,1,0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyPeer peer([&c](const std::string& line) -> std::vector<Reply> {
      // Both cases with nptAnswered false get a NAK here, not silence. Open then leaves the saved
      // pair alone, and Close sends 1,0 instead of the 1,1 that Usual reports.
      if (line == "$PQVRQ,NPT" && !c.nptAnswered) return {{WithChecksum("$PQVRR,NAK")}};
      return Usual(line);
    });
    CBoardReceiver rx(nullptr, CommandWaits::AllReplies(kShortWaitMs));
    rx.SetSilenceOnClose(c.silence);
    ASSERT_EQ(rx.Open(peer.SlaveName().c_str()), 1);
    // Open sends 11 lines when the first rate answers: two port queries, the NPT query, the NPT
    // command and seven NMEA messages. Waiting for them keeps late ones out of the list compared
    // after Close.
    ASSERT_TRUE(Eventually([&] { return peer.Lines().size() == 11; }));
    peer.ClearLines();
    EXPECT_EQ(rx.Close(), 1);
    EXPECT_TRUE(Eventually([&] { return peer.Lines().size() >= c.closeLines.size(); }));
    EXPECT_EQ(peer.Lines(), c.closeLines);
    EXPECT_EQ(rx.IsReaderRunning(), 0);
  }
}

TEST(BoardReceiverLifecycle, AReadFailureEndsTheReaderAndLaterCommandsFail) {
  PtyPeer peer(Usual);
  CBoardReceiver rx(nullptr, CommandWaits::AllReplies(kShortWaitMs));
  ASSERT_EQ(rx.Open(peer.SlaveName().c_str()), 1);
  peer.HangUp();
  EXPECT_TRUE(Eventually([&] { return rx.IsReaderRunning() == 0; }));
  EXPECT_EQ(rx.SetElevationMask(5), 0);
  // Needed before the next Open, which refuses as long as a reader object exists, even one whose
  // thread has ended.
  rx.Close();
  // The same receiver opens again on a working line.
  PtyPeer another(Usual);
  // Also shows that the ended reader left no stop request behind, since that would end this new
  // reader at once.
  EXPECT_EQ(rx.Open(another.SlaveName().c_str()), 1);
  EXPECT_EQ(rx.SetElevationMask(5), 1);
  rx.Close();
}

TEST(BoardReceiverLifecycle, DestroyingAnOpenReceiverStopsItsReaderAndSendsNothing) {
  PtyPeer peer(Usual);
  {
    CBoardReceiver rx(nullptr, CommandWaits::AllReplies(kShortWaitMs));
    ASSERT_EQ(rx.Open(peer.SlaveName().c_str()), 1);
    ASSERT_TRUE(Eventually([&] { return peer.Lines().size() == 11; }));
    peer.ClearLines();
  }
  // Gives a line sent by the destructor time to reach the peer; without the pause the check could
  // pass too early.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(peer.Lines().empty());
  // The port was closed and unlocked: another receiver can open it.
  CBoardReceiver again(nullptr, CommandWaits::AllReplies(kShortWaitMs));
  EXPECT_EQ(again.Open(peer.SlaveName().c_str()), 1);
  again.Close();
}

TEST(BoardReceiverLifecycle, PositionIsPublishedAtTheEndOfEachEpoch) {
  auto port = std::make_unique<ScriptedPort>(Usual);
  ScriptedPort* raw = port.get();
  CommandWaits waits = CommandWaits::AllReplies(1000);
  waits.epochMs = 100;
  CBoardReceiver rx(std::move(port), waits);
  ASSERT_EQ(rx.Open(L"memory"), 1);

  PositionRecord position;
  // A value no reply could have set yet, which shows that GetPosition overwrites the record even
  // before the first epoch.
  position.latitude = 99;
  EXPECT_EQ(rx.GetPosition(&position), 1);
  EXPECT_EQ(position, PositionRecord{});  // zeros before the first epoch
  SatelliteTable satellites{};
  EXPECT_EQ(rx.GetSatellites(&satellites), 0);
  EXPECT_EQ(rx.WaitForPositionUpdate(), 0);

  raw->Inject(
      "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
      "$PQVRR,VEC,2,0,0.0,1.5,2.0,-3.0,0,0,0,0,0,0,0\r\n");
  EXPECT_EQ(rx.WaitForPositionUpdate(), 1);
  ASSERT_EQ(rx.GetPosition(&position), 1);
  // NMEA packs degrees and minutes together: 4807.038 is 48 + 7.038 / 60 = 48.1173, and 01131.000
  // is 11 + 31 / 60 = 11.51667.
  EXPECT_NEAR(position.latitude, 48.1173, 1e-9);
  EXPECT_NEAR(position.longitude, 11.516666666666667, 1e-9);
  EXPECT_EQ(position.satellitesUsed, 8);
  // The GGA sentence carries quality 1, an ordinary GPS fix, so the float mode expected here comes
  // from the VEC sentence.
  EXPECT_EQ(position.fixMode, kFixRtkFloat);
  float baseline = 0;
  EXPECT_EQ(rx.GetBaselineLength(&baseline), 1);
  // The three VEC components 1.5, 2.0 and -3.0 give the square root of 2.25 + 4 + 9 = 15.25, about
  // 3.905.
  EXPECT_FLOAT_EQ(baseline, std::sqrt(1.5f * 1.5f + 4.0f + 9.0f));
  rx.Close();
}

TEST(BoardReceiverLifecycle, InitializeModemSwitchesOnAndInitialisesAModemThatIsOff) {
  std::mutex mutex;
  // The handler holds references to this string and the mutex; declared before rx, they outlive
  // the receiver that owns the port.
  std::string state = "OFF";
  auto port = std::make_unique<ScriptedPort>([&](const std::string& line) -> std::vector<Reply> {
    std::lock_guard<std::mutex> guard(mutex);
    const std::string ack = WithChecksum("$PQVRR,ACK");
    if (line == "$PQVRQ,MDM") return {{WithChecksum("$PQVRR,MDM," + state + ",PTC,1")}};
    if (line == "$PQVRS,MDM,ON") {
      state = "ON";
      return {{ack}};
    }
    if (line == "$PQVRS,MDM,INI") {
      state = "INIT";
      // Two replies, because InitializeModem sends this command through TwoStage: the
      // acknowledgement first, then the outcome.
      return {{ack}, {WithChecksum("$PQVRR,MDM,INI,OK"), 10}};
    }
    return Usual(line);
  });
  ScriptedPort* raw = port.get();
  CBoardReceiver rx(std::move(port), CommandWaits::AllReplies(1000));
  ASSERT_EQ(rx.Open(L"memory"), 1);
  // Discards what Open wrote, so that the next comparison sees only the modem commands.
  raw->TakeWritten();
  EXPECT_EQ(rx.InitializeModem(), 1);
  EXPECT_EQ(raw->TakeWritten(), "$PQVRQ,MDM\r\n$PQVRS,MDM,ON\r\n$PQVRS,MDM,INI\r\n$PQVRQ,MDM\r\n");
  EXPECT_EQ(rx.InitializeModem(), 1);  // already INIT: only the two queries
  EXPECT_EQ(raw->TakeWritten(), "$PQVRQ,MDM\r\n$PQVRQ,MDM\r\n");
  rx.Close();
}

}  // namespace
}  // namespace receiver
