#pragma once
// Watches the receiver link while the main menu runs. When the reader has ended (a
// receiver unplugged, a line that failed), the user is told once ("The receiver link
// was lost") and the receiver is opened again every few seconds, its search trying the
// rate that worked before first; once it answers, the outputs that start-up switched on
// are switched on again and whatever the user had open carries on: the status pages
// poll the same receiver object and are live again.
//
// Logic only: Tick is called about once a second on the user-interface thread
// (LinkWatchTimer does that); telling the user is a hook.
#include <cstdint>
#include <functional>

class CGnssReceiver;

namespace app {

class LinkWatch {
 public:
  static constexpr uint64_t kReopenEveryMs = 3000;

  // The receiver is open and reading (the menu runs only after Open succeeded). tellLost
  // shows the message; it may run a nested loop in which Tick comes again.
  LinkWatch(CGnssReceiver& receiver, bool externalGps, std::function<void()> tellLost);

  void Tick(uint64_t nowMs);
  bool Lost() const { return lost_; }

 private:
  CGnssReceiver& receiver_;
  bool externalGps_;
  std::function<void()> tellLost_;
  bool lost_ = false;
  bool telling_ = false;
  bool reopening_ = false;
  uint64_t nextReopenMs_ = 0;
};

}  // namespace app
