#pragma once
// Auto-reset event: a successful Wait consumes the signal.
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/WaitConstants.h"

namespace platform {
class Event {
 public:
  void Set();
  void Reset();
  bool Wait(uint32_t timeoutMs);  // true when signalled within the time (kWaitInfinite: no limit)

 private:
  std::mutex mutex_;
  std::condition_variable signalled_;
  bool set_ = false;
};
}  // namespace platform
