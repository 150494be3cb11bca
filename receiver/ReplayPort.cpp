#include "receiver/ReplayPort.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace receiver {
namespace {
constexpr size_t kChunkSize = 1 << 16;
}

ReplayPort::ReplayPort(std::string bytes, unsigned silentReadsAtEnd)
    : data_(std::move(bytes)), silentReadsLeft_(silentReadsAtEnd) {}

ReplayPort::ReplayPort(int fd, bool ownsFd, unsigned silentReadsAtEnd)
    : inputFd_(fd), ownsFd_(ownsFd), silentReadsLeft_(silentReadsAtEnd) {}

ReplayPort::~ReplayPort() {
  if (ownsFd_ && inputFd_ >= 0) ::close(inputFd_);
}

int ReplayPort::Close() {
  open_ = false;
  return 1;
}

int ReplayPort::Write(const void* bytes, uint32_t count, uint32_t* written) {
  if (written != nullptr) *written = 0;
  if (!open_) return 0;
  written_.append(static_cast<const char*>(bytes), count);
  if (written != nullptr) *written = count;
  return 1;
}

bool ReplayPort::Refill() {
  if (inputFd_ < 0 || inputFailed_) return false;
  data_.resize(kChunkSize);
  position_ = 0;
  for (;;) {
    const ssize_t got = ::read(inputFd_, data_.data(), kChunkSize);
    if (got > 0) {
      data_.resize(static_cast<size_t>(got));
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      inputFailed_ = true;
      errorText_ = std::strerror(errno);
    }
    data_.clear();
    return false;
  }
}

bool ReplayPort::NextByte(char* c) {
  if (!restoreCr_) return NextCaptureByte(c);
  if (pendingLf_) {
    pendingLf_ = false;
    *c = previous_ = '\n';
    return true;
  }
  if (!NextCaptureByte(c)) return false;
  if (*c == '\n' && previous_ != '\r') {
    pendingLf_ = true;
    *c = '\r';
  }
  previous_ = *c;
  return true;
}

bool ReplayPort::NextCaptureByte(char* c) {
  for (;;) {
    if (position_ >= data_.size() && !Refill()) return false;
    *c = data_[position_++];
    if (!skipComments_) return true;
    if (atLineStart_ && !inComment_) {
      if (*c != '#') {
        skipComments_ = false;  // the capture begins here
        return true;
      }
      inComment_ = true;
    }
    atLineStart_ = *c == '\n';
    if (atLineStart_) inComment_ = false;
  }
}

int ReplayPort::Read(void* buffer, uint32_t count, uint32_t* read, uint32_t /*timeoutMs*/) {
  if (read != nullptr) *read = 0;
  if (!open_) return 0;
  auto* out = static_cast<char*>(buffer);
  uint32_t done = 0;
  while (done < count && NextByte(out + done)) ++done;
  played_ += done;
  if (read != nullptr) *read = done;
  if (done > 0) return 1;
  if (inputFailed_) return 0;
  if (silentReadsLeft_ > 0) {
    --silentReadsLeft_;
    return 1;  // a read time-out: no byte within the wait
  }
  return 0;
}

}  // namespace receiver
