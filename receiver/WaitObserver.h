#pragma once
// Lets a user interface follow the receiver's blocking waits ("waiting for the receiver,
// 37 s of at most 120 s") without the receiver knowing anything about the interface.
#include <cstdint>
#include <string_view>

namespace receiver {

class WaitObserver {
 public:
  virtual ~WaitObserver() = default;

  // A command of `operation` (the receiver operation's name, e.g. "LoadSourceTable")
  // starts waiting at most limitMs for the receiver. Called on the thread that runs the
  // command, just before it blocks; a multi-step operation reports each of its waits.
  // A wait that is no command (Open listening at one rate, a pause) comes under one of
  // the names of receiver/WaitNames.h instead.
  virtual void OnWaitStarted(std::string_view operation, uint32_t limitMs) = 0;

  // The wait begun by the last OnWaitStarted is over: answered is true when the receiver
  // answered in time, false on time-out.
  virtual void OnWaitEnded(std::string_view operation, bool answered) = 0;
};

}  // namespace receiver
