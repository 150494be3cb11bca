#pragma once
// Cutting receiver waits short when the program must end (a signal came): the wait under
// way at that moment ends at once, failing as a time-out does, and every later wait lasts
// at most kCutWaitLimitMs, so that closing the receiver still sends its commands and
// hears quick answers without waiting out the full limits.
#include <chrono>
#include <cstdint>

#include "platform/Event.h"

namespace platform {

constexpr uint32_t kCutWaitLimitMs = 1000;

// From any thread (not from a signal handler). Stays in force for the rest of the process.
void CutWaits();
bool WaitsCut();

// The time a wait of timeoutMs begun now may take, counted down; over when the time is
// up or when CutWaits is called after it began.
class WaitBudget {
 public:
  explicit WaitBudget(uint32_t timeoutMs);
  bool Over() const;
  uint32_t RemainingMs() const;  // 0 once over; kWaitInfinite for an unlimited wait

 private:
  uint64_t generation_;
  uint32_t limitMs_;
  std::chrono::steady_clock::time_point start_;
};

// Event::Wait that a cut ends early (false then, as on a time-out).
bool WaitOrCut(Event& event, uint32_t timeoutMs);
// Sleep that a cut ends early.
void SleepOrCut(uint32_t ms);

}  // namespace platform
