#pragma once
// The "GNSS Settings" tool of the main menu: the GNSS settings sheet, run modally on the run's
// receiver and destroyed when it closes.
#include "app/MenuTool.h"

namespace setup {

app::ToolOutcome OpenGnssSettingsTool(app::ToolContext& context);

}  // namespace setup
