#include "app/OmbrelServices.h"

#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>

#include "app/MainMenuDialog.h"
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
  if (receiver::IsBasicGpsDevice(deviceType)) {
    auto sirf = std::make_unique<CSirfReceiver>();
    sirf->ReaderState().SetSentenceSink(sentenceSink_);
    sirf->SetWaitObserver(waitObserver_);
    return sirf;
  }
  auto board = std::make_unique<CBoardReceiver>();
  board->SetWaitObserver(waitObserver_);
  board->SetSentenceSink(sentenceSink_);
  return board;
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
  if (corrections_ == nullptr) return app::RunMainMenu(receiver, settings, MenuToolTable(), recordings_);
  corrections_->SetReceiver(&receiver);
  if (startCorrections_) {
    corrections_->Connect(*startCorrections_, startOptions_);
    startCorrections_.reset();
  }
  const MenuEnd end = app::RunMainMenu(receiver, settings, MenuToolTable(), recordings_, corrections_);
  // The receiver is closed and soon destroyed: nothing more may be written into it.
  corrections_->Disconnect();
  corrections_->SetReceiver(nullptr);
  return end;
}

void MessageBoxWithLimit(int stringId, std::chrono::milliseconds limit) {
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  std::thread watcher([&] {
    ui::Loop& loop = ui::Loop::Get();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock<std::mutex> lock(mutex);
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
  AfxMessageBox(UINT(stringId), MB_OK);
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  answered.notify_all();
  watcher.join();
}

}  // namespace app
