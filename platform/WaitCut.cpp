/*
 * Lets long waits end early by splitting them into slices and looking between slices for a cut of
 * the whole process or a cancel of this thread. CutWaits raises a counter; a WaitBudget remembers
 * its value at the start and is over once it differs. WaitOrCut and SleepOrCut both run on such a
 * budget.
 */
#include "platform/WaitCut.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/WaitConstants.h"

namespace platform {
namespace {

std::atomic<uint64_t> cutGeneration{0};
// A wait looks for a cut this often; the cut then ends it within this time.
constexpr uint32_t kSliceMs = 20;
thread_local const WaitCancel* threadCancel = nullptr;

}  // namespace

void CutWaits() { cutGeneration.fetch_add(1); }

bool WaitsCut() { return cutGeneration.load() != 0; }

// The cancel object is kept by address and must outlive the scope. Scopes nest: the inner one
// replaces the outer until it ends.
WaitCancelScope::WaitCancelScope(const WaitCancel& cancel) : outer_(threadCancel) { threadCancel = &cancel; }
WaitCancelScope::~WaitCancelScope() { threadCancel = outer_; }

bool WaitsCutHere() { return WaitsCut() || (threadCancel != nullptr && threadCancel->Cancelled()); }

WaitBudget::WaitBudget(uint32_t timeoutMs)
    : generation_(cutGeneration.load()),
      cancel_(threadCancel),
      limitMs_(generation_ != 0 ? std::min(timeoutMs, kCutWaitLimitMs) : timeoutMs),
      start_(std::chrono::steady_clock::now()) {}

bool WaitBudget::Over() const { return RemainingMs() == 0; }

uint32_t WaitBudget::RemainingMs() const {
  if (cutGeneration.load() != generation_) return 0;
  if (cancel_ != nullptr && cancel_->Cancelled()) return 0;
  if (limitMs_ == kWaitInfinite) return kWaitInfinite;
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
          .count();
  return elapsed >= limitMs_ ? 0 : limitMs_ - static_cast<uint32_t>(elapsed);
}

bool WaitOrCut(Event& event, uint32_t timeoutMs) {
  const WaitBudget budget(timeoutMs);
  for (;;) {
    const uint32_t remaining = budget.RemainingMs();
    if (remaining == 0) return event.Wait(0);  // a signal that came just in time still counts
    // A limit of 50 ms is waited as about 20, 20 and 10.
    if (event.Wait(std::min(remaining, kSliceMs))) return true;
  }
}

void SleepOrCut(uint32_t ms) {
  const WaitBudget budget(ms);
  for (uint32_t remaining; (remaining = budget.RemainingMs()) != 0;)
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(remaining, kSliceMs)));
}

}  // namespace platform
