#pragma once
// The launcher's services on this machine: the monotonic clock and real processes.
#include "setuplauncher/LauncherServices.h"

namespace setuplauncher {

class SystemClock : public Clock {
 public:
  uint32_t TickCount() override;
  void Sleep(uint32_t ms) override;
};

class SystemProcessStarter : public ProcessStarter {
 public:
  std::unique_ptr<StartedProcess> Start(const std::string& program,
                                        const std::vector<std::string>& args) override;
};

// Writes "caption: text" to standard error, and shows it in a window when a display
// is available.
class DesktopErrorReporter : public ErrorReporter {
 public:
  void ShowError(const std::string& text, const std::string& caption) override;
};

}  // namespace setuplauncher
