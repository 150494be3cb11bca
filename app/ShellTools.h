#pragma once
// The tools the shell itself provides: Reset, Turn off GNSS and About.
#include <cstdint>
#include <functional>

#include "toolbase/MenuTool.h"

namespace app {

using toolbase::ToolContext;
using toolbase::ToolOutcome;

inline constexpr int kMessageResetQuestion = 653;     // "Reset GNSS receiver?"
inline constexpr int kMessagePowerOffQuestion = 191;  // "Power off GNSS receiver?"
inline constexpr int kMessageCannotPowerOff = 192;    // "Cannot power off the GNSS receiver."
inline constexpr uint32_t kPowerOffPauseMs = 3000;

// Asks 653; on Yes, with the wait cursor: InitializeReceiver(1), then QueryCurrentPort
// and EnableDefaultNmeaOutput on that port, then (unless the receiver is external) the
// time-to-fix and A2D outputs. Nothing is shown afterwards.
ToolOutcome OpenResetTool(ToolContext& context);
// Asks 191; on Yes PowerOff with the wait cursor; failure shows 192 and stays, success
// pauses 3 s with the wait cursor and ends the menu.
ToolOutcome OpenTurnOffTool(ToolContext& context);
// The About dialog.
ToolOutcome OpenAboutTool(ToolContext& context);

// The pause after a power-off; tests make it instant.
void SetPauseForTests(std::function<void(uint32_t ms)> pause);

}  // namespace app
