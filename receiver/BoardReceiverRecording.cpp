// CBoardReceiver: raw data storage, recording and interval, the current raw file, and
// the receiver's debug recording.
#include "platform/Clock.h"
#include "receiver/BoardReceiver.h"
#include "receiver/BoardReceiverOutputs.h"
#include "receiver/CommandCatalogue.h"

using receiver::CommandLine;
using receiver::Put;
using receiver::PutText;
using receiver::ReplyFlag;

namespace {
// Sends the storage, recording, raw interval and debug recording commands and reads the answers
// back from state_. A query that fails returns 0 before it writes to the caller's output. The end
// of a recording is found by polling: SetRawRecording and HasRecordingStopped send the same query
// and share lastRecQueryTime_, and the stopped flag in state_ carries the outcome until
// ClearRecordingStopped resets it.
constexpr std::string_view kNoFile = "NONE";
const std::string kRecordingQuery = CommandLine("$PQVRQ,REC");
}  // namespace

int CBoardReceiver::SetRawDataStorage(int where) {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,MEM,%d", where));
}

int CBoardReceiver::QueryRawDataStorage(int* where) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,MEM"), ReplyFlag::kRawDataStorage)) return 0;
  Put(where, state_.published.rawDataStorage.Get());
  return 1;
}

int CBoardReceiver::SetRawRecording(bool on) {
  Scope scope(channel_, __func__);
  const int result = Set(CommandLine(on ? "$PQVRS,REC,Y" : "$PQVRS,REC,N"));
  if (result && on) {
    // Its reply only updates the recording record and the stopped flag.
    channel_.Send(kRecordingQuery);
    // Starting counts as a poll, so HasRecordingStopped waits a full recordingPollMs before it
    // asks again.
    lastRecQueryTime_ = platform::GetTickCount();
  }
  return result;
}

// Refreshes the published name and then reads it through GetCurrentRawFile. A 0 therefore means
// either that the query failed or that the receiver has no current file.
int CBoardReceiver::QueryCurrentRawFile(std::wstring* name) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,FIL,CUR"), ReplyFlag::kCurrentFile)) return 0;
  return GetCurrentRawFile(name);
}

int CBoardReceiver::GetCurrentRawFile(std::wstring* name) {
  const receiver::TextField<receiver::kCurrentFileSize> file = state_.published.currentFile.Get();
  if (file.Empty() || file == kNoFile) return 0;  // no file reported (yet)
  PutText(name, file.View());
  return 1;
}

// Meant to be called repeatedly. It sends at most one query per polling interval and does not wait
// for the reply, so a stop usually shows up in a later call. Once the flag is set, no more queries
// go out.
int CBoardReceiver::HasRecordingStopped() {
  if (!state_.RecordingStopped()) {
    const uint32_t now = platform::GetTickCount();
    // The difference is unsigned, so a 32-bit tick count that wraps does no harm: 0x10 minus
    // 0xFFFFFFF0 gives 32 ms.
    if (now - lastRecQueryTime_ > waits_.recordingPollMs) {
      channel_.Send(kRecordingQuery);
      lastRecQueryTime_ = now;
    }
  }
  return state_.RecordingStopped() ? 1 : 0;
}

int CBoardReceiver::ClearRecordingStopped() {
  state_.ClearRecordingStopped();
  return 1;
}

int CBoardReceiver::SetRawDataInterval(double seconds) {
  Scope scope(channel_, __func__);
  // %f writes six decimals, so 0.05 is sent as 0.050000.
  return Set(CommandLine("$PQVRS,DRI,%f", seconds));
}

int CBoardReceiver::QueryRawDataInterval(double* seconds) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,DRI"), ReplyFlag::kRawDataInterval)) return 0;
  Put(seconds, state_.published.rawDataInterval.Get());
  return 1;
}

// Returns flagR itself, so 0 stands for a failed query as well as for a cleared flag.
// QueryDebugRecordingState keeps the two apart.
int CBoardReceiver::QueryDebugRecording() {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,ATL"), ReplyFlag::kDebugRecording)) return 0;
  return state_.published.debugRecording.Get().flagR;
}

int CBoardReceiver::SetDebugRecording(bool on) {
  Scope scope(channel_, __func__);
  return Set(CommandLine(on ? "$PQVRS,ATL,ON" : "$PQVRS,ATL,OFF"));
}

int CBoardReceiver::QueryDebugRecordingState(DebugRecordingRecord* out) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,ATL"), ReplyFlag::kDebugRecording)) return 0;
  Put(out, state_.published.debugRecording.Get());
  return 1;
}
