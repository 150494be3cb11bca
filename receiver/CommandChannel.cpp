#include "receiver/CommandChannel.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/WaitCut.h"

namespace receiver {

void CommandChannel::Prepare() {
  state_.ResetReplyEvent();
  state_.ClearReplyState();
}

int CommandChannel::Send(std::string_view text) { return WriteRaw(text); }

int CommandChannel::ClosePort() {
  std::lock_guard lock(writeMutex_);
  return port_.IsOpen() ? port_.Close() : 0;
}

int CommandChannel::WriteRaw(std::string_view text) {
  std::lock_guard lock(writeMutex_);
  if (!port_.IsOpen()) return 0;
  uint32_t written = 0;
  const int ok = port_.Write(text.data(), static_cast<uint32_t>(text.size()), &written);
  return ok != 0 && written == text.size() ? 1 : 0;
}

int CommandChannel::ObservedWait(uint32_t timeoutMs, bool (ReceiverState::*wait)(uint32_t)) {
  if (observer_ != nullptr) observer_->OnWaitStarted(operation_, timeoutMs);
  const bool answered = (state_.*wait)(timeoutMs);
  if (observer_ != nullptr) observer_->OnWaitEnded(operation_, answered);
  return answered ? 1 : 0;
}

int CommandChannel::WaitReply(uint32_t timeoutMs) {
  const int answered = ObservedWait(timeoutMs, &ReceiverState::WaitReply);
  lastReplyMissing_ = answered == 0;
  return answered;
}

// Position updates are polled by status pages every second; they are not a command the
// user waits for, so the observer does not hear about them.
int CommandChannel::WaitEpoch() { return state_.WaitEpoch(waits_.epochMs) ? 1 : 0; }

int CommandChannel::WaitSentenceStart() {
  return ObservedWait(waits_.sentenceStartMs, &ReceiverState::WaitSentenceStart);
}

int CommandChannel::WaitRestart(uint32_t timeoutMs) {
  constexpr uint32_t kSliceMs = 50;
  Prepare();  // clears the version flag, which the banner sets
  state_.ResetSentenceStartEvent();
  if (observer_ != nullptr) observer_->OnWaitStarted(operation_, timeoutMs);
  const uint32_t start = platform::GetTickCount();
  const platform::WaitBudget budget(timeoutMs);  // a signal cuts it short
  bool back = false;
  while (!back && state_.EventsExist() && !budget.Over()) {
    const bool started = state_.WaitSentenceStart(std::min(kSliceMs, budget.RemainingMs()));
    back = state_.ReplyArrived(ReplyFlag::kVersion) ||
           (started && platform::GetTickCount() - start >= kInFlightMs);
  }
  if (observer_ != nullptr) observer_->OnWaitEnded(operation_, back);
  return back ? 1 : 0;
}

int CommandChannel::Set(std::string_view line, uint32_t timeoutMs) {
  Prepare();
  Send(line);
  if (!WaitReply(timeoutMs)) return 0;
  return state_.Acknowledgement() == 1 ? 1 : 0;
}

int CommandChannel::Query(std::string_view line, uint32_t timeoutMs, ReplyFlag expected) {
  Prepare();
  Send(line);
  if (!WaitReply(timeoutMs)) return 0;
  return state_.ReplyArrived(expected) ? 1 : 0;
}

int CommandChannel::QuerySourceTable(std::string_view line, uint32_t timeoutMs, uint32_t totalMs,
                                     bool* tooLong) {
  *tooLong = false;
  Prepare();
  Send(line);
  const platform::WaitBudget total(totalMs);
  uint64_t framed = state_.SourceTableBytesFramed();
  while (!WaitReply(std::min(timeoutMs, total.RemainingMs()))) {
    const uint64_t now = state_.SourceTableBytesFramed();
    if (now == framed) return 0;
    framed = now;
    if (total.Over()) {
      *tooLong = true;
      return 0;
    }
  }
  return state_.ReplyArrived(ReplyFlag::kSourceTable) ? 1 : 0;
}

int CommandChannel::TwoStage(std::string_view line, uint32_t firstMs, uint32_t secondMs) {
  Prepare();
  Send(line);
  if (!WaitReply(firstMs)) return 0;
  if (state_.Acknowledgement() != 1) return 0;
  // The outcome may already have arrived right behind the ACK (its signal then merges
  // with the ACK's), so it is not cleared here: Prepare before sending already cleared
  // the status byte, and only an outcome reply sets it again.
  if (state_.Status() == 1) return 1;
  if (!WaitReply(secondMs)) return 0;
  return state_.Status() == 1 ? 1 : 0;
}

}  // namespace receiver
