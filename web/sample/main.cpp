// ombrel-web-sample: serves one dialog of each control kind to a browser, for trying the
// front-end out and for the browser tests.
#include <charconv>
#include <iostream>
#include <string>

#include "ui/Loop.h"
#include "ui/testing/SampleDialog.h"
#include "web/Server.h"
#include "web/sample/WebSampleDialog.h"

namespace {

constexpr const char* kProgram = "ombrel-web-sample";

void Usage(std::ostream& out) {
  out << "usage: " << kProgram << " [options]\n"
      << "Serves a sample dialog (list view, combo box, edit box, custom-drawn canvas, message box,\n"
      << "a button that blocks for a while under the wait cursor) to a browser; prints the URL to open.\n"
      << "Ends when the dialog is closed with OK or Cancel.\n\n"
      << web::ListenOptionsHelp() << "  --wait-ms N         how long Wait blocks (default 2000)\n"
      << "  --tick-ms N         change the tick line every N ms (default 0: never)\n"
      << "  --ui-sample         show the sample dialog of the user-interface layer instead\n"
      << "  --help              this text\n";
}

// Accepts whole decimal numbers from 0 to 3600000 ms, which is one hour. The end check makes the
// number fill the whole text, so "2000" passes while "2000x" and an empty string fail. On failure
// out keeps its old value.
bool ParseMs(const char* text, std::chrono::milliseconds& out) {
  long value = -1;
  std::string_view s(text);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || value < 0 || value > 3600000) return false;
  out = std::chrono::milliseconds(value);
  return true;
}

}  // namespace

// Exit status is 2 for a bad option, 1 if the server does not start or DoModal returns -1, and 0
// otherwise.
int main(int argc, char** argv) {
  web::ListenOptions listen;
  web::sample::WebSampleOptions options;
  bool uiSample = false;
  // The header has no increment because options take one or two arguments; each branch that
  // continues relies on i having been moved past what it consumed.
  for (int i = 1; i < argc;) {
    std::string arg = argv[i], error;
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
    if (arg == "--ui-sample") {
      uiSample = true;
      ++i;
      continue;
    }
    // The bounds test must come before ParseMs reads argv[i + 1]. A missing or rejected value, as
    // in "--wait-ms 12x", falls through to the error below.
    if ((arg == "--wait-ms" || arg == "--tick-ms") && i + 1 < argc &&
        ParseMs(argv[i + 1], arg == "--wait-ms" ? options.waitTime : options.tickTime)) {
      i += 2;
      continue;
    }
    std::cerr << kProgram << ": unknown or incomplete option " << arg << " (see --help)\n";
    return 2;
  }

  web::sample::RegisterWebSampleDialog();
  AfxSetAppTitle(L"Web sample");
  // Declared before the server and the dialog, which both get access to it, so it is destroyed
  // after them.
  web::WaitStatus waits;
  web::LoopSource source;
  web::Server server(source, {.listen = listen, .waitStatus = &waits});
  // The server has to be started first, since DoModal blocks until the dialog ends.
  if (!web::StartAndAnnounce(server, kProgram, std::cout, std::cerr)) return 1;
  INT_PTR result;
  if (uiSample) {
    ui::testing::CSampleDialog dialog;
    result = dialog.DoModal();
  } else {
    web::sample::CWebSampleDialog dialog(waits, options);
    result = dialog.DoModal();
  }
  server.Stop();
  std::cout << kProgram << ": dialog ended with " << (result == IDOK ? "OK" : "Cancel") << std::endl;
  // OK and Cancel both count as success.
  return result == -1 ? 1 : 0;
}
