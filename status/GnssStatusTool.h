#pragma once
// The "GNSS Status" tool of the main menu: the status sheet, run modally on the run's
// receiver and destroyed when it closes.
#include "toolbase/MenuTool.h"

namespace status {

toolbase::ToolOutcome OpenGnssStatusTool(toolbase::ToolContext& context);

}  // namespace status
