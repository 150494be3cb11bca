#include "setup/GnssSettingsTool.h"

#include "setup/GnssSettingSheet.h"

namespace setup {

app::ToolOutcome OpenGnssSettingsTool(app::ToolContext& context) {
  CGnssSettingSheet sheet(&context.receiver);
  sheet.DoModal();
  return app::ToolOutcome::Stay;
}

}  // namespace setup
