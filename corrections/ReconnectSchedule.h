#pragma once
// When to try again after a failed attempt or a drop: every 5 s at first (at most 12
// attempts in the first minute), then doubling up to one attempt every 5 minutes. A
// connection that delivered corrections starts the schedule again.
#include <chrono>

namespace corrections {

class ReconnectSchedule {
 public:
  static constexpr std::chrono::seconds kFirstDelay{5};
  static constexpr int kQuickAttempts = 11;  // after the first attempt: 12 in the first minute
  static constexpr std::chrono::seconds kLongestDelay{300};

  // The wait before the next attempt, counting this failure.
  std::chrono::seconds NextDelay();
  void Succeeded() { failures_ = 0; }
  int Failures() const { return failures_; }

 private:
  int failures_ = 0;
};

}  // namespace corrections
