#include "setup/NmeaOutputTool.h"

#include "setup/NmeaOutputSheet.h"

namespace setup {

app::ToolOutcome OpenNmeaOutputTool(app::ToolContext& context) {
  CNmeaOutputSheet sheet(&context.receiver);
  sheet.DoModal();
  return app::ToolOutcome::Stay;
}

}  // namespace setup
