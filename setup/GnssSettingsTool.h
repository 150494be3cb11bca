#pragma once
// The "GNSS Settings" tool of the main menu: the GNSS settings sheet, run modally on the run's
// receiver and destroyed when it closes.
#include "toolbase/MenuTool.h"

namespace setup {

toolbase::ToolOutcome OpenGnssSettingsTool(toolbase::ToolContext& context);

}  // namespace setup
