#include "setup/TroubleshootTool.h"

#include "setup/TroubleshootSheet.h"

namespace setup {

app::ToolOutcome OpenTroubleshootTool(app::ToolContext& context) {
  CTroubleshootSheet sheet(&context.receiver);
  sheet.DoModal();
  return app::ToolOutcome::Stay;
}

}  // namespace setup
