#pragma once
// The "NMEA Output" tool of the main menu: the NMEA output sheet, run modally on the run's
// receiver and destroyed when it closes.
#include "app/MenuTool.h"

namespace setup {

app::ToolOutcome OpenNmeaOutputTool(app::ToolContext& context);

}  // namespace setup
