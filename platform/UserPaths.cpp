#include "platform/UserPaths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

std::filesystem::path Home() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return entry->pw_dir;
  return "/tmp";
}

// XDG variables count only when they hold an absolute path.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value != '/') return std::nullopt;
  return std::filesystem::path(value);
}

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

}  // namespace

std::filesystem::path ConfigHome() {
  return AbsoluteFromEnvironment("XDG_CONFIG_HOME").value_or(Home() / ".config");
}

std::filesystem::path DataHome() {
  return AbsoluteFromEnvironment("XDG_DATA_HOME").value_or(Home() / ".local" / "share");
}

std::filesystem::path RuntimeHome() { return AbsoluteFromEnvironment("XDG_RUNTIME_DIR").value_or("/tmp"); }

bool MakePrivateFolders(const std::filesystem::path& folder) {
  if (folder.empty()) return true;
  std::filesystem::path partial;
  for (const auto& part : folder) {
    partial /= part;
    if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ReplaceFileAtomically(const std::filesystem::path& file, const std::string& contents, int mode,
                           std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + " " + file.string() + ": " + std::strerror(errno);
    return false;
  };
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  struct stat existing {};
  if (stat(file.c_str(), &existing) == 0) mode = existing.st_mode & 07777;

  std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return fail("cannot create a temporary file for");
  const bool written = fchmod(fd, static_cast<mode_t>(mode)) == 0 && WriteAll(fd, contents) && fsync(fd) == 0;
  const int savedErrno = errno;
  if (close(fd) != 0 || !written) {
    errno = written ? errno : savedErrno;
    unlink(temporary.c_str());
    return fail("cannot write");
  }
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
  return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string contents;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int saved = errno;
      close(fd);
      errno = saved;
      return std::nullopt;
    }
    if (n == 0) break;
    contents.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return contents;
}

}  // namespace platform
