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
#include "receiver/WaitObserver.h"
#include "web/WaitStatus.h"

namespace web {

class ReceiverWaitBridge : public receiver::WaitObserver {
 public:
  explicit ReceiverWaitBridge(WaitStatus& status) : status_(status) {}
  void OnWaitStarted(std::string_view operation, uint32_t limitMs) override;
  void OnWaitEnded(std::string_view operation, bool answered) override;

 private:
  WaitStatus& status_;
  bool noted_ = false;  // the loop's wait note was set by this bridge
};

}  // namespace web
