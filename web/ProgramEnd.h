#pragma once
// How the program ended, as the pages are told before the server stops (the "ended"
// field of GET /api/state), so that a page says so and stops polling instead of taking
// the silence for a crash.
#include <string>

namespace web {

struct ProgramEnd {
  int status = 0;       // the program's exit status
  std::string how;      // "menu", "turnedOff", "notConnected", "signal", ...
  std::string message;  // what the page shows, e.g. "GNSS was turned off and the program has ended."
};

}  // namespace web
