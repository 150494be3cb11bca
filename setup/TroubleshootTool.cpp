/*
 * Runs the troubleshooting sheet modally and returns Stay after OK and Cancel alike.
 */
#include "setup/TroubleshootTool.h"

#include "setup/TroubleshootSheet.h"

namespace setup {

toolbase::ToolOutcome OpenTroubleshootTool(toolbase::ToolContext& context) {
  CTroubleshootSheet sheet(&context.receiver);
  sheet.DoModal();
  return toolbase::ToolOutcome::Stay;
}

}  // namespace setup
