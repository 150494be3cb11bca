#pragma once
// A single-threaded poll loop: file descriptors, timers, and work posted from other
// threads (network clients). Everything that touches a simulator's state runs on
// the loop's thread, so the state needs no locks.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace sim {

class EventLoop {
 public:
  using Clock = std::chrono::steady_clock;
  using TimerId = uint64_t;

  EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;
  ~EventLoop();

  // events() is asked before every poll; 0 means "not now": the fd is skipped and the
  // loop wakes again within 50 ms to ask once more.
  void Watch(int fd, std::function<short()> events, std::function<void(short revents)> onReady);
  void Unwatch(int fd);

  TimerId After(Clock::duration delay, std::function<void()> action);
  TimerId At(Clock::time_point when, std::function<void()> action);
  void Cancel(TimerId id);

  void Post(std::function<void()> action);  // any thread
  void Stop();                              // any thread
  bool Stopping() const { return stop_; }

  // SIGINT and SIGTERM stop the loop; so does end of file on standard input when it
  // is a pipe or a socket (a parent that dies takes the simulator with it). A
  // terminal or /dev/null on standard input is ignored, so `ombrel-sim … &` works.
  void StopOnSignalsAndInputClose();

  int Run();  // until Stop; returns 0

 private:
  struct Watched {
    int fd;
    std::function<short()> events;
    std::function<void(short)> onReady;
  };
  void Wake();
  void RunDuePosts();

  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::vector<Watched> watched_;
  std::multimap<Clock::time_point, std::pair<TimerId, std::function<void()>>> timers_;
  TimerId nextTimer_ = 1;
  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;
  volatile bool stop_ = false;
};

}  // namespace sim
