#pragma once
// The command side of the board receiver: prepare, send one command line, wait for the
// reply event, judge the result from what the reply decoders left in ReceiverState.
// Runs on the thread that issues commands; the reader thread alone reads the port.
#include <cstdint>
#include <mutex>
#include <string_view>

#include "platform/SerialPort.h"
#include "receiver/CommandChannelWaits.h"
#include "receiver/ReceiverState.h"
#include "receiver/WaitObserver.h"

namespace receiver {

class CommandChannel {
 public:
  CommandChannel(SerialPort& port, ReceiverState& state, const CommandWaits& waits)
      : port_(port), state_(state), waits_(waits) {}

  void SetObserver(WaitObserver* observer) { observer_ = observer; }
  const CommandWaits& Waits() const { return waits_; }

  // Names the operation whose waits the observer hears about, for the life of the
  // scope. An operation that runs others inside it keeps its own name.
  class OperationScope {
   public:
    OperationScope(CommandChannel& channel, std::string_view name)
        : channel_(channel), outer_(channel.operation_) {
      if (outer_.empty()) channel_.operation_ = name;
    }
    // Names a step of the running operation (one rate of Open's search) even inside
    // another scope; `name` must outlive the scope.
    struct Step {};
    OperationScope(CommandChannel& channel, std::string_view name, Step)
        : channel_(channel), outer_(channel.operation_) {
      channel_.operation_ = name;
    }
    ~OperationScope() { channel_.operation_ = outer_; }
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

   private:
    CommandChannel& channel_;
    std::string_view outer_;
  };

  // Resets the reply event and clears the status byte, the acknowledgement byte and
  // every reply-arrived flag, so that only a reply to the next command counts.
  void Prepare();
  // Writes the whole text in one write: 1 only when the port is open and every byte
  // went out. Callers do not look at it: a command that did not go out simply gets no
  // answer.
  int Send(std::string_view text);
  // Writes bytes that are no command (a whole RTCM 3 frame from the computer's
  // correction link) in one write, under the same lock as Send, so that a frame and a
  // command line never interleave on the line. 1 when every byte went out.
  // Closes the port between two writes, so that a correction frame written from another
  // thread never goes into a port that is closing (or into a descriptor reused after it).
  int ClosePort();
  int WriteRaw(std::string_view bytes);
  // 1 when the reply event fires within timeoutMs; 0 on time-out or when no reader runs.
  int WaitReply(uint32_t timeoutMs);
  // The last WaitReply ended without any reply: the receiver is silent (one that
  // refuses or answers something else did reply).
  bool LastReplyMissing() const { return lastReplyMissing_; }
  // 1 when a position is published within the epoch wait.
  int WaitEpoch();
  // 1 when a sentence starts within the sentence-start wait (Open's baud search).
  int WaitSentenceStart();

  // After the board acknowledged a reset: 1 once it is back, that is when its version
  // banner arrives or a sentence starts after the output that was already on its way
  // (the first kInFlightMs after the acknowledgement); 0 when neither happens within
  // timeoutMs or the reader ends. A command sent while it reboots goes unheard, and the
  // banner would wake that command as if it were its answer.
  static constexpr uint32_t kInFlightMs = 250;
  int WaitRestart(uint32_t timeoutMs);

  // A set command: 1 when the first reply within timeoutMs is "$PQVRR,ACK".
  int Set(std::string_view line, uint32_t timeoutMs);
  // A query: 1 when the first reply within timeoutMs is the expected one (its flag set,
  // which also means its checksum held). The caller then copies the record out.
  int Query(std::string_view line, uint32_t timeoutMs, ReplyFlag expected);
  // A query whose answer is the source table: as Query, but a wait that times out
  // while table text is still arriving is started again, so that a long table on a
  // slow line is not cut off by the first wait; it fails after a whole wait without a
  // byte of table text, and when the table is still arriving after totalMs in all
  // (then *tooLong is set, else cleared).
  int QuerySourceTable(std::string_view line, uint32_t timeoutMs, uint32_t totalMs, bool* tooLong);
  // A command that is acknowledged first and reports its outcome later: after an ACK
  // within firstMs, waits up to secondMs for the outcome; 1 only after "OK".
  int TwoStage(std::string_view line, uint32_t firstMs, uint32_t secondMs);

 private:
  int ObservedWait(uint32_t timeoutMs, bool (ReceiverState::*wait)(uint32_t));

  SerialPort& port_;
  std::mutex writeMutex_;  // one write at a time: command lines and correction frames
  ReceiverState& state_;
  const CommandWaits& waits_;
  WaitObserver* observer_ = nullptr;
  std::string_view operation_;
  bool lastReplyMissing_ = false;
};

}  // namespace receiver
