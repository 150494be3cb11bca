#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/Process.h"
#include "platform/Text.h"
#include "platform/UserPaths.h"

namespace platform {
namespace {

// The lock file's name holds only safe characters, so that a mutex name can never
// point elsewhere; outside $XDG_RUNTIME_DIR the user id keeps users apart.
std::string LockFilePath(const std::wstring& name) {
  std::string safe;
  for (char c : WideToUtf8(name)) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    safe += plain ? c : '_';
  }
  const bool perUserFolder =
      std::getenv("XDG_RUNTIME_DIR") != nullptr && *std::getenv("XDG_RUNTIME_DIR") == '/';
  const std::string prefix = perUserFolder ? "ombrel-" : "ombrel-" + std::to_string(getuid()) + "-";
  return (RuntimeHome() / (prefix + safe + ".lock")).string();
}

}  // namespace

NamedMutex::NamedMutex(const std::wstring& name) : path_(LockFilePath(name)) {
  fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) return;  // neither owner nor second: AlreadyExists is false
  owner_ = flock(fd_, LOCK_EX | LOCK_NB) == 0;
  if (owner_) ftruncate(fd_, 0);  // a note of an owner that is gone is stale
}

NamedMutex::~NamedMutex() {
  if (fd_ < 0) return;
  if (owner_) ftruncate(fd_, 0);
  close(fd_);  // releases the lock
}

bool NamedMutex::WriteNote(const std::string& note) {
  if (!owner_) return false;
  if (ftruncate(fd_, 0) != 0) return false;
  size_t done = 0;
  while (done < note.size()) {
    const ssize_t n = pwrite(fd_, note.data() + done, note.size() - done, static_cast<off_t>(done));
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return fsync(fd_) == 0;
}

std::string NamedMutex::ReadNote() const {
  std::string note;
  if (fd_ < 0) return note;
  char buffer[4096];
  off_t offset = 0;
  for (;;) {
    const ssize_t n = pread(fd_, buffer, sizeof buffer, offset);
    if (n <= 0) break;
    note.append(buffer, static_cast<size_t>(n));
    offset += n;
    if (note.size() > 65536) break;  // a note is a line, not a file
  }
  return note;
}

}  // namespace platform
