#pragma once
// A helper program that lives exactly as long as this one: its standard input is a pipe
// only we hold, so it sees end of file when we end, however we end (the simulators stop
// on that); its standard output is a pipe we read its first line from. Its standard
// error is ours.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace app {

class ChildProgram {
 public:
  ChildProgram() = default;
  ~ChildProgram();  // Stop
  ChildProgram(ChildProgram&& other) noexcept;
  ChildProgram& operator=(ChildProgram&& other) noexcept;
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // Starts program (a path, or a name looked up in PATH) with an argument vector, no
  // shell. False with the reason when it cannot be started.
  bool Start(const std::string& program, const std::vector<std::string>& arguments, std::string& error);
  // The first line the child writes (without its line end), waiting at most `limit`.
  // nullopt with the reason when it ends or stays silent first.
  std::optional<std::string> ReadFirstLine(std::chrono::milliseconds limit, std::string& error);
  // Closes its input, gives it `grace` to end, then kills it. Safe to call twice.
  void Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(2000));
  bool Running();
  pid_t Pid() const { return pid_; }
  // How it ended, as a shell reports it (128 + signal); nullopt while it runs.
  std::optional<int> ExitStatus() const { return exitStatus_; }

 private:
  bool Reap(bool wait);
  void CloseFds();

  pid_t pid_ = -1;
  int input_ = -1;   // our end of its standard input
  int output_ = -1;  // our end of its standard output
  std::string pending_;
  std::optional<int> exitStatus_;
};

// The first existing file among `candidates`, else nullopt.
std::optional<std::string> FirstExecutable(const std::vector<std::string>& candidates);
// The folder of the running program's executable (from /proc/self/exe).
std::string ProgramFolder();

}  // namespace app
