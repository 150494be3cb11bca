#include "app/LinkWatch.h"

#include "receiver/GnssReceiver.h"

namespace app {

LinkWatch::LinkWatch(CGnssReceiver& receiver, bool externalGps, std::function<void()> tellLost)
    : receiver_(receiver), externalGps_(externalGps), tellLost_(std::move(tellLost)) {}

void LinkWatch::Tick(uint64_t nowMs) {
  if (reopening_) return;
  if (!lost_) {
    if (receiver_.IsReaderRunning()) return;
    lost_ = true;
    nextReopenMs_ = nowMs;
    if (tellLost_ && !telling_) {
      telling_ = true;
      tellLost_();  // while the message shows, later ticks already try to reopen
      telling_ = false;
    }
    return;
  }
  if (nowMs < nextReopenMs_) return;
  reopening_ = true;
  const bool back = receiver_.Reopen() != 0;
  if (back && !externalGps_) {
    // As at start-up: a receiver that restarted has forgotten them.
    receiver_.EnableTimeToFixOutput();
    receiver_.EnableA2DOutput();
  }
  reopening_ = false;
  lost_ = !back;
  nextReopenMs_ = nowMs + kReopenEveryMs;
}

}  // namespace app
