/*
 * Serves the application object's requests for platform facts, receivers and user interface
 * through the platform, nmea and ui code. CreateReceiver settles port, kind and first line rate
 * and keeps the port path and the kind made in members; ReceiverOpened has to follow it on the
 * same object, because it stores or forgets what worked from those members. RunMainMenu lends the
 * receiver to the correction link while the menu runs. MessageBoxWithLimit pairs a blocking
 * message box with a watcher thread that answers it once the limit has passed.
 */
#include "app/OmbrelServices.h"

#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>
#include <utility>

#include "app/DeviceType.h"
#include "app/MainMenuDialog.h"
#include "app/ReceiverKindChoice.h"
#include "nmea/CNmeaReceiver.h"
#include "platform/Clock.h"
#include "platform/DeviceFileSystem.h"
#include "platform/PortAccess.h"
#include "platform/PortMap.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "receiver/BoardReceiver.h"
#include "receiver/ReceiverCodes.h"
#include "resources/ResourceLibrary.h"
#include "resources/Resources.h"
#include "sirf/CSirfReceiver.h"
#include "ui/AfxWin.h"
#include "ui/Loop.h"
#include "ui/WaitNote.h"

namespace app {

std::wstring PlatformServices::DeviceIdentity() {
  // The optional is tested, not its text, so an override that is an empty string still wins over
  // the platform.
  return identityOverride_ ? *identityOverride_ : platform::DeviceIdentity();
}

std::vector<std::wstring> PlatformServices::RunningProcessNames() { return platform::RunningProcessNames(); }

std::optional<std::wstring> PlatformServices::ProgramFilesFolder() { return platform::ProgramFilesFolder(); }

bool PlatformServices::StartProgram(const std::wstring& devicePath,
                                    const std::vector<std::wstring>& arguments) {
  // Device paths stay under the device root; the program gets an argument vector, no shell.
  const auto host = platform::ToHostPath(devicePath);
  if (!host) return false;
  std::vector<std::string> args;
  for (const auto& argument : arguments) args.push_back(platform::WideToUtf8(argument));
  return platform::Process::Start(host->string(), args).has_value();
}

void PlatformServices::Pause(std::string_view waitName, uint32_t ms) {
  ui::WaitNote note(waitName, ms);
  platform::Sleep(ms);
}

std::unique_ptr<CGnssReceiver> PlatformServices::CreateReceiver(int deviceType) {
  // Forget the previous receiver first: its owner may have destroyed it, and only the plain NMEA
  // case below sets the pointer again.
  plain_ = nullptr;
  const std::wstring portName = PortNameForDeviceType(deviceType);
  portPath_ = platform::ResolvePortPath(portName);
  const uint32_t remembered = RememberedLineRate(portPath_);
  nmea::ReceiverKind kind = kind_;
  uint32_t firstRate = remembered;
  uint32_t heardRate = 0;  // the probe heard the receiver at this rate just now
  autoKind_ = kind == nmea::ReceiverKind::kAuto;
  // kAuto here means that no kind is remembered for this port, or that the last open failed, and
  // leads to listening. A forced kind takes neither branch below and starts at the remembered
  // rate.
  if (autoKind_) kind = RememberedKind(portPath_);
  if (autoKind_ && kind != nmea::ReceiverKind::kAuto) {
    std::cout << "ombrel: opening the " << nmea::ReceiverKindName(kind) << " receiver that answered on "
              << portPath_ << " last time, at " << remembered << " baud first" << std::endl;
  } else if (autoKind_) {
    // Listen before asking: the line tells the kind, and the rate, before anything is sent.
    const nmea::ProbeResult probe =
        nmea::ProbeReceiverKind(portName, remembered, 1200, nullptr, waitObserver_);
    if (probe.kind == nmea::ReceiverKind::kAuto) {
      // A board whose output was switched off at the last close says nothing until asked.
      kind = receiver::IsBasicGpsDevice(deviceType) ? nmea::ReceiverKind::kSirf : nmea::ReceiverKind::kBoard;
      std::cout << "ombrel: nothing valid arrived on " << platform::WideToUtf8(portName) << " (" << portPath_
                << ") at " << nmea::RatesText(probe.ratesTried) << " baud; asking as the "
                << nmea::ReceiverKindName(kind) << " receiver does" << std::endl;
    } else {
      kind = probe.kind;
      // firstRate serves the SiRF and board cases, heardRate only the plain NMEA case. With 4800
      // remembered and 9600 heard, both become 9600.
      firstRate = heardRate = probe.rate;
      // The handheld's own chip speaks NMEA until Open switches it to binary.
      if (kind == nmea::ReceiverKind::kNmea && receiver::IsBasicGpsDevice(deviceType))
        kind = nmea::ReceiverKind::kSirf;
      std::cout << "ombrel: the line shows a" << (kind == nmea::ReceiverKind::kNmea ? "n " : " ")
                << nmea::ReceiverKindName(kind) << " receiver at " << probe.rate
                << " baud (rates tried: " << nmea::RatesText(probe.ratesTried) << ")" << std::endl;
    }
  }
  madeKind_ = kind;
  switch (kind) {
    case nmea::ReceiverKind::kSirf: {
      auto sirf = std::make_unique<CSirfReceiver>();
      sirf->ReaderState().SetSentenceSink(sentenceSink_);
      sirf->SetWaitObserver(waitObserver_);
      sirf->SetFirstRate(firstRate);
      return sirf;
    }
    case nmea::ReceiverKind::kNmea: {
      auto plain = std::make_unique<CNmeaReceiver>();
      plain->SetSentenceSink(sentenceSink_);
      // A rate the probe heard a moment ago is passed on as such; a remembered rate, with
      // heardRate still 0, is only the first one to try.
      if (heardRate != 0)
        plain->SetRateJustHeard(heardRate);
      else
        plain->SetFirstRate(firstRate);
      // The caller gets the object, so this pointer holds good only while the caller keeps it.
      plain_ = plain.get();
      return plain;
    }
    // kBoard lands here. kAuto cannot: the code above replaces it by the remembered kind, the
    // heard kind or the device type's default.
    default: {
      auto board = std::make_unique<CBoardReceiver>();
      board->SetWaitObserver(waitObserver_);
      board->SetSentenceSink(sentenceSink_);
      board->SetFirstRate(firstRate);
      return board;
    }
  }
}

void PlatformServices::ReceiverOpened(CGnssReceiver& receiver, bool opened) {
  if (opened) {
    // The rate is stored for a forced kind too, the kind only when it was judged, so a forced run
    // does not change the kind that auto opens next.
    RememberLineRate(portPath_, receiver.LineRate());
    if (autoKind_) RememberKind(portPath_, madeKind_);
    return;
  }
  // What answered here last time does not now: the next start listens again.
  if (autoKind_) RememberKind(portPath_, nmea::ReceiverKind::kAuto);
  std::cerr << "ombrel: no receiver answered on " << portPath_;
  // Comparing addresses first makes sure that plain_ is the living receiver passed in before it is
  // read.
  if (plain_ == &receiver && !plain_->RatesTried().empty())
    std::cerr << " at " << nmea::RatesText(plain_->RatesTried()) << " baud";
  std::cerr << std::endl;
}

std::optional<std::string> PlatformServices::PortProblem(const std::wstring& portName) {
  return platform::PortAccessProblem(platform::ResolvePortPath(portName));
}

void WindowedShell::BeginWaitCursor() { ui::Loop::Get().BeginWait(); }
void WindowedShell::EndWaitCursor() { ui::Loop::Get().EndWait(); }

bool WindowedShell::LoadResourceLibrary() {
  std::string error;
  const bool loaded = resources::LoadResourceLibraryBesideProgram(&error);
  if (!error.empty()) std::cerr << "ombrel: Lang.dll not used: " << error << std::endl;
  return loaded;
}

void WindowedShell::FreeResourceLibrary() { resources::FreeResourceLibrary(); }

void WindowedShell::ShowMessage(int stringId) {
  // The terminal hears of it too: the browser may not be open yet.
  std::cerr << "ombrel: " << platform::WideToUtf8(resources::String(stringId))
            << " (shown in the browser; the program"
            << " ends when it is answered, or after "
            << std::chrono::duration_cast<std::chrono::seconds>(unansweredLimit_).count() << " s)"
            << std::endl;
  MessageBoxWithLimit(stringId, unansweredLimit_);
}

MenuEnd WindowedShell::RunMainMenu(CGnssReceiver& receiver, CorrectionLinkSettings& settings) {
  if (corrections_ == nullptr)
    return app::RunMainMenu(receiver, settings, MenuToolTable(), recordings_, nullptr, monitor_);
  corrections_->SetReceiver(&receiver);
  // The exchange empties startLink_ before the call, so a later menu does not bring the link up
  // again. SetReceiver has to come first, since the link writes into that receiver.
  if (startLink_) std::exchange(startLink_, {})(*corrections_);
  const MenuEnd end =
      app::RunMainMenu(receiver, settings, MenuToolTable(), recordings_, corrections_, monitor_);
  // The receiver is closed and soon destroyed: nothing more may be written into it.
  corrections_->Disconnect();
  corrections_->SetReceiver(nullptr);
  return end;
}

void MessageBoxWithLimit(int stringId, std::chrono::milliseconds limit) {
  MessageBoxWithLimit(resources::String(stringId), limit);
}

void MessageBoxWithLimit(const std::wstring& text, std::chrono::milliseconds limit) {
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  std::thread watcher([&] {
    ui::Loop& loop = ui::Loop::Get();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock<std::mutex> lock(mutex);
    // done is checked under the mutex, so an answer before the deadline ends the thread without
    // posting. After the deadline wait_until returns at once, and the loop tries again about every
    // 200 ms, because the box may not be showing yet or another may lie on top of it.
    while (!answered.wait_until(lock, deadline, [&] { return done; })) {
      // Time is up: answer the box on top, as a user would, until the call returns.
      const auto latest = loop.Latest();
      if (latest && latest->messageBox != 0) {
        ui::Event answer;
        answer.type = ui::EventType::Answer;
        answer.window = latest->messageBox;
        answer.button = IDOK;
        loop.PostEvent(answer);
      }
      answered.wait_for(lock, std::chrono::milliseconds(200), [&] { return done; });
      if (done) return;
    }
  });
  AfxMessageBox(text, MB_OK);
  {
    // Set under the mutex, or the watcher could miss the wake-up between testing done and going to
    // sleep.
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  answered.notify_all();
  // The watcher uses mutex, answered and done by reference, so it must end before they go out of
  // scope.
  watcher.join();
}

}  // namespace app
