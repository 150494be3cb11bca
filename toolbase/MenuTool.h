#pragma once
// A tool of the main menu, as its folder provides it: a function that builds the tool's
// sheet or dialog for one action, runs it modally and destroys it. See app/README.md for
// how a folder plugs its tool into the menu.
#include <string>

#include "receiver/GnssReceiver.h"
#include "toolbase/ComputerLink.h"
#include "toolbase/CorrectionLinkSettings.h"
#include "toolbase/Recordings.h"

namespace corrections {
class CorrectionMonitor;
}

namespace toolbase {

struct ToolContext {
  CGnssReceiver& receiver;               // not owned; the one receiver of the run
  CorrectionLinkSettings& settings;      // the menu's copy: change it only when the tool ends with OK
  std::wstring receiverPort = {};        // the receiver's port as the user knows it: "COM3: (/dev/ttyUSB0)"
  Recordings* recordings = nullptr;      // not owned; none in a run without recordings
  ComputerLink* computerLink = nullptr;  // not owned; none in a run without it
  // Not owned; what the run's correction link carries (corrections/CorrectionMonitor.h);
  // none in a run without one.
  corrections::CorrectionMonitor* monitor = nullptr;
};

enum class ToolOutcome {
  Stay,     // back to the menu
  EndMenu,  // the menu ends as with OK (a successful turn-off)
};

using ToolFactory = ToolOutcome (*)(ToolContext& context);

}  // namespace toolbase
