#pragma once
// The "NMEA Output" tool of the main menu: the NMEA output sheet, run modally on the run's
// receiver and destroyed when it closes.
#include "toolbase/MenuTool.h"

namespace setup {

toolbase::ToolOutcome OpenNmeaOutputTool(toolbase::ToolContext& context);

}  // namespace setup
