#include "receiver/ReplayPort.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace receiver {
namespace {
constexpr size_t kChunkSize = 1 << 16;
}

ReplayPort::ReplayPort(std::string bytes, unsigned silentReadsAtEnd)
    : pending_(std::move(bytes)), silentReadsLeft_(silentReadsAtEnd) {}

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

bool ReplayPort::ReadInput(std::string* chunk) {
  if (!pending_.empty()) {  // bytes given at construction come first, once
    chunk->swap(pending_);
    pending_.clear();
    return true;
  }
  if (inputFd_ < 0 || inputFailed_) return false;
  chunk->resize(kChunkSize);
  for (;;) {
    const ssize_t got = ::read(inputFd_, chunk->data(), kChunkSize);
    if (got > 0) {
      chunk->resize(static_cast<size_t>(got));
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      inputFailed_ = true;
      errorText_ = std::strerror(errno);
    }
    chunk->clear();
    return false;
  }
}

// Applies the comment skip and the CR restoration to one chunk of input, carrying their
// state from chunk to chunk, so that Read only copies bytes.
bool ReplayPort::Refill() {
  std::string chunk;
  while (ReadInput(&chunk)) {
    data_.clear();
    position_ = 0;
    if (!skipComments_ && !restoreCr_) {
      data_.swap(chunk);
      return true;
    }
    data_.reserve(chunk.size() + chunk.size() / 16);
    size_t i = 0;
    for (; skipComments_ && i < chunk.size(); ++i) {
      const char c = chunk[i];
      if (atLineStart_ && !inComment_ && c != '#') {
        skipComments_ = false;  // the capture begins here
        break;
      }
      inComment_ = true;
      atLineStart_ = c == '\n';
      if (atLineStart_) inComment_ = false;
    }
    if (!restoreCr_) {
      data_.append(chunk, i, std::string::npos);
    } else {
      // Copy the runs between LFs, putting a CR before each LF that lacks one.
      while (i < chunk.size()) {
        const void* found = std::memchr(chunk.data() + i, '\n', chunk.size() - i);
        const size_t lf = found ? static_cast<const char*>(found) - chunk.data() : chunk.size();
        data_.append(chunk, i, lf - i);
        if (lf > i) previous_ = chunk[lf - 1];
        if (lf == chunk.size()) break;
        if (previous_ != '\r') data_ += '\r';
        data_ += '\n';
        previous_ = '\n';
        i = lf + 1;
      }
    }
    if (!data_.empty()) return true;
  }
  return false;
}

int ReplayPort::Read(void* buffer, uint32_t count, uint32_t* read, uint32_t /*timeoutMs*/) {
  if (read != nullptr) *read = 0;
  if (!open_) return 0;
  if (count == 0) return 1;
  if (position_ >= data_.size() && !Refill()) {
    if (inputFailed_) return 0;
    if (silentReadsLeft_ > 0) {
      --silentReadsLeft_;
      return 1;  // a read time-out: no byte within the wait
    }
    return 0;
  }
  const size_t done = std::min<size_t>(count, data_.size() - position_);
  if (done == 1) {
    *static_cast<char*>(buffer) = data_[position_];  // the reader's one-byte reads
  } else {
    std::memcpy(buffer, data_.data() + position_, done);
  }
  position_ += done;
  played_ += done;
  if (read != nullptr) *read = static_cast<uint32_t>(done);
  return 1;
}

}  // namespace receiver
