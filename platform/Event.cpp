/*
 * Set raises a flag under the mutex and wakes one waiter, and the Wait that sees the flag lowers
 * it again before returning.
 */
#include "platform/Event.h"

#include <chrono>

namespace platform {

// A Set with nobody waiting is kept for the next Wait, but two in a row still release only one,
// since the flag does not count.
void Event::Set() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    set_ = true;
  }
  signalled_.notify_one();
}

void Event::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  set_ = false;
}

bool Event::Wait(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (timeoutMs == kWaitInfinite) {
    signalled_.wait(lock, [this] { return set_; });
  } else if (!signalled_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return set_; })) {
    return false;
  }
  set_ = false;  // auto-reset: this waiter consumes the signal
  return true;
}

}  // namespace platform
