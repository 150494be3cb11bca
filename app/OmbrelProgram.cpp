#include "app/OmbrelProgram.h"

#include <iostream>

#include "app/Application.h"
#include "app/ComputerCorrections.h"
#include "app/DeviceType.h"
#include "app/NmeaRelayStart.h"
#include "app/OmbrelServices.h"
#include "app/ProgramOptions.h"
#include "app/ProgramRecordings.h"
#include "app/ReceiverKindChoice.h"
#include "app/ServiceManager.h"
#include "app/Simulator.h"
#include "corrections/CorrectionMonitor.h"
#include "links/CorrectionProfiles.h"
#include "platform/CommandLine.h"
#include "platform/DeviceFileSystem.h"
#include "platform/EndSignals.h"
#include "platform/PortMap.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "platform/WaitCut.h"
#include "receiver/SentenceFanOut.h"
#include "ui/AfxWin.h"
#include "ui/Loop.h"
#include "web/OpenInBrowser.h"
#include "web/ReceiverWaitBridge.h"
#include "web/Server.h"

namespace app {
namespace {

constexpr const char* kProgram = "ombrel";

// The saved profile used last, when it asked to reconnect at start, with the saved
// profiles it may fall back to. The list is read and let go at once: the link sheet
// binds it again when it opens.
std::optional<std::pair<links::CorrectionProfile, std::vector<links::CorrectionProfile>>>
ProfileToReconnectAtStart() {
  links::CorrectionProfileList profiles;
  std::vector<links::CorrectionProfile> saved = profiles.Entries();
  auto profile = links::ProfileToReconnect(saved);
  if (!profile) return std::nullopt;
  return std::pair(std::move(*profile), std::move(saved));
}
constexpr const wchar_t* kInstanceMutex = L"Ombrel";
// The identity the simulated SiRF handheld reports: device type 1.
constexpr const wchar_t* kSimulatedBasicGpsIdentity = L"0204-SIMULATED";
// A message box nobody answers (message 464 with no browser looking) ends after this.
constexpr std::chrono::seconds kUnansweredMessageLimit{60};

// After a signal the program ends within seconds; pages still get this long to hear of it.
constexpr std::chrono::milliseconds kSignalEndGrace{300};

enum ExitStatus { kExitOk = 0, kExitFailed = 1, kExitUsage = 2, kExitAlreadyRunning = 3 };

// The pages' last word: how the program ended, so that they say so and stop asking.
web::ProgramEnd EndForPages(ProgramEnding ending, int signal, int status) {
  if (signal != 0)
    return {status, "signal",
            "The program was stopped (signal " + std::to_string(signal) + ") and has ended."};
  switch (ending) {
    case ProgramEnding::NotConnected:
      return {status, "notConnected", "The program could not connect to the GPS receiver and has ended."};
    case ProgramEnding::TurnedOff:
      return {status, "turnedOff", "GNSS was turned off and the program has ended."};
    case ProgramEnding::MenuOk:
    case ProgramEnding::MenuCancelled:
      break;
  }
  return {status, "menu", "The program has ended."};
}

struct ReceiverChoice {
  std::optional<std::wstring> identityOverride;
  int deviceType = 2;
  std::wstring portName;
  std::optional<SimulatorKind> simulate;
  bool defaulted = false;  // nothing configured: the built-in simulated receiver
};

ReceiverChoice ChooseReceiver(const ProgramOptions& options) {
  ReceiverChoice choice;
  if (options.simulate == SimulatorKind::Sirf) choice.identityOverride = kSimulatedBasicGpsIdentity;
  // The board and a plain NMEA receiver sit on the survey handheld's port.
  if (options.simulate == SimulatorKind::Board || options.simulate == SimulatorKind::Nmea)
    choice.identityOverride = L"";
  choice.deviceType = DeviceTypeForIdentity(choice.identityOverride.value_or(platform::DeviceIdentity()));
  choice.portName = PortNameForDeviceType(choice.deviceType);
  choice.simulate = options.simulate;
  if (!options.port && !options.simulate && !platform::MappedPortPath(choice.portName)) {
    choice.simulate = UsesBasicGpsReceiver(choice.deviceType) ? SimulatorKind::Sirf : SimulatorKind::Board;
    choice.defaulted = true;
  }
  return choice;
}

}  // namespace

int RunOmbrelProgram(int argc, char** argv) {
  std::string error;
  const auto options = ParseProgramOptions(argc, argv, error);
  if (!options) {
    std::cerr << platform::UsageError(kProgram, error) << std::flush;
    return kExitUsage;
  }
  if (options->help) {
    std::cout << ProgramHelp();
    return kExitOk;
  }
  if (options->deviceRoot) platform::SetDeviceRoot(*options->deviceRoot);

  ui::Loop::Get().AdoptThisThread();
  // The first SIGINT, SIGTERM or SIGHUP ends the menu as Cancel would (the receiver is
  // closed and the settings written); a second one ends the program at once. A receiver
  // wait under way ends at once (its command fails), a baud search stops, and later waits,
  // those of closing the receiver, last at most 0.4 s each.
  platform::EndSignals signals([](int signal) {
    std::cerr << kProgram << ": ending (again to end at once)" << std::endl;
    platform::CutWaits();
    ui::Loop::Get().PostQuit(128 + signal);
  });

  platform::NamedMutex instance(kInstanceMutex);
  if (instance.AlreadyExists()) {
    const std::string url = instance.ReadNote();
    if (options->open && !url.empty()) {
      if (!web::OpenInBrowser(url, kProgram, error)) {
        std::cerr << kProgram << ": already running, and its page cannot be opened: " << error << std::endl;
        return kExitFailed;
      }
      std::cout << kProgram << ": already running; its page is opened in the browser" << std::endl;
      return kExitOk;
    }
    std::cerr << kProgram << ": already running"
              << (url.empty() ? std::string(" (it is still starting; its URL is not known yet)")
                              : "; its user interface is at " + url)
              << std::endl;
    return kExitAlreadyRunning;
  }
  if (!instance.Owned())
    std::cerr << kProgram
              << ": the single-instance lock cannot be taken; a second instance would not be noticed"
              << std::endl;

  const ReceiverChoice choice = ChooseReceiver(*options);
  if (options->port) platform::SetPortMapping(choice.portName, *options->port);
  Simulator simulator;
  if (choice.simulate) {
    SimulatorRequest request{*choice.simulate, options->simulatorLog, options->simulatorArguments};
    if (!simulator.Start(request, error)) {
      std::cerr << kProgram << ": cannot start the simulated receiver: " << error << std::endl;
      return kExitFailed;
    }
    platform::SetPortMapping(choice.portName, simulator.DevicePath());
    const char* kind = SimulatorModeName(*choice.simulate);
    if (choice.defaulted)
      std::cout << kProgram << ": no receiver port is configured (--port, OMBREL_PORT_"
                << platform::WideToUtf8(choice.portName.substr(0, choice.portName.size() - 1))
                << "): running on the simulated " << SimulatorDescription(*choice.simulate) << " receiver"
                << std::endl;
    std::cout << kProgram << ": simulated receiver: " << simulator.Program() << " " << kind << " on "
              << simulator.DevicePath() << std::endl;
  }
  std::cout << kProgram << ": receiver port " << platform::WideToUtf8(choice.portName) << " is "
            << platform::ResolvePortPath(choice.portName) << std::endl;
  const auto logLine = [](const std::string& line) { std::cerr << kProgram << ": " << line << std::endl; };
  receiver::NmeaRelay relay(logLine);
  receiver::NmeaTcpServer nmeaTcp(logLine);
  receiver::SentenceFanOut sharing;
  tracks::TrackRecorder track(logLine);
  tracks::NmeaLogRecorder nmeaLog;
  ProgramRecordings recordings(track, nmeaLog);
  sharing.Add(&track);
  sharing.Add(&nmeaLog);
  for (const auto& [kind, file] : {std::pair{toolbase::RecordingKind::Track, options->track},
                                   std::pair{toolbase::RecordingKind::NmeaLog, options->nmeaLog}}) {
    if (!file) continue;
    if (!recordings.StartInFile(kind, *file, &error)) {
      std::cerr << kProgram << ": cannot record: " << error << std::endl;
      simulator.Stop();
      return kExitFailed;
    }
    std::cout << kProgram << ": recording "
              << (kind == toolbase::RecordingKind::Track ? "a track" : "the NMEA log") << " in " << *file
              << std::endl;
  }
  if (const std::string relayPath = NmeaRelayPath(options->nmeaRelay); !relayPath.empty()) {
    if (!OpenNmeaRelay(relay, relayPath, std::cout, std::cerr)) {
      simulator.Stop();
      return kExitFailed;
    }
    sharing.Add(&relay);
  }
  if (const std::string address = NmeaTcpAddress(options->nmeaTcp); !address.empty()) {
    if (!StartNmeaTcp(nmeaTcp, address, options->listen.allowRemote, std::cout, std::cerr)) {
      simulator.Stop();
      return kExitFailed;
    }
    sharing.Add(&nmeaTcp);
  }

  ComputerCorrections computerCorrections(logLine);
  WindowedShell::LinkStart startLink;
  if (options->corrections) {
    const auto spec = CorrectionsFromCommandLine(*options->corrections, std::cin, std::cerr);
    if (!spec) {
      simulator.Stop();
      return kExitFailed;
    }
    startLink = [spec = *spec](toolbase::ComputerLink& link) { link.Connect(spec, {}); };
  } else if (auto start = ProfileToReconnectAtStart()) {
    std::cout << kProgram << ": corrections: reconnecting profile " << start->first.name << std::endl;
    startLink = [start = std::move(*start)](toolbase::ComputerLink& link) {
      links::ConnectProfile(link, start.first, start.second);
    };
  }
  sharing.Add(&computerCorrections);

  web::WaitStatus waits;
  web::ReceiverWaitBridge bridge(waits);
  web::LoopSource source;
  web::Server server(source, {.listen = options->listen, .waitStatus = &waits});
  const auto announce = options->service ? web::Announce::WithoutToken : web::Announce::WithToken;
  if (!web::StartAndAnnounce(server, kProgram, std::cout, std::cerr, announce)) return kExitFailed;
  instance.WriteNote(server.Url());
  if (options->open && !web::OpenInBrowser(server.Url(), kProgram, error))
    std::cerr << kProgram << ": the page cannot be opened in the browser: " << error
              << "; open the URL above by hand" << std::endl;
  NotifyServiceReady("User interface at " + server.BaseUrl() + " (ombrel --open opens it)");

  AfxSetAppTitle(L"GNSS Ombrel");
  PlatformServices system(choice.identityOverride, &bridge);
  system.SetReceiverKind(ConfiguredReceiverKind(options->receiver, std::cerr));
  system.SetSentenceSink(&sharing);
  WindowedShell shell(kUnansweredMessageLimit);
  shell.SetRecordings(&recordings);
  // What the run's correction link carries; the link feeds it, the Corrections page and
  // the status line read it.
  corrections::CorrectionMonitor monitor;
  computerCorrections.SetWatcher(&monitor);
  shell.SetCorrectionMonitor(&monitor);
  shell.SetComputerCorrections(&computerCorrections, std::move(startLink));
  SettingsStore store;
  Application application(system, shell, store, [](const std::string& problem) {
    std::cerr << kProgram << ": " << problem << std::endl;
  });
  const int status = application.Run();
  // Ended by a signal: the shell's convention, after the orderly end.
  const int exitStatus = signals.Received() != 0 ? 128 + signals.Received() : status;

  NotifyServiceStopping();
  // Ended by a signal: the pages that are looking are told at once; no waiting for others.
  server.AnnounceEnd(EndForPages(application.Ending(), signals.Received(), exitStatus),
                     signals.Received() != 0 ? kSignalEndGrace : std::chrono::milliseconds(2000));
  server.Stop();
  simulator.Stop();
  return exitStatus;
}

}  // namespace app
