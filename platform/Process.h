#pragma once
// Processes: start with an argument vector (never a shell), exit code, list by name.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/WaitConstants.h"

namespace platform {

class Process {
 public:
  // args follow the program name (argv[0] is program). A name without "/" is looked
  // up in PATH. nullopt when the program cannot be started.
  static std::optional<Process> Start(const std::string& program, const std::vector<std::string>& args);
  uint32_t ExitCode();  // kStillActive (259) while it runs
  bool Wait(uint32_t timeoutMs);
  void Terminate();  // kills it; its exit code is then 128 + SIGKILL
  pid_t Pid() const { return pid_; }

 private:
  explicit Process(pid_t pid) : pid_(pid) {}
  pid_t pid_ = -1;
  std::optional<uint32_t> exitCode_;
};

std::vector<std::wstring> RunningProcessNames();  // executable names from /proc

// Named mutex: the first holder in this user's session owns it.
class NamedMutex {
 public:
  explicit NamedMutex(const std::wstring& name);  // lock file in $XDG_RUNTIME_DIR (or /tmp)
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;
  // Another holder has it. False both for the owner and when the lock file could not
  // be opened at all (then nobody is known to hold it).
  bool AlreadyExists() const { return fd_ >= 0 && !owner_; }
  bool Owned() const { return owner_; }
  // Text the owner leaves for later starters (the URL of the running instance).
  bool WriteNote(const std::string& note);
  std::string ReadNote() const;

 private:
  int fd_ = -1;
  bool owner_ = false;
  std::string path_;
};

std::wstring DeviceIdentity();  // $OMBREL_DEVICE_ID, /etc/ombrel/device-id, or empty
bool MeasurementSystemIsUS();   // LC_MEASUREMENT of the locale
}  // namespace platform
