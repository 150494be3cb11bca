#pragma once
// Cutting receiver waits short when the program must end (a signal came): the wait under
// way at that moment ends at once, failing as a time-out does, and every later wait lasts
// at most kCutWaitLimitMs, so that closing the receiver still sends its commands and
// hears quick answers without waiting out the full limits.
#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/Event.h"

namespace platform {

// Long enough for the answer of a receiver that is there (tens of milliseconds), short
// enough that the few commands of closing a receiver that does not answer end in time.
constexpr uint32_t kCutWaitLimitMs = 400;

// From any thread (not from a signal handler). Stays in force for the rest of the process.
void CutWaits();
bool WaitsCut();

// Cancelling the waits of one thread, from any other thread: a background job (the
// receiver opened again after a lost link) that must be stopped. While a WaitCancelScope
// is alive on a thread, Cancel on its WaitCancel ends the wait under way there at once and
// every later wait of that thread too, until the scope ends.
class WaitCancel {
 public:
  void Cancel() { cancelled_.store(true); }
  void Reset() { cancelled_.store(false); }
  bool Cancelled() const { return cancelled_.load(); }

 private:
  std::atomic<bool> cancelled_{false};
};

class WaitCancelScope {
 public:
  explicit WaitCancelScope(const WaitCancel& cancel);
  ~WaitCancelScope();
  WaitCancelScope(const WaitCancelScope&) = delete;
  WaitCancelScope& operator=(const WaitCancelScope&) = delete;

 private:
  const WaitCancel* outer_;
};

// A job that tries one thing after another (a baud search) stops trying when this holds:
// the waits were cut for the end of the program, or this thread's waits were cancelled.
bool WaitsCutHere();

// The time a wait of timeoutMs begun now may take, counted down; over when the time is
// up or when CutWaits is called after it began.
class WaitBudget {
 public:
  explicit WaitBudget(uint32_t timeoutMs);
  bool Over() const;
  uint32_t RemainingMs() const;  // 0 once over; kWaitInfinite for an unlimited wait

 private:
  uint64_t generation_;
  const WaitCancel* cancel_;  // this thread's, when a WaitCancelScope is alive
  uint32_t limitMs_;
  std::chrono::steady_clock::time_point start_;
};

// Event::Wait that a cut ends early (false then, as on a time-out).
bool WaitOrCut(Event& event, uint32_t timeoutMs);
// Sleep that a cut ends early.
void SleepOrCut(uint32_t ms);

}  // namespace platform
