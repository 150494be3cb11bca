#pragma once
// What the launcher needs from the desktop, as interfaces, so that its waits and its
// window handling can be driven by tests without a real 80-second wait.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace setuplauncher {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t TickCount() = 0;  // milliseconds, wrapping
  virtual void Sleep(uint32_t ms) = 0;
};

inline constexpr uint32_t kStillActive = 259;

class StartedProcess {
 public:
  virtual ~StartedProcess() = default;
  virtual uint32_t ExitCode() = 0;  // kStillActive while it runs
};

class ProcessStarter {
 public:
  virtual ~ProcessStarter() = default;
  // Starts the program with exactly these arguments (no shell); nullptr when it cannot.
  virtual std::unique_ptr<StartedProcess> Start(const std::string& program,
                                                const std::vector<std::string>& args) = 0;
};

using WindowId = uint64_t;

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // The first top-level window whose title is exactly this text.
  virtual std::optional<WindowId> FindWindow(const std::string& title) = 0;
  virtual void Minimise(WindowId window) = 0;
  virtual void Restore(WindowId window) = 0;
};

// A desktop without windows (no display): nothing is ever found.
class NoWindowSystem : public WindowSystem {
 public:
  std::optional<WindowId> FindWindow(const std::string&) override { return std::nullopt; }
  void Minimise(WindowId) override {}
  void Restore(WindowId) override {}
};

class ErrorReporter {
 public:
  virtual ~ErrorReporter() = default;
  // A message with an error icon; returns when the user has seen it.
  virtual void ShowError(const std::string& text, const std::string& caption) = 0;
};

}  // namespace setuplauncher
