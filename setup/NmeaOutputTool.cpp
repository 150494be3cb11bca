/*
 * Runs the NMEA output sheet modally and returns Stay after OK and Cancel alike.
 */
#include "setup/NmeaOutputTool.h"

#include "setup/NmeaOutputSheet.h"

namespace setup {

toolbase::ToolOutcome OpenNmeaOutputTool(toolbase::ToolContext& context) {
  CNmeaOutputSheet sheet(&context.receiver);
  sheet.DoModal();
  return toolbase::ToolOutcome::Stay;
}

}  // namespace setup
