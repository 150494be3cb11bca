// ombrel-today: the Today screen. Loads the Today item library beside it and serves the
// screen with the item to a browser, as ombrel serves its dialogs; or, with
// --print-config, prints the item's configuration.
#include <charconv>
#include <cstring>
#include <iostream>
#include <string>

#include "gfx/ImageFiles.h"
#include "platform/DeviceFileSystem.h"
#include "platform/EndSignals.h"
#include "today/HostItemLibrary.h"
#include "today/HostScreen.h"
#include "ui/Loop.h"
#include "web/OpenInBrowser.h"
#include "web/Server.h"

namespace {

constexpr const char* kProgram = "ombrel-today";

void Usage(std::ostream& out) {
  out << "Usage: ombrel-today [options]\n"
      << "\n"
      << "Shows the Today screen with the Ombrel Today item (libombrel-today.so beside this\n"
      << "program, or installed in the library folder's ombrel/) in a browser; prints the URL\n"
      << "to open. Its \"Settings\" opens the item's options.\n"
      << "\n"
      << web::ListenOptionsHelp()
      << "  --device-root DIR   folder that holds the device files (default $OMBREL_DEVICE_ROOT,\n"
      << "                      else $XDG_DATA_HOME/ombrel/device)\n"
      << "  --item PATH         the item library to load instead of the one beside the program\n"
      << "  --watermark FILE    the screen's background picture (BMP or PNG)\n"
      << "  --text-color RRGGBB the Today text colour in hex (default 000000)\n"
      << "  --open              open the page in the default browser (xdg-open) once its URL is known\n"
      << "  --print-config      load the item's configuration (\\Windows\\Ombrel.dat on the device\n"
      << "                      file system, or the registry tree Software\\Ombrel of\n"
      << "                      HKEY_CURRENT_USER when the file is missing or invalid), print it\n"
      << "                      as JSON and end\n"
      << "  --help              show this text\n"
      << "\n"
      << "The user hive is $OMBREL_HKCU, else $XDG_CONFIG_HOME/ombrel/user.reg. Folders open in\n"
      << "the program named by HKEY_CURRENT_USER\\Software\\Ombrel \"FileExplorer\" (default\n"
      << "xdg-open). An entry that cannot be started is reported on standard error.\n";
}

bool ParseColor(const std::string& text, COLORREF& color) {
  unsigned value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (text.size() != 6 || ec != std::errc() || end != text.data() + text.size()) return false;
  color = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  web::ListenOptions listen;
  bool printConfig = false;
  bool openPage = false;
  std::filesystem::path library = today::host::LibraryBesideProgram();
  today::host::ScreenLook look;
  for (int i = 1; i < argc;) {
    const std::string arg = argv[i];
    std::string error;
    if (arg == "--help" || arg == "-h") {
      Usage(std::cout);
      return 0;
    }
    switch (web::TakeListenOption(argc, argv, i, listen, error)) {
      case web::OptionResult::Taken:
        continue;
      case web::OptionResult::Error:
        std::cerr << kProgram << ": " << error << "\n";
        return 2;
      case web::OptionResult::NotMine:
        break;
    }
    const bool hasValue = i + 1 < argc;
    if (arg == "--print-config") {
      printConfig = true;
      i += 1;
    } else if (arg == "--open") {
      openPage = true;
      i += 1;
    } else if (arg == "--device-root" && hasValue) {
      platform::SetDeviceRoot(argv[i + 1]);
      i += 2;
    } else if (arg == "--item" && hasValue) {
      library = argv[i + 1];
      i += 2;
    } else if (arg == "--watermark" && hasValue) {
      look.watermark = gfx::LoadImageFile(argv[i + 1]);
      if (!look.watermark) {
        std::cerr << kProgram << ": cannot read the picture " << argv[i + 1] << "\n";
        return 2;
      }
      i += 2;
    } else if (arg == "--text-color" && hasValue && ParseColor(argv[i + 1], look.textColor)) {
      i += 2;
    } else {
      std::cerr << kProgram << ": unknown or incomplete option '" << arg << "'\n\n";
      Usage(std::cerr);
      return 2;
    }
  }

  today::host::ItemLibrary item;
  std::string error;
  if (!item.Load(library, error)) {
    std::cerr << kProgram << ": " << error << "\n";
    return 1;
  }
  if (printConfig) {
    auto print = item.PrintConfig();
    if (!print) {
      std::cerr << kProgram << ": " << library.string() << " cannot print its configuration\n";
      return 1;
    }
    return print();
  }

  ui::Loop::Get().AdoptThisThread();
  // SIGINT, SIGTERM or SIGHUP end the screen's loop, and every dialog in it without its
  // OK (the configuration file stays as last saved); a second signal ends at once.
  platform::EndSignals signals([](int signal) {
    std::cerr << kProgram << ": ending (again to end at once)" << std::endl;
    ui::Loop::Get().PostQuit(128 + signal);
  });
  web::LoopSource source;
  web::Server server(source, {.listen = listen});
  if (!web::StartAndAnnounce(server, kProgram, std::cout, std::cerr)) return 1;
  if (std::string openError; openPage && !web::OpenInBrowser(server.Url(), kProgram, openError))
    std::cerr << kProgram << ": the page cannot be opened in the browser: " << openError
              << "; open the URL above by hand\n";
  const today::host::ItemEntryPoints entry = item.EntryPoints();
  if (!entry.options) std::cerr << kProgram << ": the item has no options dialog; \"Settings\" is disabled\n";
  today::host::TodayScreen screen(entry, look);
  if (!screen.Create()) {
    std::cerr << kProgram << ": cannot create the Today screen\n";
    return 1;
  }
  if (!screen.Item()) std::cerr << kProgram << ": the item declined to show (it is disabled)\n";
  const int status = ui::Loop::Get().RunUntilQuit();
  // The page says that the program ended instead of taking the silence for a lost line.
  if (const int signal = signals.Received(); signal != 0)
    server.AnnounceEnd(
        {.status = 128 + signal,
         .how = "signal",
         .message = "The program was stopped (signal " + std::to_string(signal) + ") and has ended."},
        std::chrono::milliseconds(300));
  else
    server.AnnounceEnd({.status = status, .how = "quit", .message = "The program has ended."});
  server.Stop();
  return signals.Received() != 0 ? 128 + signals.Received() : status;
}
