#pragma once
// Connects a receiver's wait observer to the front-end's wait status:
//
//   web::WaitStatus waits;
//   web::ReceiverWaitBridge bridge(waits);
//   receiver.SetWaitObserver(&bridge);         // before the receiver's first command
//   web::Server server(source, {.listen = options, .waitStatus = &waits});
//
// The receiver stays unaware of the user interface; it only sees its observer interface.
#include "receiver/WaitObserver.h"
#include "web/WaitStatus.h"

namespace web {

class ReceiverWaitBridge : public receiver::WaitObserver {
 public:
  explicit ReceiverWaitBridge(WaitStatus& status) : status_(status) {}
  void OnWaitStarted(std::string_view operation, uint32_t limitMs) override {
    status_.Begin(operation, limitMs);
  }
  void OnWaitEnded(std::string_view, bool) override { status_.End(); }

 private:
  WaitStatus& status_;
};

}  // namespace web
