/*
 * Turns the ending signals into a normal function call on a thread of its own. The handler only
 * writes the signal's number as one byte into a pipe; the thread reads it and calls the callback
 * for the first one, while a second ends the process. The destructor restores the default actions,
 * stops the thread with a zero byte and closes the pipe last.
 */
#include "platform/EndSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// Global because a signal handler is given no object; atomic because it can run at any moment.
std::atomic<int> writeEnd{-1};

void OnSignal(int signal) {
  const int savedErrno = errno;  // write may change it under the code the signal interrupted
  const unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t n = write(writeEnd.load(), &byte, 1);
  errno = savedErrno;
}

static_assert(SIGINT == EndSignals::kSignals[0] && SIGTERM == EndSignals::kSignals[1] &&
              SIGHUP == EndSignals::kSignals[2]);

}  // namespace

EndSignals::EndSignals(std::function<void(int)> onFirst) : onFirst_(std::move(onFirst)) {
  if (pipe2(pipe_, O_CLOEXEC) != 0) return;
  writeEnd = pipe_[1];
  thread_ = std::thread([this] {
    unsigned char signal = 0;
    int count = 0;
    while (read(pipe_[0], &signal, 1) == 1) {
      if (signal == 0) return;  // the destructor's stop byte
      // The shell's convention for death by signal: SIGINT is 2, so the status is 130.
      if (++count > 1) _exit(128 + signal);
      received_ = signal;
      if (onFirst_) onFirst_(signal);
    }
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // The handlers come last, when the pipe they write to is ready.
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

EndSignals::~EndSignals() {
  if (!thread_.joinable()) return;
  for (int signal : kSignals) ::signal(signal, SIG_DFL);
  const unsigned char stop = 0;
  [[maybe_unused]] const ssize_t n = write(pipe_[1], &stop, 1);
  thread_.join();
  writeEnd = -1;
  close(pipe_[0]);
  close(pipe_[1]);
}

}  // namespace platform
