#pragma once
// The signals that ask a program to end (SIGINT, SIGTERM, SIGHUP), turned into a call on
// a thread of its own, where anything may be done: the handler itself only writes the
// signal's number to a pipe (and keeps errno as it found it, as the interrupted code
// expects). The first signal calls `onFirst(signal)`; a second one ends the process at
// once with 128 + its number, for a program that does not end by itself.
//
//   platform::EndSignals signals([](int) { ui::Loop::Get().PostQuit(0); });
//   ...
//   if (signals.Received()) status = 128 + signals.Received();
#include <atomic>
#include <functional>
#include <thread>

namespace platform {

class EndSignals {
 public:
  explicit EndSignals(std::function<void(int signal)> onFirst);
  // Puts the default actions back and ends the thread.
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // The signal that asked the program to end, 0 when none did.
  int Received() const { return received_; }

  static constexpr int kSignals[] = {2 /* SIGINT */, 15 /* SIGTERM */, 1 /* SIGHUP */};

 private:
  std::function<void(int)> onFirst_;
  std::atomic<int> received_{0};
  int pipe_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace platform
