/*
 * Finds the per-user folders from the environment and creates folder chains whose new parts are
 * open to their owner only. Each lookup takes an absolute XDG value or falls back, for two of them
 * to a place below Home, which tries HOME, then the password database, then /tmp.
 */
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

}  // namespace

std::filesystem::path ConfigHome() {
  // Home() runs even when the variable is set, because the argument of value_or is evaluated
  // first.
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
    // For /a/b this tries /, /a and /a/b. EEXIST also covers a plain file, which the S_ISDIR check
    // below rejects at the last part.
    if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace platform
