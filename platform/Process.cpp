/*
 * Starts and watches child processes, and lists the names of running programs. Start spawns a
 * child and hands its pid to a Process; ExitCode is the one place that collects its status, and
 * Wait and Terminate go through it. The kernel hands out that status once, so it is kept in
 * exitCode_ for later calls. RunningProcessNames walks the numbered folders of /proc and asks
 * ExecutableName about each.
 */
#include "platform/Process.h"

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/Text.h"

extern char** environ;

namespace platform {

std::optional<Process> Process::Start(const std::string& program, const std::vector<std::string>& args) {
  if (program.empty()) return std::nullopt;
  // The pointers borrow from program and args, which outlive the spawn call. The casts are there
  // for the signature; posix_spawn does not change the strings.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // No shell: the arguments reach the program as they are. A bare name is looked up
  // in PATH; glibc reports a program that cannot be executed as an error here.
  const bool searchPath = program.find('/') == std::string::npos;
  const int error = searchPath ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
                               : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) return std::nullopt;
  return Process(pid);
}

uint32_t Process::ExitCode() {
  if (exitCode_) return *exitCode_;
  // waitpid reads 0 and negative values as groups of children, so only a real pid may reach it.
  if (pid_ <= 0) return 0;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == 0) return kStillActive;
  if (done < 0) {
    exitCode_ = 0;  // no longer ours to ask about
  } else if (WIFEXITED(status)) {
    // WEXITSTATUS gives 0 to 255, so an ended program is not mistaken for kStillActive (259).
    exitCode_ = static_cast<uint32_t>(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    exitCode_ = 128u + static_cast<uint32_t>(WTERMSIG(status));  // as a shell reports it
  } else {
    return kStillActive;
  }
  return *exitCode_;
}

bool Process::Wait(uint32_t timeoutMs) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    // The status is asked before the clock, so Wait(0) still polls once and returns true for a
    // child that has ended.
    if (ExitCode() != kStillActive || exitCode_) return true;
    if (timeoutMs != kWaitInfinite &&
        std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(timeoutMs))
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void Process::Terminate() {
  // Once the status is collected, the kernel may give the pid to another process, and a signal
  // would hit that one.
  if (pid_ > 0 && !exitCode_) {
    kill(pid_, SIGKILL);
    // Collects the child, so that no zombie stays behind and ExitCode has its final value.
    Wait(kWaitInfinite);
  }
}

namespace {

std::string Basename(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ReadSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The executable's file name: from the exe link when readable, else from the
// command line, else the kernel's short name (kernel threads).
std::string ExecutableName(const std::string& procFolder) {
  char target[4096];
  const ssize_t n = readlink((procFolder + "/exe").c_str(), target, sizeof target - 1);
  if (n > 0) {
    std::string path(target, static_cast<size_t>(n));
    // Linux appends this when the program's file was removed while it runs: "/usr/bin/sleep
    // (deleted)" gives "sleep".
    constexpr std::string_view kDeleted = " (deleted)";
    if (path.ends_with(kDeleted)) path.resize(path.size() - kDeleted.size());
    return Basename(path);
  }
  const std::string commandLine = ReadSmallFile(procFolder + "/cmdline");
  if (!commandLine.empty()) {
    // The arguments in cmdline are separated by NUL, so the first piece is argv[0].
    const std::string first = commandLine.substr(0, commandLine.find('\0'));
    if (!first.empty()) return Basename(first);
  }
  std::string comm = ReadSmallFile(procFolder + "/comm");
  while (!comm.empty() && comm.back() == '\n') comm.pop_back();
  return comm;
}

}  // namespace

std::vector<std::wstring> RunningProcessNames() {
  std::vector<std::wstring> names;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return names;
  while (const dirent* entry = readdir(proc)) {
    const std::string name = entry->d_name;
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process may end between readdir and this call; its files then read as empty and it is left
    // out.
    const std::string executable = ExecutableName("/proc/" + name);
    if (!executable.empty()) names.push_back(Utf8ToWide(executable));
  }
  closedir(proc);
  return names;
}

}  // namespace platform
