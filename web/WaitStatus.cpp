/*
 * Keeps one record of the foreground wait and one of the background wait, and tells a listener
 * when either changes. The Begin and End methods change the record and raise the version under the
 * status lock, release it, then call Notify. Readers take a copy through Current, which works out
 * the elapsed times at that moment. The listener and the canceller have mutexes of their own, so
 * their callbacks can read the status without a deadlock.
 */
#include "web/WaitStatus.h"

namespace web {

void WaitStatus::Begin(std::string_view operation, uint32_t limitMs) {
  {
    std::lock_guard lock(mutex_);
    view_.active = true;
    view_.operation = std::string(operation);
    view_.limitMs = limitMs;
    started_ = std::chrono::steady_clock::now();
    // Raised under the same lock as the view, so whoever sees the new version also reads the new
    // wait.
    ++version_;
  }
  // Called after the status lock is released, because the listener may call Current or Version,
  // which take it.
  Notify();
}

void WaitStatus::End() {
  {
    std::lock_guard lock(mutex_);
    // An End without a wait changes nothing: the version stays and the listener is not run.
    if (!view_.active) return;
    // Resetting the view would wipe the background wait too, which may still be under way, so it
    // is carried across.
    const View::Background background = view_.background;
    view_ = View{};
    view_.background = background;
    ++version_;
  }
  Notify();
}

void WaitStatus::BeginBackground(std::string_view operation, uint32_t limitMs) {
  {
    std::lock_guard lock(mutex_);
    // A background wait begun while another is active replaces it, since there is one slot.
    view_.background = {true, std::string(operation), limitMs, 0};
    backgroundStarted_ = std::chrono::steady_clock::now();
    ++version_;
  }
  Notify();
}

void WaitStatus::EndBackground() {
  {
    std::lock_guard lock(mutex_);
    if (!view_.background.active) return;
    view_.background = {};
    ++version_;
  }
  Notify();
}

WaitStatus::View WaitStatus::Current() const {
  std::lock_guard lock(mutex_);
  // The elapsed times go into this copy; the stored view keeps zero in both.
  View view = view_;
  if (view.active)
    view.waitedMs = uint64_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_)
            .count());
  if (view.background.active)
    view.background.waitedMs = uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - backgroundStarted_)
                                            .count());
  return view;
}

uint64_t WaitStatus::Version() const {
  std::lock_guard lock(mutex_);
  return version_;
}

void WaitStatus::SetListener(std::function<void()> listener) {
  // Waits for a running listener to return. A listener must therefore not call SetListener, Begin
  // or End itself, as this mutex is not recursive.
  std::lock_guard lock(listenerMutex_);
  listener_ = std::move(listener);
}

void WaitStatus::SetCanceller(std::function<void()> canceller) {
  std::lock_guard lock(cancellerMutex_);
  canceller_ = std::move(canceller);
}

bool WaitStatus::Cancel() {
  // The limit must exceed 10000 ms: a wait of exactly 10000 is refused, one of 120000 goes on to
  // the canceller.
  if (!Cancellable(Current())) return false;
  std::lock_guard lock(cancellerMutex_);
  if (!canceller_) return false;
  canceller_();
  return true;
}

void WaitStatus::Notify() {
  // Held while the listener runs, so SetListener(nullptr) returns only once no call is
  // under way and the server may go.
  std::lock_guard lock(listenerMutex_);
  if (listener_) listener_();
}

}  // namespace web
