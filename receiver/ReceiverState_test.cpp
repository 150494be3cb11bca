/*
 * Checks how sentences become wake-ups and readable results in ReceiverState. Most tests hand a
 * sentence straight to the dispatcher on the test thread, so its effects can be examined without
 * waiting. One runs the reader loop over replayed input until that ends, and the last puts the
 * loop on its own thread behind a pseudo-terminal. There the order matters: events must exist
 * before a wait, and old reply state must be cleared before the reply is written.
 */
#include "receiver/ReceiverState.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstring>

#include "platform/WorkerThread.h"
#include "receiver/ReceiverCodes.h"
#include "receiver/ReceiverTestSupport.h"

namespace receiver {
namespace {

using fixtures::DispatchText;
using fixtures::WithChecksum;

// Solution code 1 maps to kFixDifferential, which the Run test below relies on.
const std::string kVec = WithChecksum("$PQVRR,VEC,1,5,1.0,10.5,-2.25,3.0,0,0,0,0,0,0,1");

TEST(ReceiverState, WaitsFailAtOnceWhileTheEventsDoNotExist) {
  ReplayPort port("");
  ReceiverState state(&port);
  DispatchText(state, "$PQVRR,ACK\r\n");
  EXPECT_FALSE(state.EventsExist());
  // WaitOn checks EventsExist before it touches the event, so even an infinite timeout returns
  // false.
  EXPECT_FALSE(state.WaitReply(kWaitInfinite));
  EXPECT_FALSE(state.WaitEpoch(kWaitInfinite));
  EXPECT_FALSE(state.WaitSentenceStart(kWaitInfinite));
}

TEST(ReceiverState, DispatchSignalsTheEventOfEachKindOfSentence) {
  struct Case {
    std::string text;
    bool reply, epoch;
  };
  // A REC reply is expected to wake nobody, unlike PEM. The damaged VEC is made by cutting the
  // last four characters, two checksum digits and CR LF, and appending 00.
  const Case cases[] = {
      {"$PQVRR,ACK\r\n", true, false},
      {"$PQVRR,NAK\r\n", true, false},
      {WithChecksum("$PQVRR,PEM,10"), true, false},
      {"$PQVRR,PEM,10*00\r\n", true, false},  // a bad checksum still wakes the command
      {WithChecksum("$PQVRR,REC,Y"), false, false},
      {WithChecksum("$GPGGA,000000.00,4800.0,N,01100.0,E,1,05,1.0,500.0,M,47.0,M,,"), false, false},
      {WithChecksum("$PQVRR,OBI,120000.00,1.0,1"), false, false},
      {kVec, false, true},
      {kVec.substr(0, kVec.size() - 4) + "00\r\n", false, false},  // nothing published, nothing to wake for
      {"$GNGGA,1\r\n", false, false},
  };
  for (const Case& c : cases) {
    // A new state for each case keeps a signal left by one sentence from satisfying the next.
    ReplayPort port("");
    ReceiverState state(&port);
    // Run is not used here, so the events must be opened by hand; otherwise every wait would
    // return false.
    state.CreateEvents();
    DispatchText(state, c.text);
    // A zero timeout only polls. A successful wait also consumes the signal, which is why the
    // second WaitReply below must fail.
    EXPECT_EQ(state.WaitReply(0), c.reply) << c.text;
    EXPECT_EQ(state.WaitEpoch(0), c.epoch) << c.text;
    EXPECT_FALSE(state.WaitReply(0)) << "auto-reset: " << c.text;
  }
}

TEST(ReceiverState, ClearReplyStateClearsFlagsStatusAndAcknowledgementOnly) {
  ReplayPort port("");
  ReceiverState state(&port);
  DispatchText(state, WithChecksum("$PQVRR,PEM,10"));
  // Each sentence sets a different piece of reply state: PEM a flag, NTR the status, ACK the
  // acknowledgement, and REC,N the recording-stopped mark.
  DispatchText(state, WithChecksum("$PQVRR,NTR,OK"));
  DispatchText(state, "$PQVRR,ACK\r\n");
  DispatchText(state, WithChecksum("$PQVRR,REC,N"));
  ASSERT_TRUE(state.ReplyArrived(ReplyFlag::kElevationMask));
  ASSERT_EQ(state.Status(), 1);
  ASSERT_EQ(state.Acknowledgement(), 1);
  state.ClearReplyState();
  EXPECT_FALSE(state.ReplyArrived(ReplyFlag::kElevationMask));
  EXPECT_FALSE(state.ReplyArrived(ReplyFlag::kRecording));
  EXPECT_EQ(state.Status(), 0);
  EXPECT_EQ(state.Acknowledgement(), 0);
  // This mark outlives the clearing between commands and goes away only through
  // ClearRecordingStopped.
  EXPECT_TRUE(state.RecordingStopped());
  // Since an old value stays readable, a caller needs ReplyArrived to tell a new answer from an
  // earlier one.
  EXPECT_EQ(state.published.elevationMask.Get(), 10);  // records keep their values
}

TEST(ReceiverState, RunDecodesUntilTheInputEndsThenClosesItsEvents) {
  // The GGA must come first: it supplies the latitude, 4800.0 meaning 48 degrees 0 minutes, and
  // the VEC then publishes it.
  ReplayPort port(WithChecksum("$GPGGA,000000.00,4800.0,N,01100.0,E,1,05,1.0,500.0,M,47.0,M,,") + kVec);
  ReceiverState state(&port);
  EXPECT_EQ(state.Run(), 0u);
  EXPECT_DOUBLE_EQ(state.published.position.Get().latitude, 48.0);
  EXPECT_EQ(state.published.position.Get().fixMode, kFixDifferential);
  EXPECT_FALSE(state.EventsExist());

  ReplayPort closed("");
  closed.Close();
  ReceiverState notOpen(&closed);
  // Run returns before creating events when the port is closed.
  EXPECT_EQ(notOpen.Run(), 1u);
}

// The reader thread on a real serial line: a reply written by the receiver wakes the
// waiting command, and a stop request ends the thread.
TEST(ReceiverState, ReaderThreadWakesAWaitingCommand) {
  int master = -1, slave = -1;
  char name[256];
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  SerialPort port;
  port.Open(std::wstring(name, name + std::strlen(name)));
  ASSERT_TRUE(port.IsOpen());
  ReceiverState state(&port);
  WorkerThread reader(&state);
  // Waits up to one second (200 times 5 ms) for the reader to create its events; a WaitReply made
  // earlier would fail at once.
  for (int i = 0; i < 200 && !state.EventsExist(); ++i) usleep(5000);
  ASSERT_TRUE(state.EventsExist());

  // Both resets precede the write, because clearing afterwards could erase a reply that had
  // already arrived.
  state.ResetReplyEvent();
  state.ClearReplyState();
  const std::string reply = WithChecksum("$PQVRR,PEM,25");
  ASSERT_EQ(write(master, reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
  // The reader stores the record and flag before signalling, so both can be read as soon as this
  // wait succeeds.
  EXPECT_TRUE(state.WaitReply(5000));
  EXPECT_TRUE(state.ReplyArrived(ReplyFlag::kElevationMask));
  EXPECT_EQ(state.published.elevationMask.Get(), 25);

  reader.RequestStop();
  EXPECT_EQ(reader.Wait(5000), 1);
  EXPECT_FALSE(state.EventsExist());
  EXPECT_FALSE(state.StopRequested());  // cleared for the next reader
  port.Close();
  close(slave);
  close(master);
}

}  // namespace
}  // namespace receiver
