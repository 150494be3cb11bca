#include "status/GnssStatusTool.h"

#include "status/GnssStatusSheet.h"

namespace status {

app::ToolOutcome OpenGnssStatusTool(app::ToolContext& context) {
  CGnssStatusSheet sheet(&context.receiver);
  sheet.DoModal();
  return app::ToolOutcome::Stay;
}

}  // namespace status
