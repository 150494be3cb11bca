// ombrel-web-sample: serves one dialog of each control kind to a browser, for trying the
// front-end out and for the browser tests.
#include <charconv>
#include <iostream>
#include <string>

#include "platform/CommandLine.h"
#include "ui/Loop.h"
#include "ui/testing/SampleDialog.h"
#include "web/Server.h"
#include "web/sample/WebSampleDialog.h"

namespace {

constexpr const char* kProgram = "ombrel-web-sample";

// The whole text must be one decimal number from 0 to 3600000, and out is written only then. "20s"
// fails because parsing stops before its end, "" because there is no number, and "-5" parses but
// is out of range.
bool ParseMs(const std::string& s, std::chrono::milliseconds& out) {
  long value = -1;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || value < 0 || value > 3600000) return false;
  out = std::chrono::milliseconds(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  web::ListenOptions listen;
  web::sample::WebSampleOptions options;
  bool uiSample = false;
  platform::CommandLine line(
      kProgram, std::string("usage: ") + kProgram + " [options]",
      "Serves a sample dialog (list view, combo box, edit box, custom-drawn canvas, message box,\n"
      "a button that blocks for a while under the wait cursor) to a browser; prints the URL to "
      "open.\nEnds when the dialog is closed with OK or Cancel.");
  web::AddListenOptions(line, listen);
  auto addMs = [&line](const std::string& name, std::string help, std::chrono::milliseconds& target) {
    // The callback runs later, inside ParseAndReport, so it keeps its own copy of name, a
    // parameter that is gone by then. target refers to a field of options in main, which outlives
    // the parse.
    line.Value(name, "N", std::move(help), [name, &target](const std::string& value) {
      if (!ParseMs(value, target))
        platform::RejectOption(name + " " + value + ": not milliseconds (0 to 3600000)");
    });
  };
  addMs("--wait-ms", "how long Wait blocks (default 2000)", options.waitTime);
  addMs("--tick-ms", "change the tick line every N ms (default 0: never)", options.tickTime);
  line.Flag("--ui-sample", "show the sample dialog of the user-interface layer instead", uiSample);
  // A status here ends the program with that exit code, before any window or server exists.
  if (auto status = line.ParseAndReport(argc, argv)) return *status;

  web::sample::RegisterWebSampleDialog();
  AfxSetAppTitle(L"Web sample");
  web::WaitStatus waits;
  web::LoopSource source;
  // The server and the sample dialog share this one WaitStatus. waits and source are declared
  // before the server, so they are destroyed after it.
  web::Server server(source, {.listen = listen, .waitStatus = &waits});
  // This has to come before DoModal, which does not return until the dialog ends.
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
  // OK and Cancel both count as success; -1 is DoModal's sign that the dialog could not be shown.
  return result == -1 ? 1 : 0;
}
