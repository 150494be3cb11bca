#pragma once
// Watches the receiver link while the main menu runs. When the reader has ended (a
// receiver unplugged, a line that failed), the user is told once ("The receiver link
// was lost") and the receiver is opened again every few seconds, its search trying the
// rate that worked before first; once it answers, the outputs that start-up switched on
// are switched on again, the user hears that it is back, and whatever the user had open
// carries on: the status pages poll the same receiver object and are live again.
//
// The reopen runs on a thread of its own, so that a silent receiver (a search of many
// seconds) never holds up the screen; while it runs, the gate refuses every other call to
// the receiver. Tick is called about once a second on the user-interface thread
// (LinkWatchTimer does that); telling the user is a hook.
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "app/ReceiverGate.h"
#include "platform/WaitCut.h"

namespace app {

struct LinkWatchHooks {
  // Shows that the link was lost; may run a nested loop in which Tick comes again.
  std::function<void()> tellLost;
  // The receiver is back while tellLost still shows: close what it shows.
  std::function<void()> closeLost;
  // The receiver is back (after tellLost has returned).
  std::function<void()> tellBack;
};

class LinkWatch {
 public:
  static constexpr uint64_t kReopenEveryMs = 3000;

  // The receiver behind `gate` is open and reading (the menu runs only after Open
  // succeeded).
  LinkWatch(ReceiverGate& gate, bool externalGps, LinkWatchHooks hooks);
  // Stop().
  ~LinkWatch();
  LinkWatch(const LinkWatch&) = delete;
  LinkWatch& operator=(const LinkWatch&) = delete;

  void Tick(uint64_t nowMs);
  bool Lost() const { return lost_; }
  // A reopen was started and Tick has not yet taken its result.
  bool Reopening() const { return job_.joinable(); }
  // Ends a reopen under way (its waits end at once, its search stops) and waits for it;
  // the receiver may then be half open, which Close handles. Watches no more.
  void Stop();

 private:
  void StartReopen();
  void TakeReopenResult(uint64_t nowMs);

  ReceiverGate& gate_;
  bool externalGps_;
  LinkWatchHooks hooks_;
  bool lost_ = false;
  bool stopped_ = false;
  bool telling_ = false;
  bool backWhileTelling_ = false;
  uint64_t nextReopenMs_ = 0;
  std::thread job_;
  std::atomic<bool> jobDone_{false};
  std::atomic<bool> jobBack_{false};
  platform::WaitCancel cancel_;
};

}  // namespace app
