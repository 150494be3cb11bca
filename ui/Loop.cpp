/*
 * Runs the user-interface thread: it takes posted messages, front-end events and timers one at a
 * time, dispatches them, paints and publishes snapshots. The mutex guards the queue, the latest
 * snapshot and the event numbers, while the tree, timers and busy state belong to the loop thread
 * and are used without it. Handlers run with the mutex released, because they may post, publish or
 * start a nested loop on the same queue. RunModal, RunPending and RunFor differ mainly in when
 * they stop.
 */
#include "ui/Loop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ui/EventCheck.h"
#include "ui/InputEvents.h"
#include "ui/SnapshotBuilder.h"
#include "ui/Window.h"

namespace ui {

Loop& Loop::Get() {
  static Loop* loop = new Loop();  // lives for the process: other threads may still read snapshots at exit
  return *loop;
}

// The empty snapshot means readers get a valid pointer even before the first Publish.
Loop::Loop() : start_(std::chrono::steady_clock::now()) { latest_ = std::make_shared<Snapshot>(); }

bool Loop::IsUiThread() {
  std::thread::id none{};
  std::thread::id self = std::this_thread::get_id();
  // The exchange succeeds only while no thread is recorded, and so claims the role for the caller.
  // When it fails it loads the recorded id into none, which is then compared with the caller.
  return uiThread_.compare_exchange_strong(none, self) || none == self;
}

uint64_t Loop::NowMs() const {
  return uint64_t(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
          .count());
}

void Loop::PostWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard lock(mutex_);
    // The window is stored by number and looked up again when its turn comes, so a message to a
    // window that has gone by then is dropped.
    queue_.push_back(PostedMessage{NumberFromHandle(window), message, wParam, lParam});
  }
  changed_.notify_all();
}

void Loop::PostQuit(int exitCode) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(Quit{exitCode});
  }
  changed_.notify_all();
}

PostResult Loop::PostEvent(const Event& event) {
  PostResult result;
  {
    std::lock_guard lock(mutex_);
    // Checking, numbering and queueing share one lock, so the snapshot cannot change in between
    // and sequence numbers follow queue order.
    if (auto reason = CheckEvent(*latest_, event)) {
      result.reason = *reason;
      return result;
    }
    result.accepted = true;
    result.sequence = nextSequence_++;
    queue_.push_back(QueuedEvent{event, result.sequence});
  }
  changed_.notify_all();
  return result;
}

std::shared_ptr<const Snapshot> Loop::Latest() const {
  std::lock_guard lock(mutex_);
  return latest_;
}

std::shared_ptr<const Snapshot> Loop::WaitNewer(uint64_t revision, std::chrono::milliseconds timeout,
                                                const std::atomic<bool>* cancel) const {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, timeout,
                    [&] { return latest_->revision > revision || (cancel && cancel->load()); });
  return latest_;
}

void Loop::WakeWaiters() const {
  // Under the lock: a waiter that saw its cancel flag unset is waiting by now.
  { std::lock_guard lock(mutex_); }
  changed_.notify_all();
}

std::shared_ptr<const Snapshot> Loop::WaitFor(const std::function<bool(const Snapshot&)>& accept,
                                              std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  std::shared_ptr<const Snapshot> seen;
  bool ok = changed_.wait_for(lock, timeout, [&] {
    // The condition is also signalled for queue changes, so a snapshot already judged is skipped.
    // Holding it in seen keeps its address from being reused by a newer one. accept runs under the
    // mutex and must not call Loop methods that lock it.
    if (latest_ == seen) return false;
    seen = latest_;
    return accept(*latest_);
  });
  return ok ? latest_ : nullptr;
}

// The caller must hold the mutex.
void Loop::PublishLocked(std::shared_ptr<const Snapshot> snapshot) {
  latest_ = std::move(snapshot);
  changed_.notify_all();
}

void Loop::Publish(bool idle) {
  std::shared_ptr<Snapshot> next = BuildSnapshot();
  next->idle = idle;
  next->tickMs = uint32_t(NowMs());
  // Busy while the wait cursor shows or a receiver wait blocks the loop.
  next->busy.on = busyCount_ > 0 || !waitNote_.empty();
  next->busy.sinceMs = busyCount_ > 0 ? busySinceMs_ : waitStartMs_;
  next->busy.waitingFor = waitNote_;
  next->statusLine = statusLine_;
  next->busy.waitLimitMs = waitLimitMs_;
  next->busy.waitStartMs = waitStartMs_;
  // Only a busy picture tells when its action began: an idle one that merely handled
  // another timer tick is no news.
  next->busy.actionSinceMs = !next->busy.on ? 0 : inAction_ ? actionStartMs_ : next->busy.sinceMs;
  // Waiting for input and not busy: whatever comes next is a new action. (Outside every
  // loop, start-up code publishes "idle" pictures too; its wait cursor keeps its action.)
  if (idle && !next->busy.on) inAction_ = false;
  // Locked only now: the snapshot is built from state of the loop thread, and readers need not
  // wait for that.
  std::lock_guard lock(mutex_);
  next->lastEvent = lastEvent_;
  next->rejectedEvent = rejectedEvent_;
  next->rejectedReason = rejectedReason_;
  // Publish only what changed; the tick alone is no news.
  Snapshot same = *next;
  same.revision = latest_->revision;
  same.tickMs = latest_->tickMs;
  // Revision 0 means nothing has been published yet, so the first picture goes out without a
  // comparison.
  if (latest_->revision != 0 && same.stack == latest_->stack && same.imageLists == latest_->imageLists &&
      same.idle == latest_->idle && same.busy.on == latest_->busy.on &&
      same.busy.waitingFor == latest_->busy.waitingFor &&
      same.busy.waitStartMs == latest_->busy.waitStartMs &&
      same.busy.actionSinceMs == latest_->busy.actionSinceMs && same.lastEvent == latest_->lastEvent &&
      same.rejectedEvent == latest_->rejectedEvent && same.focus == latest_->focus &&
      same.messageBox == latest_->messageBox && same.inputPanel == latest_->inputPanel &&
      same.statusLine == latest_->statusLine)
    return;
  next->revision = latest_->revision + 1;
  PublishLocked(std::move(next));
}

void Loop::BeginAction() {
  inAction_ = true;
  actionStartMs_ = uint32_t(NowMs());
}

void Loop::BeginWait() {
  // Only the step from 0 to 1 changes what is shown; nested waits just count.
  if (busyCount_++ == 0) {
    busySinceMs_ = uint32_t(NowMs());
    if (!inAction_) BeginAction();
    Publish();
  }
}

void Loop::EndWait() {
  // An EndWait without a matching BeginWait is ignored, which keeps the count from going negative.
  if (busyCount_ == 0) return;
  if (--busyCount_ == 0) Publish();
}

int Loop::SuspendWait() {
  int count = busyCount_;
  if (count > 0) {
    // Setting the count to 1 lets a single EndWait reach zero and publish once. With three nested
    // waits the cursor goes at once and 3 is returned for ResumeWait.
    busyCount_ = 1;
    EndWait();
  }
  return count;
}

void Loop::ResumeWait(int count) {
  if (count <= 0) return;
  // BeginWait has to start from 0 to show the cursor and publish; the saved depth is put back
  // afterwards. The busy time therefore starts anew after the modal window.
  busyCount_ = 0;
  BeginWait();
  busyCount_ = count;
}

void Loop::SetStatusLine(std::vector<StatusLineItem> items) {
  if (items == statusLine_) return;
  statusLine_ = std::move(items);
  Publish();
}

void Loop::SetWaitNote(const std::wstring& operation, uint32_t limitMs) {
  waitNote_ = operation;
  waitLimitMs_ = operation.empty() ? 0 : limitMs;
  waitStartMs_ = operation.empty() ? 0 : uint32_t(NowMs());
  if (!operation.empty() && !inAction_) BeginAction();
  Publish();
}

uint64_t Loop::NextTimerDue() const {
  // Stays at the maximum when there are no timers, so it does not shorten a wait.
  uint64_t due = UINT64_MAX;
  for (const auto& [key, timer] : Tree().timers) due = std::min(due, timer.dueMs);
  return due;
}

// Fires at most one timer, the one longest overdue, and returns whether there was one to deal
// with.
bool Loop::FireDueTimer() {
  WindowTree& tree = Tree();
  uint64_t now = NowMs();
  auto due = tree.timers.end();
  for (auto it = tree.timers.begin(); it != tree.timers.end(); ++it)
    if (it->second.dueMs <= now && (due == tree.timers.end() || it->second.dueMs < due->second.dueMs))
      due = it;
  if (due == tree.timers.end()) return false;
  // Copied because the handler may remove or change this timer while it runs.
  TimerKey key = due->first;
  Timer timer = due->second;
  // The next tick counts from now: a handler slower than the period never queues up ticks.
  due->second.dueMs = now + std::max<UINT>(timer.periodMs, 1);
  HWND window = HandleFromNumber(key.window);
  // A timer with window 0 belongs to no window and is kept. One whose window has gone is removed
  // here, without a tick.
  if (key.window != 0 && !tree.Get(window)) {
    tree.timers.erase(key);
    return true;
  }
  BeginAction();
  if (timer.procedure)
    timer.procedure(window, WM_TIMER, key.id, DWORD(now));
  else if (Window* w = tree.Get(window))
    Dispatch(*w, WM_TIMER, key.id, 0);
  return true;
}

// Returns false only when the deadline passed with no item taken and no timer due.
bool Loop::Step(uint64_t deadlineMs) {
  if (FireDueTimer()) return true;
  std::unique_lock lock(mutex_);
  while (queue_.empty()) {
    uint64_t now = NowMs();
    uint64_t wake = std::min(deadlineMs, NextTimerDue());
    if (wake <= now) {
      // The timer's handler may post to the queue, which would deadlock if the mutex were still
      // held.
      lock.unlock();
      return FireDueTimer();
    }
    // The cap keeps the wait within the signed range of milliseconds when RunModal passes
    // UINT64_MAX and no timer is set; the loop simply waits again.
    changed_.wait_for(lock, std::chrono::milliseconds(std::min<uint64_t>(wake - now, 60000)));
  }
  // Taken off the queue before it is handled, so that a nested loop started by the handler
  // continues with the next item.
  Item item = std::move(queue_.front());
  queue_.pop_front();
  lock.unlock();
  Handle(item);
  return true;
}

void Loop::Handle(Item& item) {
  BeginAction();
  if (auto* posted = std::get_if<PostedMessage>(&item)) {
    WindowTree& tree = Tree();
    if (posted->window == NumberFromHandle(HWND_BROADCAST)) {
      // Handles are copied first, and each is looked up again, because a handler may create or
      // destroy windows during the broadcast.
      std::vector<HWND> tops;
      for (Window* w : tree.stack) tops.push_back(w->Handle());
      for (HWND h : tops)
        if (Window* w = tree.Get(h)) Dispatch(*w, posted->message, posted->wParam, posted->lParam);
    } else if (Window* w = tree.Get(HandleFromNumber(posted->window))) {
      Dispatch(*w, posted->message, posted->wParam, posted->lParam);
    }
  } else if (auto* queued = std::get_if<QueuedEvent>(&item)) {
    Publish();  // the event is checked against the tree as it is now
    std::optional<std::string> reason = CheckEvent(*Latest(), queued->event);
    {
      // Taken: a handler that opens a modal window reports it from inside its loop.
      std::lock_guard lock(mutex_);
      lastEvent_ = queued->sequence;
      if (reason) rejectedEvent_ = queued->sequence, rejectedReason_ = *reason;
    }
    if (!reason) {
      penHold_ = queued->event.type == EventType::PenDown && queued->event.hold;
      reason = ApplyEvent(queued->event);
      penHold_ = false;
      if (reason) {
        std::lock_guard lock(mutex_);
        rejectedEvent_ = queued->sequence;
        rejectedReason_ = *reason;
      }
    }
  } else if (auto* quit = std::get_if<Quit>(&item)) {
    // Only a flag: nested RunModal loops each see it and return, one after another, until
    // RunUntilQuit clears it.
    quit_ = true;
    quitCode_ = quit->code;
  }
}

void Loop::PaintPending() {
  WindowTree& tree = Tree();
  // Parents before children, as the screen is painted; a paint may invalidate others.
  for (int round = 0; round < 4; ++round) {
    // Collected before painting, since paint handlers may change the tree being walked. Four
    // rounds bound a window that invalidates itself on each paint; what is left waits for the next
    // call.
    std::vector<HWND> pending;
    for (const auto& [number, w] : tree.windows)
      if (w->paintPending && !w->destroyed && !w->painting && IsWindowVisible(w->Handle()))
        pending.push_back(w->Handle());
    if (pending.empty()) return;
    std::sort(pending.begin(), pending.end(),
              [](HWND a, HWND b) { return NumberFromHandle(a) < NumberFromHandle(b); });
    for (HWND h : pending) UpdateWindow(h);
  }
}

void Loop::RunModal(const std::function<bool()>& done) {
  // Counts running loops, so that Publish() without an argument knows whether it is called from
  // inside one. The destructor lowers the count even if a handler throws.
  struct Depth {
    int& d;
    explicit Depth(int& x) : d(x) { ++d; }
    ~Depth() { --d; }
  } depth(depth_);
  PaintPending();
  Publish(true);
  while (!done() && !quit_) {
    Step(UINT64_MAX);
    PaintPending();
    // A window that just ended is still in the tree: the picture is not one to act on
    // until the loop that continues has published.
    Publish(!done());
  }
  if (depth_ == 1) Publish(true);  // the outermost loop ends: nothing is being handled any more
}

int Loop::RunUntilQuit() {
  // The condition never holds, so only a posted quit ends this loop.
  RunModal([] { return false; });
  quit_ = false;
  return quitCode_;
}

void Loop::RunPending() {
  struct Depth {
    int& d;
    explicit Depth(int& x) : d(x) { ++d; }
    ~Depth() { --d; }
  } depth(depth_);
  PaintPending();
  Publish(true);
  // Each turn handles at most one timer and one item, and a turn with neither ends the loop. Items
  // that handlers post meanwhile are run too.
  for (;;) {
    bool any = FireDueTimer();
    {
      std::unique_lock lock(mutex_);
      if (!queue_.empty()) {
        Item item = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        Handle(item);
        any = true;
      }
    }
    if (!any) break;
    PaintPending();
    Publish(true);
  }
  PaintPending();
  Publish(true);
}

void Loop::RunFor(std::chrono::milliseconds duration) {
  struct Depth {
    int& d;
    explicit Depth(int& x) : d(x) { ++d; }
    ~Depth() { --d; }
  } depth(depth_);
  uint64_t end = NowMs() + uint64_t(duration.count());
  PaintPending();
  Publish(true);
  while (NowMs() < end && !quit_) {
    // The end time is also the deadline of the wait, so an idle loop returns on time; a slow
    // handler can still overrun it.
    Step(end);
    PaintPending();
    Publish(true);
  }
}

}  // namespace ui
