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
  const int result = port_.Read(buffer, count, read, timeoutMs);
  LineLog* log = log_.load(std::memory_order_acquire);
  if (log == nullptr) {
    received_.clear();
    return result;
  }
  const uint32_t got = read != nullptr ? *read : 0;
  const auto* bytes = static_cast<const char*>(buffer);
  for (uint32_t i = 0; i < got; ++i) {
    received_ += bytes[i];
    if (bytes[i] == '\n' || received_.size() >= kMaxLoggedLine) {
      log->Received(received_);
      received_.clear();
    }
  }
  // A quiet line or a failed read shows what arrived so far, so nothing stays hidden.
  if ((got == 0 || result == 0) && !received_.empty()) {
    log->Received(received_);
    received_.clear();
  }
  return result;
}

}  // namespace receiver
