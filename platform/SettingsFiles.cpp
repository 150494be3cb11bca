/*
 * Reads settings files under a size limit and replaces them so that whoever opens the name gets
 * either the old contents or the new, not a mixture. A locked replace goes from a held WriterLock
 * through the removal of leftover temporaries to a fresh temporary, which is written, flushed and
 * renamed over the file. The cleanup and the replace both resolve symbolic links first, so they
 * work in the same folder and agree on how a temporary is named. Failures to read, lock or replace
 * are reported as text.
 */
#include "platform/SettingsFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit for a path
constexpr const char* kTemporarySuffix = ".XXXXXX";

// write may take fewer bytes than asked, so the loop goes on from `done` until all are out. Empty
// contents succeed without a write.
bool WriteAll(int fd, const std::string& contents) {
  size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

// ".user.reg.AbC123": the name mkstemp gives a temporary of `name`.
bool IsTemporaryName(const std::string& candidate, const std::string& name) {
  const std::string prefix = "." + name + ".";
  // The suffix without its dot: 7 - 1 = 6 random characters. For the name "user.reg" the prefix
  // ".user.reg." has 10 characters, so only candidates of exactly 16 can match.
  const size_t randomPart = std::strlen(kTemporarySuffix) - 1;
  if (candidate.size() != prefix.size() + randomPart || candidate.compare(0, prefix.size(), prefix) != 0)
    return false;
  for (size_t i = prefix.size(); i < candidate.size(); ++i) {
    const char c = candidate[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, size_t maxBytes,
                                           std::string* reason) {
  auto fail = [&](std::string why, int error) -> std::optional<std::string> {
    if (reason) *reason = std::move(why);
    errno = error;
    return std::nullopt;
  };
  // O_NONBLOCK: opening a FIFO with no writer must not wait for one.
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // Copied at once, since later library calls may change errno before fail sets it for the
    // caller.
    const int error = errno;
    return fail(std::strerror(error), error);
  }
  struct stat info {};
  // The check is made on the open descriptor, so the file examined is the one read below even if
  // the path is renamed meanwhile. `info` starts zeroed, so after a failed fstat KindOf gets 0 and
  // gives its fallback text.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const mode_t mode = info.st_mode;
    close(fd);
    return fail(std::string("not a regular file (") + KindOf(mode) + ")", EINVAL);
  }
  const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
  // Refuses a file before memory is reserved for it; one of exactly maxBytes passes.
  if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    close(fd);
    return fail(tooLarge, EFBIG);
  }
  std::string contents;
  contents.reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      close(fd);
      return fail(std::strerror(error), error);
    }
    if (n == 0) break;
    // A file that grows while it is read stops at the bound as well.
    if (contents.size() + static_cast<size_t>(n) > maxBytes) {
      close(fd);
      return fail(tooLarge, EFBIG);
    }
    contents.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return contents;
}

std::filesystem::path FollowLinks(const std::filesystem::path& file) {
  std::filesystem::path current = file;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat info {};
    // Stops at the first name that is no link, also when nothing exists there: a dangling link
    // thus leads to the place where a new file is to be created.
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    // One byte more than the reported length, so that a target that grew since lstat fills the
    // buffer and is refused below as possibly cut. Some file systems report length 0 for a link,
    // hence the 4096.
    std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
    const ssize_t n = readlink(current.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return file;
    target.resize(static_cast<size_t>(n));
    const std::filesystem::path next(target);
    // A relative target counts from the link's own folder: "/etc/a" pointing to "b/c" gives
    // "/etc/b/c".
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return file;  // a loop: the replace fails on it as a rename over a link would
}

bool ReplaceFileAtomically(const std::filesystem::path& link, const std::string& contents, int mode,
                           std::string* error) {
  const std::filesystem::path file = FollowLinks(link);
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + " " + file.string() + ": " + std::strerror(errno);
    return false;
  };
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  struct stat existing {};
  // An existing file's permission bits override the argument, which therefore counts only when
  // stat finds no file.
  if (stat(file.c_str(), &existing) == 0) mode = existing.st_mode & 07777;

  // The temporary must lie in the file's own folder, because rename cannot cross file systems.
  // mkstemp overwrites the X's in this string, which then holds the real name for the calls below.
  std::string temporary = (folder / ("." + file.filename().string() + kTemporarySuffix)).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return fail("cannot create a temporary file for");
  // mkstemp creates the file for its owner only, so the wanted mode is set explicitly. The flush
  // has to come before the rename, or a crash could leave the name on incomplete data.
  const bool written = fchmod(fd, static_cast<mode_t>(mode)) == 0 && WriteAll(fd, contents) && fsync(fd) == 0;
  const int savedErrno = errno;
  if (close(fd) != 0 || !written) {
    errno = written ? errno : savedErrno;
    unlink(temporary.c_str());
    return fail("cannot write");
  }
  // Until this succeeds the old file is untouched, so a failure costs only the temporary.
  if (rename(temporary.c_str(), file.c_str()) != 0) {
    const int renameErrno = errno;
    unlink(temporary.c_str());
    errno = renameErrno;
    return fail("cannot replace");
  }
  // The rename itself is durable only once the folder is flushed.
  if (const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    fsync(dir);
    close(dir);
  }
  // The new contents already stand under the name here, so trouble with flushing the folder does
  // not turn the result into false.
  return true;
}

int RemoveStaleTemporaries(const std::filesystem::path& link) {
  const std::filesystem::path file = FollowLinks(link);
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  const std::string name = file.filename().string();
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    if (!IsTemporaryName(entry->d_name, name)) continue;
    struct stat info {};
    // Without following links, a symbolic link that happens to bear such a name is not a regular
    // file and stays.
    if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != geteuid())
      continue;
    if (unlinkat(dirfd(dir), entry->d_name, 0) == 0) ++removed;
  }
  closedir(dir);
  return removed;
}

// flock belongs to the open descriptor, so a second WriterLock for the same file waits even within
// one process, and forever if the same thread still holds the first. The lock file is left on
// disk: if it were removed, one writer could hold the old one while another locks a new one.
WriterLock::WriterLock(const std::filesystem::path& file) {
  const std::string lockFile = file.string() + ".lock";
  fd_ = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    error_ = "cannot open " + lockFile + ": " + std::strerror(errno);
    return;
  }
  while (flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    error_ = "cannot lock " + lockFile + ": " + std::strerror(errno);
    close(fd_);
    fd_ = -1;
    return;
  }
}

WriterLock::~WriterLock() {
  if (fd_ >= 0) close(fd_);  // releases the lock
}

bool ReplaceLockedFile(const WriterLock& lock, const std::filesystem::path& file, const std::string& contents,
                       int mode, std::string* error) {
  // The lock does not record its file, so the caller must pass the one made for `file`.
  if (!lock.Held()) {
    if (error) *error = lock.Error();
    return false;
  }
  // Under the lock no other replace is under way: temporaries beside the file are what a
  // writer killed before its rename left.
  RemoveStaleTemporaries(file);
  return ReplaceFileAtomically(file, contents, mode, error);
}

}  // namespace platform
