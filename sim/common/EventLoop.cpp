/*
 * Runs one thread's work from a single poll call: watched descriptors, timers and actions posted
 * from elsewhere. A pipe that is polled with the rest interrupts the wait; Post, Stop and the
 * signal handler each write a byte to it. Each round of Run drains the pipe, then runs posted
 * actions, ready descriptors and due timers in that order. Handlers may change the watch list and
 * the timers while they are being worked through.
 */
#include "sim/common/EventLoop.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace sim {
namespace {
// Global because a signal handler gets no context. It holds one descriptor, so signals reach the
// loop that registered last; -1 means none.
std::atomic<int> gSignalWakeFd{-1};

// Does no more than load an atomic and call write, which is allowed in a signal handler. The byte
// 's' tells Run to stop.
void OnStopSignal(int) {
  int fd = gSignalWakeFd.load();
  if (fd >= 0) {
    char c = 's';
    [[maybe_unused]] ssize_t n = write(fd, &c, 1);
  }
}
}  // namespace

EventLoop::EventLoop() {
  int fds[2];
  // Non-blocking on both ends: Run can read until the pipe is empty, and a writer does not hang on
  // a full one.
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
  }
}

EventLoop::~EventLoop() {
  // Done before closing, so that a late signal does not write to a closed descriptor. Another
  // loop's registration is left alone.
  if (gSignalWakeFd.load() == wakeWrite_) gSignalWakeFd.store(-1);
  if (wakeRead_ >= 0) close(wakeRead_);
  if (wakeWrite_ >= 0) close(wakeWrite_);
}

// Replaces an earlier entry for the same descriptor. The events function is asked anew in every
// round and may return 0 for "not now".
void EventLoop::Watch(int fd, std::function<short()> events, std::function<void(short)> onReady) {
  Unwatch(fd);
  watched_.push_back({fd, std::move(events), std::move(onReady)});
}

void EventLoop::Unwatch(int fd) {
  for (auto it = watched_.begin(); it != watched_.end(); ++it) {
    if (it->fd == fd) {
      watched_.erase(it);
      return;
    }
  }
}

EventLoop::TimerId EventLoop::After(Clock::duration delay, std::function<void()> action) {
  return At(Clock::now() + delay, std::move(action));
}

EventLoop::TimerId EventLoop::At(Clock::time_point when, std::function<void()> action) {
  TimerId id = nextTimer_++;
  timers_.emplace(when, std::make_pair(id, std::move(action)));
  return id;
}

// The timers are ordered by time, so the id has to be searched for. An id that has already run is
// ignored.
void EventLoop::Cancel(TimerId id) {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->second.first == id) {
      timers_.erase(it);
      return;
    }
  }
}

void EventLoop::Wake() {
  char c = 'w';
  [[maybe_unused]] ssize_t n = write(wakeWrite_, &c, 1);
}

void EventLoop::Post(std::function<void()> action) {
  {
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.push_back(std::move(action));
  }
  // Wakes after queueing, so the round this starts finds the action.
  Wake();
}

void EventLoop::Stop() {
  stop_ = true;
  Wake();
}

void EventLoop::StopOnSignalsAndInputClose() {
  // Stored before the handlers are installed, so even the first signal finds the pipe.
  gSignalWakeFd.store(wakeWrite_);
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);  // a closed socket is an error return, not the end
  struct stat st {};
  // Other kinds of input are not watched; /dev/null, for one, reports its end at once and would
  // stop the program.
  if (fstat(STDIN_FILENO, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
    Watch(
        STDIN_FILENO, [] { return static_cast<short>(POLLIN); },
        [this](short) {
          char buffer[256];
          ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
          // What was read is thrown away; the end of input or a real error stops the loop.
          if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) Stop();
        });
  }
}

void EventLoop::RunDuePosts() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(postMutex_);
    // Swapped out so that the actions run without the lock. An action may post another, which then
    // runs in the next round.
    work.swap(posted_);
  }
  for (auto& w : work) w();
}

int EventLoop::Run() {
  // A stop signal written to the wake pipe means stop; other bytes just wake.
  while (!stop_) {
    std::vector<pollfd> fds;
    std::vector<size_t> which;
    // The wake pipe is entry 0, which is why the ready scan below starts at 1.
    fds.push_back({wakeRead_, POLLIN, 0});
    bool deferred = false;
    for (size_t i = 0; i < watched_.size(); ++i) {
      short events = watched_[i].events();
      if (events == 0) {
        // An entry that wants nothing now is left out of poll, so the wait is cut to 50 ms to ask
        // it again soon.
        deferred = true;
        continue;
      }
      fds.push_back({watched_[i].fd, events, 0});
      which.push_back(i);
    }
    int timeoutMs = -1;
    if (!timers_.empty()) {
      auto wait =
          std::chrono::duration_cast<std::chrono::milliseconds>(timers_.begin()->first - Clock::now());
      // Rounded up: a timer due in 0.4 ms would otherwise give 0 and make the loop spin until
      // then.
      timeoutMs = wait.count() < 0 ? 0 : static_cast<int>(wait.count()) + 1;
    }
    if (deferred && (timeoutMs < 0 || timeoutMs > 50)) timeoutMs = 50;
    int n = poll(fds.data(), fds.size(), timeoutMs);
    if (n < 0 && errno != EINTR) return 1;
    if (n > 0 && (fds[0].revents & POLLIN)) {
      char buffer[64];
      ssize_t got;
      // Emptied completely, or the next poll would return at once for old bytes.
      while ((got = read(wakeRead_, buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < got; ++i)
          if (buffer[i] == 's') stop_ = true;
      }
    }
    // Actions still queued when the loop stops are not run.
    if (stop_) break;
    RunDuePosts();
    if (n > 0) {
      // Handlers may change the watch list; copy what to call first.
      std::vector<std::pair<int, short>> ready;
      for (size_t k = 1; k < fds.size(); ++k)
        if (fds[k].revents) ready.emplace_back(fds[k].fd, fds[k].revents);
      // Each descriptor is looked up again, so one that an earlier handler removed is not called.
      for (auto [fd, revents] : ready) {
        for (auto& w : watched_) {
          if (w.fd == fd) {
            // Called through a copy, since the handler may unwatch itself and so destroy the
            // stored function.
            auto handler = w.onReady;
            handler(revents);
            break;
          }
        }
        if (stop_) break;
      }
    }
    // Taken once, so a timer that sets itself again for later waits for the next round and cannot
    // hold up the descriptors.
    auto now = Clock::now();
    while (!stop_ && !timers_.empty() && timers_.begin()->first <= now) {
      // Moved out and erased before the call, because the action may add or cancel timers.
      auto action = std::move(timers_.begin()->second.second);
      timers_.erase(timers_.begin());
      action();
    }
  }
  return 0;
}

}  // namespace sim
