#pragma once
// A program started for a test: its standard input is a pipe that the test holds (the
// simulators end when it closes, so a crashed test leaves nothing behind), its standard
// output is read line by line.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ChildProcess(ChildProcess&& other) noexcept;
  ~ChildProcess();  // Stop()

  // Starts program with args (no shell). False when it cannot be started. With
  // `withErrors`, ReadLine reads its standard error too, in the order written.
  bool Start(const std::string& program, const std::vector<std::string>& args, bool withErrors = false);
  // The next line of its standard output (without the line end), waiting at most
  // `timeout`; nullopt on time-out or end of output.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
  // Writes text to its standard input (while that is open). False when it cannot.
  bool Write(const std::string& text);
  // Closes its standard input, waits up to a second, then SIGTERM, then SIGKILL.
  // Returns the exit status as waitpid gives it (-1 when it was not running).
  int Stop();
  // Sends SIGTERM at once (for peers that do not watch their input) and waits.
  int Terminate();
  pid_t Pid() const { return pid_; }

 private:
  int WaitWithin(std::chrono::milliseconds timeout);
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string buffered_;
  int status_ = -1;
};

// Reads a whole file (empty when missing).
std::string ReadFile(const std::string& path);
// The text of the file once `accept` holds for it, read again and again for at most
// `limit`; its last text when it never did. A simulator logs a line after it has read
// it, which may be after the program that sent it has returned or ended.
std::string WaitForFile(const std::string& path, const std::function<bool(const std::string&)>& accept,
                        std::chrono::milliseconds limit = std::chrono::seconds(5));
// The same for a file that is to hold `text`.
std::string WaitForFileText(const std::string& path, const std::string& text,
                            std::chrono::milliseconds limit = std::chrono::seconds(5));
// A fresh folder under /tmp, removed with its files by the destructor.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};
// A TCP port on 127.0.0.1 that was free a moment ago.
int FreeLoopbackPort();

}  // namespace e2e
