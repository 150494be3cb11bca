#include "receiver/ReceiverState.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/WaitCut.h"

ReceiverState::ReceiverState(SerialPort* port) : port_(port) {}

ReceiverState::~ReceiverState() = default;

void ReceiverState::RequestStop() { stop_.store(true, std::memory_order_relaxed); }

void ReceiverState::CreateEvents() {
  // Events start clear, as freshly created ones would.
  sentenceStartEvent_.Reset();
  replyEvent_.Reset();
  epochEvent_.Reset();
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
  auto buffer = std::make_unique<receiver::SentenceBuffer>();
  int32_t type = receiver::kSentenceUnrecognised;
  size_t length = 0;
  while (ReadSentence(&type, *buffer, &length)) {
    const std::string_view sentence(buffer->data(), length);
    if (auto* sink = sink_.load(std::memory_order_acquire)) sink->Offer(sentence);
    Dispatch(type, sentence);
  }
  CloseEvents();
  if (LineAtWrongRate()) {
    // A command or the search may be blocked on these; with the events closed they
    // see nothing arrived and go on at once.
    replyEvent_.Set();
    sentenceStartEvent_.Set();
  }
  stop_.store(false, std::memory_order_relaxed);
  return 0;
}

void ReceiverState::JudgeLineRate(bool on) {
  if (on) {
    rateJudge_.Reset();
    wrongRate_.store(false, std::memory_order_release);
  }
  judging_.store(on, std::memory_order_release);
}

void ReceiverState::ClearReplyState() {
  status_.store(0, std::memory_order_release);
  acknowledgement_.store(0, std::memory_order_release);
  for (auto& flag : flags_) flag.store(0, std::memory_order_release);
}

void ReceiverState::StoreSourceTable(std::string_view text) {
  CriticalSectionLock::Guard guard(sourceTableLock_);
  sourceTable_.assign(text.substr(0, std::min(text.size(), receiver::kSourceTableLimit)));
}
