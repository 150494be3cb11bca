#pragma once
// The application object: start-up, the main menu, and the end of the program. The
// single-instance lock is taken before this runs (InstanceLock.h), so that a second
// start never gets as far as creating a receiver.
#include <functional>
#include <memory>
#include <string>

#include "app/SettingsStore.h"
#include "app/ShellServices.h"
#include "toolbase/CorrectionLinkSettings.h"

namespace app {

inline constexpr int kMessageCannotConnect = 464;  // "Cannot connect GPS"

// How Run ended, for the front-end's last word.
enum class ProgramEnding { NotConnected, MenuCancelled, MenuOk, TurnedOff };

class Application {
 public:
  // report receives what the user should know that has no message box of its own
  // (settings that could not be read or written); nullptr: dropped.
  Application(SystemServices& system, ShellUserInterface& ui, SettingsStore& store,
              std::function<void(const std::string&)> report = nullptr);
  ~Application();

  // Starts up, runs the main menu when the receiver opened, and ends: the settings are
  // written, the resource library freed and the receiver deleted. Returns the exit
  // status: 0, or 1 when the receiver could not be opened (after message 464).
  int Run();

  // What start-up found, for the program and tests.
  int DeviceType() const { return deviceType_; }
  const std::wstring& PortName() const { return portName_; }
  bool Connected() const { return connected_; }
  const CorrectionLinkSettings& Settings() const { return settings_; }
  ProgramEnding Ending() const { return ending_; }

 private:
  void StartUp();
  void StartGnssServiceWhenNeeded();
  void End();
  void Report(const std::vector<std::string>& problems);

  SystemServices& system_;
  ShellUserInterface& ui_;
  SettingsStore& store_;
  std::function<void(const std::string&)> report_;
  CorrectionLinkSettings settings_;
  int deviceType_ = 2;
  std::wstring portName_;
  bool connected_ = false;
  bool resourceLibraryLoaded_ = false;
  ProgramEnding ending_ = ProgramEnding::NotConnected;
  std::unique_ptr<CGnssReceiver> receiver_;
};

}  // namespace app
