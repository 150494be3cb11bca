#pragma once
// The message loop of the user-interface thread. Other threads post messages and
// front-end events into its queue and read the snapshots it publishes; only the loop
// thread runs window procedures and touches the window tree.
//
// One item at a time: a posted message, a front-end event or a due timer is dispatched,
// windows that need painting are painted, and a snapshot is published when anything
// changed. DoModal, DialogBox and MessageBox run nested loops of the same kind until their
// window ends.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>

#include "ui/Event.h"
#include "ui/Snapshot.h"
#include "win32/Types.h"

namespace ui {

class Loop {
 public:
  static Loop& Get();

  // --- Any thread ---
  void PostWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void PostQuit(int exitCode);
  // Checks the event against the latest snapshot and queues it; refused events change
  // nothing. The loop checks it again when it comes to apply it.
  PostResult PostEvent(const Event& event);
  std::shared_ptr<const Snapshot> Latest() const;
  // The first snapshot with a revision above `revision`, or the latest after the time-out.
  // With `cancel`, also returns (with the latest) once *cancel is set and WakeWaiters is
  // called, so that a thread that waits for snapshots without a period can be stopped.
  std::shared_ptr<const Snapshot> WaitNewer(uint64_t revision, std::chrono::milliseconds timeout,
                                            const std::atomic<bool>* cancel = nullptr) const;
  void WakeWaiters() const;
  // The first snapshot for which `accept` holds, or nullptr after the time-out.
  std::shared_ptr<const Snapshot> WaitFor(const std::function<bool(const Snapshot&)>& accept,
                                          std::chrono::milliseconds timeout) const;

  // --- The user-interface thread ---
  // The user-interface thread is the first thread that touches the window tree.
  bool IsUiThread();
  // Makes the calling thread the user-interface thread.
  void AdoptThisThread() { uiThread_ = std::this_thread::get_id(); }

  // Runs items until done() holds (checked before each item) or a quit is posted.
  void RunModal(const std::function<bool()>& done);
  // The program's own loop: runs until PostQuitMessage; returns its exit code.
  int RunUntilQuit();
  // Handles what is queued now and the timers that are due, without waiting.
  void RunPending();
  // Handles items for about `duration` (timers fire as they fall due).
  void RunFor(std::chrono::milliseconds duration);
  bool QuitRequested() const { return quit_; }
  void ClearQuit() { quit_ = false; }

  // Builds a snapshot of the tree and publishes it when it differs from the last one.
  // From inside a handler it is not an idle picture; outside every loop (nothing is
  // being handled, as when the last modal window has closed) it is.
  void Publish() { Publish(depth_ == 0); }
  // The wait cursor: counted, so that nested CWaitCursor objects work; each change of
  // the shown state publishes at once, as the loop is about to be blocked.
  void BeginWait();
  void EndWait();
  bool Busy() const { return busyCount_ > 0; }
  // A modal window lifts the wait cursor while it runs: Suspend returns the count to give
  // back to Resume.
  int SuspendWait();
  void ResumeWait(int count);
  // What a blocking receiver call waits for, and at most how long: the loop counts as busy
  // until the note is cleared with an empty operation. A receiver::WaitObserver of the
  // program calls this from OnWaitStarted and clears it in OnWaitEnded (both run on the
  // user-interface thread, which the command blocks).
  void SetWaitNote(const std::wstring& operation, uint32_t limitMs);

  // The status line that every snapshot carries from now on; publishes when it changed.
  // User-interface thread.
  void SetStatusLine(std::vector<StatusLineItem> items);

  // Milliseconds of the loop's clock (steady).
  uint64_t NowMs() const;

  // Whether the pen-down being handled was a tap-and-hold (the platform's recognition).
  bool PenDownIsHold() const { return penHold_; }

 private:
  Loop();
  struct PostedMessage {
    uint32_t window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  struct QueuedEvent {
    Event event;
    uint64_t sequence;
  };
  struct Quit {
    int code;
  };
  using Item = std::variant<PostedMessage, QueuedEvent, Quit>;

  // Takes the next item, waiting until `deadlineMs` at most; fires due timers first.
  bool Step(uint64_t deadlineMs);
  bool FireDueTimer();
  void Handle(Item& item);
  void PaintPending();
  uint64_t NextTimerDue() const;
  void PublishLocked(std::shared_ptr<const Snapshot> snapshot);
  // idle: the loop itself publishes while it waits for its next item.
  void Publish(bool idle);

  std::atomic<std::thread::id> uiThread_{};
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;  // queue or snapshot
  std::deque<Item> queue_;
  std::shared_ptr<const Snapshot> latest_;
  uint64_t nextSequence_ = 1;
  uint64_t lastEvent_ = 0;
  uint64_t rejectedEvent_ = 0;
  std::string rejectedReason_;
  bool quit_ = false;
  int quitCode_ = 0;
  int busyCount_ = 0;
  uint32_t busySinceMs_ = 0;
  std::wstring waitNote_;
  std::vector<StatusLineItem> statusLine_;
  uint32_t waitLimitMs_ = 0, waitStartMs_ = 0;
  // The user's action under way: from the moment the loop took the item being handled
  // (or, outside any item, from when the program turned busy) until the loop next waits
  // for input. One action may run many receiver waits.
  bool inAction_ = false;
  uint32_t actionStartMs_ = 0;
  void BeginAction();
  bool penHold_ = false;
  int depth_ = 0;  // loops running on the user-interface thread
  std::chrono::steady_clock::time_point start_;
  friend class EventApplier;
};

}  // namespace ui
