#pragma once
// The "Trouble shooting" tool of the main menu: the troubleshooting sheet, run modally on the run's
// receiver and destroyed when it closes.
#include "toolbase/MenuTool.h"

namespace setup {

toolbase::ToolOutcome OpenTroubleshootTool(toolbase::ToolContext& context);

}  // namespace setup
