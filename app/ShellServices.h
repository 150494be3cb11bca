#pragma once
// What the application object asks of the handheld and of the user interface, as two
// small interfaces: the program gives it the real ones (OmbrelServices.h), tests give
// it recording fakes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "receiver/GnssReceiver.h"
#include "toolbase/CorrectionLinkSettings.h"

namespace app {

class SystemServices {
 public:
  virtual ~SystemServices() = default;
  virtual std::wstring DeviceIdentity() = 0;
  // Executable names of the running processes; empty when the list cannot be read.
  virtual std::vector<std::wstring> RunningProcessNames() = 0;
  // The device path of the program-files folder, when it can be determined.
  virtual std::optional<std::wstring> ProgramFilesFolder() = 0;
  // Starts the program at a device path; false when it could not be started.
  virtual bool StartProgram(const std::wstring& devicePath, const std::vector<std::wstring>& arguments) = 0;
  // Waits ms on the calling thread; the front-end says what for (a name of
  // receiver/WaitNames.h).
  virtual void Pause(std::string_view waitName, uint32_t ms) = 0;
  // CBoardReceiver for device type 2, CSirfReceiver for 0 and 1 (or the kind that the
  // line shows or the user chose); nullptr when no receiver answers at all.
  virtual std::unique_ptr<CGnssReceiver> CreateReceiver(int deviceType) = 0;
  // Why the port of that name cannot be used (missing, or no permission, with the fix),
  // when that can be told; said beside "Cannot connect GPS".
  virtual std::optional<std::string> PortProblem(const std::wstring& /*portName*/) { return std::nullopt; }
  // Open of the receiver has ended (opened or not): the place to remember what worked.
  virtual void ReceiverOpened(CGnssReceiver& /*receiver*/, bool /*opened*/) {}
};

// How the main menu ended.
enum class MenuEnd { Cancelled, Ok, TurnedOff };

class ShellUserInterface {
 public:
  virtual ~ShellUserInterface() = default;
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
  // "Lang.dll" beside the program; false when it is absent or unusable.
  virtual bool LoadResourceLibrary() = 0;
  virtual void FreeResourceLibrary() = 0;
  // A message box with the string resource and an OK button; returns when it is answered.
  virtual void ShowMessage(int stringId) = 0;
  // Runs the main menu modally on the settings copy and says how it ended (a successful
  // turn-off takes the settings back as OK does). The menu closes the receiver when it ends.
  virtual MenuEnd RunMainMenu(CGnssReceiver& receiver, CorrectionLinkSettings& settings) = 0;
};

}  // namespace app
