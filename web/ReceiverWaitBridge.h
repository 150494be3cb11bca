#pragma once
// Connects a receiver's wait observer to the front-end:
//
//   web::WaitStatus waits;
//   web::ReceiverWaitBridge bridge(waits);
//   receiver.SetWaitObserver(&bridge);         // before the receiver's first command
//   web::Server server(source, {.listen = options, .waitStatus = &waits});
//
// Each wait goes to the wait status (read by the server from any thread, so that waiting
// pages wake while the user-interface thread is blocked) and, when the receiver waits on
// the user-interface thread, into the loop's wait note, which makes the snapshots busy:
// events are refused until the wait is over. The receiver sees only its observer.
//
// The user may cancel a long wait of the user-interface thread (WaitStatus::Cancel): it
// ends at once, failing as a time-out does, and so do the later waits of the same action
// (until the loop takes the user's next event), so that the operation gives up.
#include <atomic>
#include <optional>

#include "platform/WaitCut.h"
#include "receiver/WaitObserver.h"
#include "web/WaitStatus.h"

namespace web {

class ReceiverWaitBridge : public receiver::WaitObserver {
 public:
  explicit ReceiverWaitBridge(WaitStatus& status);
  ~ReceiverWaitBridge() override;
  void OnWaitStarted(std::string_view operation, uint32_t limitMs) override;
  void OnWaitEnded(std::string_view operation, bool answered) override;

 private:
  WaitStatus& status_;
  bool noted_ = false;  // the loop's wait note was set by this bridge
  platform::WaitCancel cancel_;
  std::optional<platform::WaitCancelScope> uiThreadCancel_;  // made on the user-interface thread
  std::atomic<uint64_t> cancelledDuringEvent_{0};            // the loop's last event at the cancel
};

}  // namespace web
