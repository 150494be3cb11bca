#pragma once
// The "Trouble shooting" tool of the main menu: the troubleshooting sheet, run modally on the run's
// receiver and destroyed when it closes.
#include "app/MenuTool.h"

namespace setup {

app::ToolOutcome OpenTroubleshootTool(app::ToolContext& context);

}  // namespace setup
