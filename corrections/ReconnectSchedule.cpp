/*
 * Turns the count of failures in a row into a wait: the 12th gives 10 s, the 17th 320 s cut to
 * 300.
 */
#include "corrections/ReconnectSchedule.h"

#include <algorithm>

namespace corrections {

std::chrono::seconds ReconnectSchedule::NextDelay() {
  ++failures_;
  if (failures_ <= kQuickAttempts) return kFirstDelay;
  // The cap keeps the shift small however many failures pile up.
  const int doublings = std::min(failures_ - kQuickAttempts, 10);
  return std::min(kLongestDelay, kFirstDelay * (1 << doublings));
}

}  // namespace corrections
