#include "app/LinkWatch.h"

namespace app {

LinkWatch::LinkWatch(ReceiverGate& gate, bool externalGps, LinkWatchHooks hooks)
    : gate_(gate), externalGps_(externalGps), hooks_(std::move(hooks)) {}

LinkWatch::~LinkWatch() { Stop(); }

void LinkWatch::Stop() {
  stopped_ = true;
  cancel_.Cancel();
  if (job_.joinable()) job_.join();
}

void LinkWatch::Tick(uint64_t nowMs) {
  if (stopped_) return;
  if (job_.joinable()) {
    if (jobDone_.load()) TakeReopenResult(nowMs);
    return;
  }
  if (!lost_) {
    if (gate_.IsReaderRunning()) return;
    lost_ = true;
    nextReopenMs_ = nowMs;
    if (hooks_.tellLost && !telling_) {
      telling_ = true;
      hooks_.tellLost();  // while the message shows, later ticks already try to reopen
      telling_ = false;
      if (backWhileTelling_) {
        backWhileTelling_ = false;
        if (hooks_.tellBack) hooks_.tellBack();
      }
    }
    return;
  }
  if (nowMs >= nextReopenMs_) StartReopen();
}

void LinkWatch::StartReopen() {
  jobDone_ = false;
  job_ = std::thread([this] {
    const platform::WaitCancelScope cancellable(cancel_);
    const auto held = gate_.Hold();
    CGnssReceiver& receiver = gate_.Receiver();
    bool back = receiver.Reopen() != 0;
    if (back && !externalGps_) {
      // As at start-up: a receiver that restarted has forgotten them.
      receiver.EnableTimeToFixOutput();
      receiver.EnableA2DOutput();
    }
    jobBack_ = back;
    jobDone_ = true;
  });
}

void LinkWatch::TakeReopenResult(uint64_t nowMs) {
  job_.join();
  const bool back = jobBack_.load();
  lost_ = !back;
  nextReopenMs_ = nowMs + kReopenEveryMs;
  if (!back) return;
  if (telling_) {
    // The lost message still shows: it closes, and its nested loop returns to the Tick
    // that showed it, which tells that the receiver is back.
    backWhileTelling_ = true;
    if (hooks_.closeLost) hooks_.closeLost();
  } else if (hooks_.tellBack) {
    hooks_.tellBack();
  }
}

}  // namespace app
