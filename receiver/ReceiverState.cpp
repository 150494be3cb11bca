/*
 * Turns the bytes of a serial line into applied records, one sentence at a time. Run loops on
 * NextSentence, which refills a small input buffer and feeds the framer byte by byte, then hands
 * each whole sentence to Dispatch to parse, apply and signal. Other threads steer the loop through
 * atomics (stop, judging) and learn of results through events, which count only while eventsExist_
 * is true. The framer and input buffer carry no lock, so only one thread may read at a time.
 */
#include "receiver/ReceiverState.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/WaitCut.h"
#include "receiver/Decoders.h"

ReceiverState::ReceiverState(SerialPort* port) : port_(port) {}

ReceiverState::~ReceiverState() = default;

namespace {
constexpr uint32_t kReadTimeoutMs = 1000;
}  // namespace

void ReceiverState::RequestStop() {
  // The flag goes up before the wake, so the roused reader finds it at its next check instead of
  // starting another read.
  stop_.store(true, std::memory_order_relaxed);
  if (port_ != nullptr) port_->WakeReader();
}

void ReceiverState::CreateEvents() {
  // Events start clear, as freshly created ones would.
  sentenceStartEvent_.Reset();
  replyEvent_.Reset();
  epochEvent_.Reset();
  // Set last, with release order, so a waiter that sees true cannot meet a signal left over from
  // an earlier run.
  eventsExist_.store(true, std::memory_order_release);
}

void ReceiverState::CloseEvents() { eventsExist_.store(false, std::memory_order_release); }

bool ReceiverState::WaitOn(platform::Event& event, uint32_t timeoutMs) {
  if (!EventsExist()) return false;
  // A signal ends the wait at once; the program still closes the receiver after it.
  return platform::WaitOrCut(event, timeoutMs);
}

uint32_t ReceiverState::Run() {
  if (port_ == nullptr || !port_->IsOpen()) return 1;
  CreateEvents();
  // Read, feed, dispatch.
  while (NextSentence()) {
    const std::string_view sentence = framer_.Text();
    if (auto* sink = sink_.load(std::memory_order_acquire)) sink->Offer(sentence);
    Dispatch(framer_.Type(), sentence);
  }
  CloseEvents();
  if (LineAtWrongRate()) {
    // A command or the search may be blocked on these; with the events closed they
    // see nothing arrived and go on at once.
    replyEvent_.Set();
    sentenceStartEvent_.Set();
  }
  // Cleared on the way out, not on entry: a stop requested before the thread got going still ends
  // it, and the same state can be run again.
  stop_.store(false, std::memory_order_relaxed);
  return 0;
}

// Turning judging off leaves the verdict in place, so it can still be read afterwards.
void ReceiverState::JudgeLineRate(bool on) {
  if (on) {
    rateJudge_.Reset();
    wrongRate_.store(false, std::memory_order_release);
  }
  judging_.store(on, std::memory_order_release);
}

void ReceiverState::ClearReplyState() {
  // A cleared status reads the same as "FAIL"; only the reply event tells whether an answer has
  // come.
  status_.store(0, std::memory_order_release);
  acknowledgement_.store(0, std::memory_order_release);
  for (auto& flag : flags_) flag.store(0, std::memory_order_release);
}

void ReceiverState::StoreSourceTable(std::string_view text) {
  CriticalSectionLock::Guard guard(sourceTableLock_);
  // The cut is by bytes, so text over the limit may end in the middle of a line.
  sourceTable_.assign(text.substr(0, std::min(text.size(), receiver::kSourceTableLimit)));
}

void ReceiverState::Abandon() {
  // Drops the partial sentence and the unread bytes together, so a later run cannot join old input
  // to new.
  framer_.Reset();
  inputStart_ = inputEnd_ = 0;
}

bool ReceiverState::NextSentence() {
  while (!StopRequested()) {
    // Bytes behind a finished sentence wait here for the next call. If 200 bytes arrive and a
    // sentence ends at the 80th, inputStart_ stays at 80 and the next call goes on from there
    // without reading the port.
    if (inputStart_ == inputEnd_) {
      uint32_t got = 0;
      if (!port_->ReadSome(input_, sizeof input_, &got, kReadTimeoutMs)) break;
      // A read that succeeds with no bytes means a quiet line, which may itself complete a
      // sentence that has no end mark.
      if (got == 0) {
        if (framer_.OnQuiet()) return true;
        continue;
      }
      inputStart_ = 0;
      inputEnd_ = got;
    }
    while (inputStart_ < inputEnd_ && !StopRequested()) {
      const char c = input_[inputStart_++];
      // Judged before framing, so the byte that brings the verdict never reaches the framer.
      if (judging_.load(std::memory_order_relaxed) && rateJudge_.OnByte(static_cast<uint8_t>(c))) {
        judging_.store(false, std::memory_order_relaxed);
        wrongRate_.store(true, std::memory_order_release);
        Abandon();
        return false;
      }
      // Counts taken before and after Feed show what this byte changed, so a sentence start is
      // signalled long before the sentence is whole.
      const uint64_t starts = framer_.Counts().starts;
      const uint64_t tableBytes = framer_.SourceTableBytes();
      const bool whole = framer_.Feed(c);
      if (framer_.Counts().starts != starts) SignalSentenceStart();
      if (framer_.SourceTableBytes() != tableBytes)
        sourceTableBytes_.store(framer_.SourceTableBytes(), std::memory_order_relaxed);
      if (whole) return true;
    }
  }
  Abandon();
  return false;
}

int ReceiverState::ReadSentence(int32_t* type, receiver::SentenceBuffer& buffer, size_t* length) {
  if (buffer.size() < receiver::kSentenceBufferSize) buffer.resize(receiver::kSentenceBufferSize);
  if (!NextSentence()) return 0;
  const std::string_view text = framer_.Text();
  // One extra byte for the terminator: a table of 40000 bytes needs a buffer of 40001.
  if (buffer.size() < text.size() + 1) buffer.resize(text.size() + 1);
  std::memcpy(buffer.data(), text.data(), text.size());
  buffer[text.size()] = '\0';
  *type = framer_.Type();
  if (length != nullptr) *length = text.size();
  return 1;
}

receiver::DecodeResult ReceiverState::Dispatch(int32_t type, std::string_view sentence) {
  using namespace receiver;
  const BoardDispatchEntry entry = BoardDispatchEntryOf(type);
  if (entry.parse == nullptr) return DecodeResult::kIgnored;
  // Parse (no state touched), then apply.
  BoardRecord record;
  DecodeResult result = DecodeResult::kRejected;
  if (entry.parse(sentence, &record)) {
    result = ApplyBoardRecord(*this, record);
  } else if (entry.lowerWhenRejected != ReplyFlag::kCount) {
    // Lowers the flag of a reply that failed to parse, so that the command cannot take an earlier
    // arrival for this one.
    SetReplyFlag(entry.lowerWhenRejected, false);
  }
  // Raised for rejected replies too, and only after the record is applied: the waiting command
  // wakes at once and judges by the flags.
  if (entry.signal == BoardSignal::kReply) replyEvent_.Set();
  // Only a published position wakes WaitForPositionUpdate: a VEC that failed its
  // checksum published nothing.
  if (entry.signal == BoardSignal::kEpoch && result == DecodeResult::kPositionPublished) epochEvent_.Set();
  return result;
}
