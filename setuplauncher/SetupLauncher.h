#pragma once
// The launcher's run: find the application manager, keep a field window out of the
// way, start the manager on the installation description and wait for it to end.
#include <optional>
#include <string>

#include "setuplauncher/LauncherServices.h"

namespace setuplauncher {

inline constexpr const char* kManagerMissingText =
    "Can not find ActiveSync. Please reinstall ActiveSync and than run this installation again.";
inline constexpr const char* kManagerMissingCaption = "Installation";
inline constexpr uint32_t kPollIntervalMs = 1500;

struct LaunchRequest {
  std::optional<std::string> managerPath;  // the registered command line; nullopt when none is registered
  std::string iniName;                     // empty: start the manager without arguments
  std::string currentDirectory;
};

struct Services {
  Clock& clock;
  ProcessStarter& processes;
  WindowSystem& windows;
  ErrorReporter& errors;
};

// Runs the whole launch; the exit code, which is 0 in every case.
int RunSetupLauncher(const LaunchRequest& request, Services& services);

// The titles of the field windows, in the order they are looked for.
extern const char* const kFieldWindowTitles[4];

// How long after the manager's start the launcher stays, for a field window of the first
// title: the handheld goes on installing after the manager ends. 0 for other names.
uint32_t ExtraWaitAfterStartMs(const std::string& iniName);

}  // namespace setuplauncher
