/*
 * Starts a helper program with pipes on its standard input and output, reads lines from it and
 * makes sure it is gone in the end. Start must succeed before the other calls have anything to
 * work on, and Stop must come before another Start. Reap is the one place that collects the child
 * and records its status in exitStatus_; once that is set, the process id may belong to another
 * process and is no longer waited for or signalled. Stop leaves the status in place, so it can
 * still be asked for afterwards.
 */
#include "app/ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

extern char** environ;

namespace app {
namespace {

// Resetting to -1 makes a second call harmless; the number could by then belong to another open
// file.
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// An exit code is passed on as it is. A child ended by SIGKILL, signal 9, gives 128 + 9 = 137.
int StatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

}  // namespace

ChildProgram::~ChildProgram() { Stop(); }

// The members already have their defaults, so the Stop inside the assignment finds no child here.
ChildProgram::ChildProgram(ChildProgram&& other) noexcept { *this = std::move(other); }

ChildProgram& ChildProgram::operator=(ChildProgram&& other) noexcept {
  if (this != &other) {
    // The child held so far is ended first, or nothing would be left to stop it.
    Stop();
    // The source is left with -1 in its id and descriptors, so its destructor does not end the
    // child that has moved here.
    pid_ = std::exchange(other.pid_, -1);
    input_ = std::exchange(other.input_, -1);
    output_ = std::exchange(other.output_, -1);
    pending_ = std::move(other.pending_);
    exitStatus_ = std::exchange(other.exitStatus_, std::nullopt);
  }
  return *this;
}

bool ChildProgram::Start(const std::string& program, const std::vector<std::string>& arguments,
                         std::string& error) {
  if (pid_ > 0) {
    error = "already started";
    return false;
  }
  int in[2], out[2];
  // Close-on-exec keeps the original pipe ends out of the child. If it inherited the writing end
  // of its own input, it would never see end of file there. The copies made by dup2 below do not
  // carry the flag and stay open.
  if (pipe2(in, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  if (pipe2(out, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    close(in[0]), close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);

  // Its own process group, so that a Ctrl-C in the terminal reaches only this program,
  // which then ends the child in its turn; default signal handling and mask.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int signal : {SIGINT, SIGTERM, SIGPIPE, SIGHUP}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const bool searchPath = program.find('/') == std::string::npos;
  pid_t pid = -1;
  const int spawnError =
      searchPath ? posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ)
                 : posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The child has its own copies of these ends. Holding out[1] open here would keep reads on
  // output_ from ever reporting end of file.
  close(in[0]);
  close(out[1]);
  if (spawnError != 0) {
    close(in[1]);
    close(out[0]);
    error = "cannot start " + program + ": " + std::strerror(spawnError);
    return false;
  }
  pid_ = pid;
  input_ = in[1];
  output_ = out[0];
  exitStatus_.reset();
  pending_.clear();
  return true;
}

std::optional<std::string> ChildProgram::ReadFirstLine(std::chrono::milliseconds limit, std::string& error) {
  // Fixed once, so a child that sends its line in small pieces does not get the full limit again
  // for each piece.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Looks at what is left over before reading more. If one read brings "a\r\nb\n", this call
    // returns "a" and the next returns "b" without touching the pipe.
    if (const auto end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    if (output_ < 0) {
      error = "no output";
      return std::nullopt;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Must be checked before poll, which takes a negative time as waiting without limit.
    if (left.count() <= 0) {
      error = "no line within " + std::to_string(limit.count()) + " ms";
      return std::nullopt;
    }
    pollfd watch{output_, POLLIN, 0};
    const int ready = poll(&watch, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buffer[512];
    const ssize_t n = read(output_, buffer, sizeof buffer);
    if (n > 0) {
      pending_.append(buffer, static_cast<size_t>(n));
      // Bounds the memory used for a child that writes on and on without a line end.
      if (pending_.size() > 65536) {
        error = "first line too long";
        return std::nullopt;
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // End of its output: it has ended (or closed it) without a whole line.
    Reap(true);
    error = exitStatus_ ? "ended with status " + std::to_string(*exitStatus_) + " before its first line"
                        : "closed its output before its first line";
    return std::nullopt;
  }
}

// Returns true when there is no child left to wait for, and false only while it still runs. With
// wait set it blocks until the child ends. A child can be collected only once, so a known status
// is returned on without asking again. If waitpid itself fails, the status becomes -1.
bool ChildProgram::Reap(bool wait) {
  if (pid_ <= 0) return true;
  if (exitStatus_) return true;
  int status = 0;
  pid_t done;
  do {
    done = waitpid(pid_, &status, wait ? 0 : WNOHANG);
  } while (done < 0 && errno == EINTR);
  if (done == 0) return false;
  exitStatus_ = done < 0 ? -1 : StatusOf(status);
  return true;
}

bool ChildProgram::Running() { return pid_ > 0 && !Reap(false); }

void ChildProgram::Stop(std::chrono::milliseconds grace) {
  if (pid_ <= 0) {
    CloseFds();
    return;
  }
  CloseFd(input_);  // end of file on its input: a simulator ends by itself
  const auto deadline = std::chrono::steady_clock::now() + grace;
  while (!Reap(false) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Only a child that outlasted the grace is signalled: first SIGTERM, which it can handle or
  // ignore, and 500 ms later SIGKILL.
  if (!exitStatus_) {
    kill(pid_, SIGTERM);
    const auto termDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!Reap(false) && std::chrono::steady_clock::now() < termDeadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!exitStatus_) {
    kill(pid_, SIGKILL);
    // Can wait without a limit because SIGKILL cannot be caught or ignored.
    Reap(true);
  }
  CloseFds();
  pid_ = -1;
}

void ChildProgram::CloseFds() {
  CloseFd(input_);
  CloseFd(output_);
}

std::optional<std::string> FirstExecutable(const std::vector<std::string>& candidates) {
  // A directory usually passes the X_OK test as well, so it is ruled out separately.
  for (const auto& candidate : candidates)
    if (access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) return candidate;
  return std::nullopt;
}

std::string ProgramFolder() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : self.parent_path().string();
}

}  // namespace app
