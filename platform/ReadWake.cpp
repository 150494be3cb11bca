#include "platform/ReadWake.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

ReadWake::ReadWake() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

ReadWake::~ReadWake() {
  if (fd_ >= 0) close(fd_);
}

void ReadWake::Set() {
  if (fd_ < 0) return;
  const uint64_t one = 1;
  // A full counter (never reached in practice) is readable anyway.
  [[maybe_unused]] const ssize_t n = write(fd_, &one, sizeof one);
}

void ReadWake::Drain() {
  if (fd_ < 0) return;
  uint64_t value = 0;
  [[maybe_unused]] const ssize_t n = read(fd_, &value, sizeof value);
}

}  // namespace platform
