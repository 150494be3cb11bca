/*
 * Runs the sheet modally as a local object and returns Stay however it was closed.
 */
#include "setup/GnssSettingsTool.h"

#include "setup/GnssSettingSheet.h"

namespace setup {

toolbase::ToolOutcome OpenGnssSettingsTool(toolbase::ToolContext& context) {
  CGnssSettingSheet sheet(&context.receiver);
  sheet.DoModal();
  return toolbase::ToolOutcome::Stay;
}

}  // namespace setup
