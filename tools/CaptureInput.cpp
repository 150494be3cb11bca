/*
 * Puts standard input or an opened file behind a replay port and moves it past the leading comment
 * lines before the caller gets it.
 */
#include "tools/CaptureInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tools {

std::unique_ptr<receiver::ReplayPort> OpenCapture(const std::string& path, std::string* error) {
  std::unique_ptr<receiver::ReplayPort> port;
  if (path == "-") {
    port = std::make_unique<receiver::ReplayPort>(STDIN_FILENO, false);
  } else {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // errno is read at once, before another call can change it.
    if (fd < 0) {
      *error = std::strerror(errno);
      return nullptr;
    }
    port = std::make_unique<receiver::ReplayPort>(fd, true);
  }
  port->SkipLeadingCommentLines();
  return port;
}

}  // namespace tools
