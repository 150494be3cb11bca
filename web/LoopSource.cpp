/*
 * Forwards each call to the loop that ui::Loop::Get() returns, keeping no state here.
 */
#include "ui/Loop.h"
#include "web/UiSource.h"

namespace web {

std::shared_ptr<const ui::Snapshot> LoopSource::Latest() const { return ui::Loop::Get().Latest(); }

// The flag is passed by address, not copied, so a stop requested during the wait can be noticed;
// it must outlive the call.
std::shared_ptr<const ui::Snapshot> LoopSource::WaitNewer(uint64_t revision,
                                                          std::chrono::milliseconds timeout,
                                                          const std::atomic<bool>& cancel) const {
  return ui::Loop::Get().WaitNewer(revision, timeout, &cancel);
}

void LoopSource::WakeWaiters() const { ui::Loop::Get().WakeWaiters(); }

ui::PostResult LoopSource::Post(const ui::Event& event) { return ui::Loop::Get().PostEvent(event); }

uint64_t LoopSource::NowMs() const { return ui::Loop::Get().NowMs(); }

}  // namespace web
