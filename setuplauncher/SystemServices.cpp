/*
 * Backs the launcher's clock, process and error services with thin calls to the platform layer and
 * the X11 message box. Start hands back a StartedProcess that owns the process, and the exit code
 * is asked of that object.
 */
#include "setuplauncher/SystemServices.h"

#include <cstdio>
#include <utility>

#include "platform/Clock.h"
#include "platform/Process.h"
#include "setuplauncher/X11MessageBox.h"

namespace setuplauncher {

namespace {

class SystemProcess : public StartedProcess {
 public:
  explicit SystemProcess(platform::Process process) : process_(std::move(process)) {}
  uint32_t ExitCode() override { return process_.ExitCode(); }

 private:
  platform::Process process_;
};

}  // namespace

uint32_t SystemClock::TickCount() { return platform::GetTickCount(); }
void SystemClock::Sleep(uint32_t ms) { platform::Sleep(ms); }

std::unique_ptr<StartedProcess> SystemProcessStarter::Start(const std::string& program,
                                                            const std::vector<std::string>& args) {
  std::optional<platform::Process> process = platform::Process::Start(program, args);
  // A failed start gives nullptr, so the result must be tested before use.
  if (!process) return nullptr;
  return std::make_unique<SystemProcess>(std::move(*process));
}

void DesktopErrorReporter::ShowError(const std::string& text, const std::string& caption) {
  // Standard error comes first, because the box blocks until it is closed.
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  ShowX11ErrorBox(text, caption);
}

}  // namespace setuplauncher
