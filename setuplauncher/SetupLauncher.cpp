/*
 * Runs one launch from start to finish against the interfaces in Services, so real and fake
 * desktops take the same path. The command line is parsed first, and without a program the run
 * ends with a message before any window is touched. Otherwise a field window is minimised, the
 * manager is started and polled until it ends, and the window is restored. For some description
 * names the launcher then stays on until a set time after the start.
 */
#include "setuplauncher/SetupLauncher.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "setuplauncher/ManagerLookup.h"

namespace setuplauncher {

// The order matters twice: earlier titles win when several windows are open, and only the entry at
// index 0 can lead to the extra wait.
const char* const kFieldWindowTitles[4] = {"Veltaro Field Software", "Ardentis Field", "Celvano Field",
                                           "GNSS Ombrel"};

namespace {

struct ExtraWait {
  const char* iniName;
  uint32_t sinceStartMs;
};
constexpr ExtraWait kExtraWaits[] = {
    {"RequiredDataCAB.ini", 80000},
    {"ArdentisFieldCAB.ini", 60000},
    {"SurveyingCAB.ini", 60000},
};

// The sizes are compared first, so std::equal cannot read past the shorter text. The casts are
// needed because std::tolower is undefined for negative char values, which UTF-8 bytes can be.
bool EqualsIgnoringCase(const std::string& a, const char* b) {
  const std::string other(b);
  return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

struct FieldWindow {
  WindowId id;
  bool firstTitle;
};

std::optional<FieldWindow> FindFieldWindow(WindowSystem& windows) {
  for (size_t i = 0; i < std::size(kFieldWindowTitles); ++i)
    if (std::optional<WindowId> id = windows.FindWindow(kFieldWindowTitles[i]))
      return FieldWindow{*id, i == 0};
  return std::nullopt;
}

// It sleeps before the first look, so even a manager that ends at once costs one interval of 1500
// ms.
void WaitUntilEnded(StartedProcess& process, Clock& clock) {
  do clock.Sleep(kPollIntervalMs);
  while (process.ExitCode() == kStillActive);
}

}  // namespace

uint32_t ExtraWaitAfterStartMs(const std::string& iniName) {
  for (const ExtraWait& wait : kExtraWaits)
    if (EqualsIgnoringCase(iniName, wait.iniName)) return wait.sinceStartMs;
  return 0;
}

int RunSetupLauncher(const LaunchRequest& request, Services& services) {
  ManagerCommand command;
  if (request.managerPath)
    command = ParseManagerCommand(*request.managerPath, [](const std::string& path) {
      // With an error code the check does not throw; a path that cannot be examined counts as no
      // file.
      std::error_code error;
      return std::filesystem::is_regular_file(path, error);
    });
  // This covers a missing registration as well as one that parses to nothing, such as blanks or an
  // empty pair of quotes.
  if (command.program.empty()) {
    services.errors.ShowError(kManagerMissingText, kManagerMissingCaption);
    return 0;
  }

  std::optional<FieldWindow> fieldWindow = FindFieldWindow(services.windows);
  if (fieldWindow) services.windows.Minimise(fieldWindow->id);

  // The description file is passed as one argument, whatever blanks, quotes or shell
  // characters its folder or name hold.
  // The registered command line's own arguments come first.
  std::vector<std::string> args = command.arguments;
  if (!request.iniName.empty()) args.push_back(request.currentDirectory + "/" + request.iniName);
  std::unique_ptr<StartedProcess> manager = services.processes.Start(command.program, args);
  const uint32_t startTick = services.clock.TickCount();

  // A failed start skips only the polling. The window is still restored, and the extra wait below
  // still applies.
  if (manager) WaitUntilEnded(*manager, services.clock);
  manager.reset();
  if (fieldWindow) services.windows.Restore(fieldWindow->id);

  if (!request.iniName.empty() && fieldWindow && fieldWindow->firstTitle) {
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFF000 to 404 it gives
    // 4500.
    const uint32_t elapsed = services.clock.TickCount() - startTick;
    const uint32_t wait = ExtraWaitAfterStartMs(request.iniName);
    // Only the remainder is slept: with a target of 80000 and 3000 already gone, 77000. A manager
    // that ran longer adds nothing.
    if (elapsed < wait) services.clock.Sleep(wait - elapsed);
  }
  return 0;
}

}  // namespace setuplauncher
