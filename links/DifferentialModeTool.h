#pragma once
// The Differential Mode tool of the main menu (device type 2 only).
#include "toolbase/MenuTool.h"

namespace links {

// Builds the Differential Mode sheet with the receiver and the real link sheets, copies
// the menu's correction-link settings in, runs it, and on OK hands the settings back
// (all but the external-receiver flag, which is only read).
toolbase::ToolOutcome OpenDifferentialModeTool(toolbase::ToolContext& context);

}  // namespace links
