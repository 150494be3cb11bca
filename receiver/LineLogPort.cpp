#include "receiver/LineLogPort.h"

#include <string_view>

namespace receiver {

int LineLogPort::Write(const void* bytes, uint32_t count, uint32_t* written) {
  if (LineLog* log = log_.load(std::memory_order_acquire)) {
    log->Sent(std::string_view(static_cast<const char*>(bytes), count));
  }
  return port_.Write(bytes, count, written);
}

int LineLogPort::Read(void* buffer, uint32_t count, uint32_t* read, uint32_t timeoutMs) {
  return Logged(port_.Read(buffer, count, read, timeoutMs), buffer, read);
}

int LineLogPort::ReadSome(void* buffer, uint32_t max, uint32_t* read, uint32_t timeoutMs) {
  return Logged(port_.ReadSome(buffer, max, read, timeoutMs), buffer, read);
}

int LineLogPort::Logged(int result, const void* buffer, const uint32_t* read) {
  const uint32_t got = read != nullptr ? *read : 0;
  const auto* bytes = static_cast<const char*>(buffer);
  if (got > 0) atLineStart_ = bytes[got - 1] == '\n';
  LineLog* log = log_.load(std::memory_order_acquire);
  if (log == nullptr) {
    received_.clear();
    line_.Reset();
    // A log set later starts with the next whole line: the rest of this one could be
    // the value of a key it never saw.
    missedLineStart_ = !atLineStart_;
    return result;
  }
  for (uint32_t i = 0; i < got; ++i) {
    if (missedLineStart_) {
      missedLineStart_ = bytes[i] != '\n';
      continue;
    }
    received_ += bytes[i];
    if (bytes[i] == '\n' || received_.size() >= kMaxLoggedPiece) {
      log->ReceivedPart(line_, received_);
      received_.clear();
    }
  }
  // A quiet line or a failed read shows what arrived so far, so nothing stays hidden
  // but a secret; the masker keeps the line's state for the rest of it.
  if ((got == 0 || result == 0) && !received_.empty()) {
    log->ReceivedPart(line_, received_);
    received_.clear();
  }
  return result;
}

}  // namespace receiver
