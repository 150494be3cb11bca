#pragma once
// The "GNSS Status" tool of the main menu: the status sheet, run modally on the run's
// receiver and destroyed when it closes.
#include "app/MenuTool.h"

namespace status {

app::ToolOutcome OpenGnssStatusTool(app::ToolContext& context);

}  // namespace status
