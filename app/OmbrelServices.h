#pragma once
// The real services of the application object: the platform's identity, processes and
// program-files folder, the receivers of this build, and the user interface of ui/.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "app/ComputerCorrections.h"
#include "app/ShellServices.h"
#include "nmea/CNmeaReceiver.h"
#include "nmea/ReceiverKindProbe.h"
#include "receiver/SentenceSink.h"
#include "receiver/WaitObserver.h"
#include "toolbase/MenuTool.h"
#include "toolbase/Recordings.h"

namespace app {

class PlatformServices : public SystemServices {
 public:
  // identityOverride: the identity to report instead of the platform's (a simulated
  // handheld); waitObserver follows the receivers' waits (may be nullptr).
  PlatformServices(std::optional<std::wstring> identityOverride, receiver::WaitObserver* waitObserver)
      : identityOverride_(std::move(identityOverride)), waitObserver_(waitObserver) {}

  std::wstring DeviceIdentity() override;
  std::vector<std::wstring> RunningProcessNames() override;
  std::optional<std::wstring> ProgramFilesFolder() override;
  bool StartProgram(const std::wstring& devicePath, const std::vector<std::wstring>& arguments) override;
  void Pause(std::string_view waitName, uint32_t ms) override;
  std::unique_ptr<CGnssReceiver> CreateReceiver(int deviceType) override;
  std::optional<std::string> PortProblem(const std::wstring& portName) override;
  void ReceiverOpened(CGnssReceiver& receiver, bool opened) override;

  // The kind CreateReceiver makes: auto judges it from what the line carries.
  void SetReceiverKind(nmea::ReceiverKind kind) { kind_ = kind; }

  // The receiver made by CreateReceiver hands its sentences to `sink` too (the NMEA
  // relay; nullptr: none). Not owned.
  void SetSentenceSink(receiver::SentenceSink* sink) { sentenceSink_ = sink; }

 private:
  std::optional<std::wstring> identityOverride_;
  receiver::WaitObserver* waitObserver_;
  receiver::SentenceSink* sentenceSink_ = nullptr;
  nmea::ReceiverKind kind_ = nmea::ReceiverKind::kAuto;
  std::string portPath_;            // the host path of the port CreateReceiver chose
  CNmeaReceiver* plain_ = nullptr;  // the receiver made, when it is a plain NMEA one
  bool autoKind_ = true;            // the kind was judged, not forced
  nmea::ReceiverKind madeKind_ = nmea::ReceiverKind::kBoard;
};

class WindowedShell : public ShellUserInterface {
 public:
  // A message box that nobody answers is answered with OK after `unansweredLimit`, so that
  // a program whose start failed ends even when no browser is looking.
  explicit WindowedShell(std::chrono::milliseconds unansweredLimit) : unansweredLimit_(unansweredLimit) {}

  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  bool LoadResourceLibrary() override;
  void FreeResourceLibrary() override;
  void ShowMessage(int stringId) override;
  MenuEnd RunMainMenu(CGnssReceiver& receiver, CorrectionLinkSettings& settings) override;
  // The tools reach the program's recordings (not owned; nullptr: none).
  void SetRecordings(toolbase::Recordings* recordings) { recordings_ = recordings; }
  // The computer's correction link (not owned; nullptr: none): it writes into the
  // receiver while the menu runs. `start` (when set) brings up the link the command line or the saved profile
  // asks for, once the main menu opens.
  using LinkStart = std::function<void(toolbase::ComputerLink&)>;
  void SetComputerCorrections(ComputerCorrections* corrections, LinkStart start = {}) {
    corrections_ = corrections;
    startLink_ = std::move(start);
  }
  // The tools and the status line reach the run's correction monitor (not owned).
  void SetCorrectionMonitor(corrections::CorrectionMonitor* monitor) { monitor_ = monitor; }

 private:
  std::chrono::milliseconds unansweredLimit_;
  toolbase::Recordings* recordings_ = nullptr;
  ComputerCorrections* corrections_ = nullptr;
  LinkStart startLink_;
  corrections::CorrectionMonitor* monitor_ = nullptr;
};

// Shows the message box of string `stringId` with OK; answers it with OK itself when it is
// still open after `limit`.
void MessageBoxWithLimit(int stringId, std::chrono::milliseconds limit);
void MessageBoxWithLimit(const std::wstring& text, std::chrono::milliseconds limit);

}  // namespace app
