// ombrel-today: the Today screen. Loads the Today item library beside it and serves the
// screen with the item to a browser, as ombrel serves its dialogs; or, with
// --print-config, prints the item's configuration.
#include <charconv>
#include <iostream>
#include <string>

#include "gfx/ImageFiles.h"
#include "platform/CommandLine.h"
#include "platform/DeviceFileSystem.h"
#include "platform/EndSignals.h"
#include "today/HostItemLibrary.h"
#include "today/HostScreen.h"
#include "ui/Loop.h"
#include "web/OpenInBrowser.h"
#include "web/Server.h"

namespace {

// Control runs straight through main: the options fill local variables, the item library is
// loaded, and then one of two paths is taken. With the print option the library's own function
// supplies the exit status and no server is started. Otherwise the message loop, the signal
// handling, the web server and the screen are set up in that order, and main waits in the loop
// until a quit is posted. Failed set-up ends with 1, a signal with 128 plus its number, and
// anything else with the loop's status.
constexpr const char* kProgram = "ombrel-today";

constexpr const char* kDescription =
    "Shows the Today screen with the Ombrel Today item (libombrel-today.so beside this\n"
    "program, or installed in the library folder's ombrel/) in a browser; prints the URL\n"
    "to open. Its \"Settings\" opens the item's options.";

constexpr const char* kNotes =
    "The user hive is $OMBREL_HKCU, else $XDG_CONFIG_HOME/ombrel/user.reg. Folders open in\n"
    "the program named by HKEY_CURRENT_USER\\Software\\Ombrel \"FileExplorer\" (default\n"
    "xdg-open). An entry that cannot be started is reported on standard error.";

// Takes exactly six hex digits in either case: from_chars accepts no sign or 0x prefix, and the
// end check refuses a text such as "12345G", where parsing stops early. The colour is written only
// on success. "FF8000" gives RGB(255, 128, 0), which a COLORREF holds as 0x000080FF because red is
// its low byte.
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
  // Set before the options are parsed, so that --item can replace it.
  std::filesystem::path library = today::host::LibraryBesideProgram();
  today::host::ScreenLook look;
  platform::CommandLine line(kProgram, "Usage: ombrel-today [options]", kDescription);
  line.SetFooter(kNotes);
  web::AddListenOptions(line, listen);
  // Applied during parsing, so the root is in place before the item library is loaded and reads
  // its configuration.
  line.Value("--device-root", "DIR",
             "folder that holds the device files (default $OMBREL_DEVICE_ROOT,\n"
             "else $XDG_DATA_HOME/ombrel/device)",
             [](const std::string& folder) { platform::SetDeviceRoot(folder); });
  line.Value("--item", "PATH", "the item library to load instead of the one beside the program",
             [&library](const std::string& path) { library = path; });
  line.Value("--watermark", "FILE", "the screen's background picture (BMP or PNG)",
             [&look](const std::string& file) {
               look.watermark = gfx::LoadImageFile(file);
               if (!look.watermark) platform::RejectOption("cannot read the picture " + file);
             });
  line.Value("--text-color", "RRGGBB", "the Today text colour in hex (default 000000)",
             [&look](const std::string& text) {
               if (!ParseColor(text, look.textColor))
                 platform::RejectOption("--text-color " + text + ": not a colour RRGGBB in hex");
             });
  line.Flag("--open", "open the page in the default browser (xdg-open) once its URL is known", openPage);
  line.Flag("--print-config",
            "load the item's configuration (\\Windows\\Ombrel.dat on the device\n"
            "file system, or the registry tree Software\\Ombrel of\n"
            "HKEY_CURRENT_USER when the file is missing or invalid), print it\n"
            "as JSON and end",
            printConfig);
  // A status here ends the run at once; without one the program goes on.
  if (auto status = line.ParseAndReport(argc, argv)) return *status;

  // Locals are destroyed in reverse order, so this object outlives the screen built on its entry
  // points. Keep it declared before the screen.
  today::host::ItemLibrary item;
  std::string error;
  if (!item.Load(library, error)) {
    std::cerr << kProgram << ": " << error << "\n";
    return 1;
  }
  if (printConfig) {
    // Empty when the library offers no such function, which is an error only on this path.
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
    // Follows the shell convention: SIGINT (2) ends with 130, SIGTERM (15) with 143.
    ui::Loop::Get().PostQuit(128 + signal);
  });
  web::LoopSource source;
  web::Server server(source, {.listen = listen});
  if (!web::StartAndAnnounce(server, kProgram, std::cout, std::cerr)) return 1;
  // The server must have started by now, because its URL is what gets opened. A failure is only
  // reported, since the user can still open the page by hand.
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
  // Not an error: the loop still runs, with a screen that has no item.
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
  // Comes after the announcement, which goes out through this server.
  server.Stop();
  // The signal is asked for again, so one that arrives after an ordinary quit, during the
  // announcement, still decides the exit status.
  return signals.Received() != 0 ? 128 + signals.Received() : status;
}
