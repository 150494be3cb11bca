/*
 * Takes the program from start to exit status. StartUp loads the settings, derives the port from
 * the device identity and tries to open the receiver; Run then shows either the main menu or a
 * message, and End saves the settings and lets go of the library and the receiver. The system,
 * user interface and store are held by reference and must outlive this object.
 */
#include "app/Application.h"

#include "app/DeviceType.h"
#include "app/GnssServiceProgram.h"
#include "receiver/ReceiverCodes.h"
#include "receiver/WaitNames.h"

namespace app {

Application::Application(SystemServices& system, ShellUserInterface& ui, SettingsStore& store,
                         std::function<void(const std::string&)> report)
    : system_(system), ui_(ui), store_(store), report_(std::move(report)) {}

Application::~Application() = default;

int Application::Run() {
  StartUp();
  if (!connected_) {
    if (const auto problem = system_.PortProblem(portName_)) Report({*problem});
    ui_.ShowMessage(kMessageCannotConnect);
    End();
    return 1;
  }
  CorrectionLinkSettings copy = settings_;
  const MenuEnd menu = ui_.RunMainMenu(*receiver_, copy);
  // More than an assignment: the external GPS flag keeps its loaded value even if the menu changed
  // it in the copy.
  if (menu != MenuEnd::Cancelled) settings_.TakeBackFrom(copy);
  ending_ = menu == MenuEnd::TurnedOff ? ProgramEnding::TurnedOff
            : menu == MenuEnd::Ok      ? ProgramEnding::MenuOk
                                       : ProgramEnding::MenuCancelled;
  End();
  return 0;
}

void Application::StartUp() {
  settings_ = store_.Load();
  Report(store_.Problems());

  deviceType_ = DeviceTypeForIdentity(system_.DeviceIdentity());
  portName_ = PortNameForDeviceType(deviceType_);

  receiver_ = system_.CreateReceiver(deviceType_);
  if (receiver_) {
    receiver_->SetDeviceType(deviceType_);
    receiver_->SetSilenceOnClose(true);
  }

  ui_.BeginWaitCursor();
  StartGnssServiceWhenNeeded();
  connected_ = receiver_ && receiver_->Open(portName_.c_str()) != 0;
  // Told of a failed open too, with connected_ false.
  if (receiver_) system_.ReceiverOpened(*receiver_, connected_);
  // connected_ is true only with a receiver, so no null test is needed.
  if (connected_ && !settings_.isExternalGps) {
    receiver_->EnableTimeToFixOutput();
    receiver_->EnableA2DOutput();
  }
  ui_.EndWaitCursor();

  resourceLibraryLoaded_ = ui_.LoadResourceLibrary();
}

// Each early return also skips the pause.
void Application::StartGnssServiceWhenNeeded() {
  if (deviceType_ != receiver::kDeviceBoard) return;
  if (IsGnssServiceRunning(system_.RunningProcessNames())) return;
  const auto folder = system_.ProgramFilesFolder();
  if (!folder) return;
  system_.StartProgram(GnssServicePath(*folder), {kGnssServiceArguments});
  // The service gets its time to come up whether or not the start worked.
  system_.Pause(receiver::kWaitGnssServiceStart, kGnssServiceStartWaitMs);
}

void Application::End() {
  // Problems found by Load were reported in StartUp. Counting them before Save leaves just the new
  // ones: with 2 known and 3 afterwards, one is reported.
  const size_t known = store_.Problems().size();
  store_.Save(settings_);
  Report(std::vector<std::string>(store_.Problems().begin() + static_cast<ptrdiff_t>(known),
                                  store_.Problems().end()));
  if (resourceLibraryLoaded_) ui_.FreeResourceLibrary();
  resourceLibraryLoaded_ = false;
  // The menu has closed the receiver; after a failed start there is nothing to close.
  receiver_.reset();
}

void Application::Report(const std::vector<std::string>& problems) {
  if (!report_) return;
  for (const std::string& problem : problems) report_(problem);
}

}  // namespace app
