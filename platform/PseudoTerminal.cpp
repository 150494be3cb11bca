#include "platform/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/BaudRates.h"

namespace platform {
namespace {
std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }
}  // namespace

PseudoTerminal::~PseudoTerminal() {
  if (!linkPath_.empty()) {
    // Remove the link only while it is still ours.
    char target[4096];
    ssize_t n = readlink(linkPath_.c_str(), target, sizeof target - 1);
    if (n > 0 && std::string(target, static_cast<size_t>(n)) == slavePath_) unlink(linkPath_.c_str());
  }
  if (master_ >= 0) close(master_);
}

bool PseudoTerminal::Open(std::string* error) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master_ < 0) {
    *error = ErrnoText("posix_openpt");
    return false;
  }
  if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
    *error = ErrnoText("grantpt/unlockpt");
    return false;
  }
  char name[256];
  if (ptsname_r(master_, name, sizeof name) != 0) {
    *error = ErrnoText("ptsname");
    return false;
  }
  slavePath_ = name;
  // A slave that was never opened reports no hang-up, so open and close it once:
  // from then on the master sees POLLHUP exactly while nobody has the slave open.
  int slave = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (slave < 0) {
    *error = ErrnoText("open slave");
    return false;
  }
  termios t{};
  if (tcgetattr(slave, &t) == 0) {
    // A serial line has no echo and no line editing; the program sets its own
    // settings anyway, this only keeps the line quiet until it does.
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
  }
  close(slave);
  return true;
}

bool PseudoTerminal::Link(const std::string& path, std::string* error) {
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
    *error = path + ": exists and is not a symbolic link; not replacing it";
    return false;
  }
  std::string temp = path + ".tmp" + std::to_string(getpid());
  unlink(temp.c_str());
  if (symlink(slavePath_.c_str(), temp.c_str()) != 0) {
    *error = ErrnoText(path.c_str());
    return false;
  }
  if (rename(temp.c_str(), path.c_str()) != 0) {
    *error = ErrnoText(path.c_str());
    unlink(temp.c_str());
    return false;
  }
  linkPath_ = path;
  return true;
}

bool PseudoTerminal::OpenLinked(const std::string& linkPath, std::string* error) {
  return Open(error) && (linkPath.empty() || Link(linkPath, error));
}

uint32_t PseudoTerminal::PeerBaudRate() const {
  termios t{};
  if (tcgetattr(master_, &t) != 0) return 0;
  return SpeedToRate(cfgetospeed(&t));
}

bool PseudoTerminal::PeerPresent() const {
  pollfd p{master_, 0, 0};
  if (poll(&p, 1, 0) < 0) return false;
  return (p.revents & POLLHUP) == 0;
}

}  // namespace platform
