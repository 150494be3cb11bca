/*
 * Runs the sheet as a local object, so its pages live exactly as long as the modal call, and
 * ignores how it was closed.
 */
#include "status/GnssStatusTool.h"

#include "status/GnssStatusSheet.h"

namespace status {

toolbase::ToolOutcome OpenGnssStatusTool(toolbase::ToolContext& context) {
  CGnssStatusSheet sheet(&context.receiver, context.recordings, context.monitor);
  sheet.SetReceiverPort(context.receiverPort);
  sheet.DoModal();
  return toolbase::ToolOutcome::Stay;
}

}  // namespace status
