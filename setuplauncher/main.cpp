// setuplauncher [INI]: starts the desktop application manager on an installation
// description in the current directory and waits until it has ended.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/CommandLine.h"
#include "setuplauncher/ManagerLookup.h"
#include "setuplauncher/SetupLauncher.h"
#include "setuplauncher/SystemServices.h"
#include "setuplauncher/X11WindowSystem.h"

namespace {

constexpr const char* kDescription =
    "Starts the application manager registered as the default value of\n"
    "  HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE\n"
    "(machine hive: $OMBREL_HKLM, else /etc/ombrel/machine.reg) with the file INI of the\n"
    "current directory as its only argument, or with no argument when INI is not given,\n"
    "and waits until it ends. A field application window open on the display is\n"
    "minimised meanwhile. Everything after the program name is taken as one INI name.";

constexpr const char* kExitStatus = "The exit code is always 0.";

}  // namespace

int main(int argc, char** argv) {
  // The whole command-line text after the program name is the description's name, so
  // only a lone --help is an option.
  platform::CommandLine line("setuplauncher", "Usage: setuplauncher [INI]", kDescription);
  line.SetFooter(kExitStatus);
  if (const auto outcome = line.Parse(std::vector<std::string>(argv + 1, argv + argc));
      argc == 2 && outcome.status == 0) {
    std::fputs(outcome.out.c_str(), stdout);
    return 0;
  }
  setuplauncher::LaunchRequest request;
  for (int i = 1; i < argc; ++i) request.iniName += (i > 1 ? " " : "") + std::string(argv[i]);
  std::error_code error;
  request.currentDirectory = std::filesystem::current_path(error).string();
  if (error) request.currentDirectory = ".";
  request.managerPath = setuplauncher::FindApplicationManager();

  setuplauncher::SystemClock clock;
  setuplauncher::SystemProcessStarter processes;
  std::unique_ptr<setuplauncher::WindowSystem> windows = setuplauncher::DesktopWindowSystem();
  setuplauncher::DesktopErrorReporter errors;
  setuplauncher::Services services{clock, processes, *windows, errors};
  return setuplauncher::RunSetupLauncher(request, services);
}
