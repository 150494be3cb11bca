/*
 * Tells a missing port from a forbidden one by asking stat first and access second; the group that
 * stat reported goes into the advice for the forbidden one.
 */
#include "platform/PortAccess.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

std::string GroupName(gid_t gid) {
  group entry{};
  group* found = nullptr;
  char buffer[1024];
  // A group without an entry, or with one too long for the buffer, is given by its number, which
  // usermod -G takes as well.
  if (getgrgid_r(gid, &entry, buffer, sizeof buffer, &found) == 0 && found) return found->gr_name;
  return std::to_string(gid);
}

}  // namespace

std::optional<std::string> PortAccessProblem(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0)
    return errno == ENOENT ? "the port " + path + " does not exist (is the receiver plugged in?)"
                           : "the port " + path + " cannot be used: " + std::strerror(errno);
  // access checks the real user and group ids, not the effective ones.
  if (access(path.c_str(), R_OK | W_OK) == 0) return std::nullopt;
  if (errno != EACCES) return "the port " + path + " cannot be used: " + std::strerror(errno);
  const std::string group = GroupName(info.st_gid);
  return "permission denied on the port " + path + ": it belongs to the group " + group +
         "; add your user to it (sudo usermod -aG " + group + " $USER) and log in again";
}

}  // namespace platform
