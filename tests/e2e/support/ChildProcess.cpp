/*
 * Runs a child program with its standard input and output on pipes, and offers small helpers for
 * files, temporary folders and ports. Start sets pid_ and the two descriptors, which Write,
 * ReadLine and the stopping methods then use, with -1 marking each one that is not held. Stop and
 * Terminate reap the child through WaitWithin, which keeps its status in status_, so a later Stop
 * returns the same value again.
 */
#include "tests/e2e/support/ChildProcess.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {

// The source gives up its pid and descriptors, so its destructor neither signals the child nor
// closes the pipes now owned here.
ChildProcess::ChildProcess(ChildProcess&& o) noexcept
    : pid_(o.pid_),
      input_(o.input_),
      output_(o.output_),
      buffered_(std::move(o.buffered_)),
      status_(o.status_) {
  o.pid_ = -1;
  o.input_ = o.output_ = -1;
}

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args, bool withErrors) {
  int in[2], out[2];
  // Close-on-exec keeps the pipe ends out of other spawned programs, where a stray write end would
  // hold back end of file. The dup2 copies made for the child do not carry the flag.
  if (pipe2(in, O_CLOEXEC) != 0) return false;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  if (withErrors) posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copies. Keeping out[1] open here would stop ReadLine from ever seeing
  // the end of output.
  close(in[0]);
  close(out[1]);
  if (rc != 0) {
    pid_ = -1;
    close(in[1]);
    close(out[0]);
    return false;
  }
  input_ = in[1];
  output_ = out[0];
  return true;
}

bool ChildProcess::Write(const std::string& text) {
  size_t done = 0;
  // A pipe may take only part of the text, so the loop goes on from what was written.
  while (input_ >= 0 && done < text.size()) {
    const ssize_t n = write(input_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return input_ >= 0;
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // Buffered text is searched before the clock is checked, so a complete line is returned even
    // with a zero timeout. A partial line stays buffered for the next call.
    if (auto nl = buffered_.find('\n'); nl != std::string::npos) {
      std::string line = buffered_.substr(0, nl);
      buffered_.erase(0, nl + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || output_ < 0) return std::nullopt;
    pollfd p{output_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[512];
    ssize_t n = read(output_, buffer, sizeof buffer);
    if (n <= 0) return std::nullopt;
    buffered_.append(buffer, static_cast<size_t>(n));
  }
}

// Polls every 10 ms and returns the raw wait status (exit code 3 gives 768), or -2 on time-out or
// when waitpid fails. Clearing pid_ once reaped keeps later calls from signalling a reused pid.
int ChildProcess::WaitWithin(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      status_ = status;
      return status;
    }
    if (r < 0 || std::chrono::steady_clock::now() >= deadline) return -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

int ChildProcess::Stop() {
  if (input_ >= 0) {
    close(input_);
    input_ = -1;
  }
  if (pid_ > 0) {
    if (WaitWithin(std::chrono::seconds(1)) == -2) {
      kill(pid_, SIGTERM);
      if (WaitWithin(std::chrono::seconds(2)) == -2) {
        kill(pid_, SIGKILL);
        WaitWithin(std::chrono::seconds(2));
      }
    }
  }
  // Closed only after the wait, so a child still writing as it ends does not get SIGPIPE.
  if (output_ >= 0) {
    close(output_);
    output_ = -1;
  }
  return status_;
}

int ChildProcess::Terminate() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    if (WaitWithin(std::chrono::seconds(2)) == -2) {
      kill(pid_, SIGKILL);
      WaitWithin(std::chrono::seconds(2));
    }
  }
  // With the child reaped, this only closes the pipes and returns the stored status.
  return Stop();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string WaitForFile(const std::string& path, const std::function<bool(const std::string&)>& accept,
                        std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    std::string text = ReadFile(path);
    // Acceptance is tested before the deadline, so the file is read at least once even with a zero
    // limit.
    if (accept(text) || std::chrono::steady_clock::now() >= deadline) return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string WaitForFileText(const std::string& path, const std::string& text,
                            std::chrono::milliseconds limit) {
  return WaitForFile(
      path, [&](const std::string& file) { return file.find(text) != std::string::npos; }, limit);
}

TempFolder::TempFolder() {
  // mkdtemp replaces the X characters in place, hence a writable array.
  char templ[] = "/tmp/ombrel-e2e-XXXXXX";
  if (char* p = mkdtemp(templ)) path_ = p;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code overload reports failure without throwing a filesystem error out of the
  // destructor.
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

// The port left at zero makes the kernel pick one, which getsockname reads back. Closing the
// socket ends the reservation, so another process may take the port first.
int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = -1;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

}  // namespace e2e
