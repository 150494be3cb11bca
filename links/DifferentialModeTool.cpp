/*
 * Runs the sheet on local objects: the link sheets are made first so that they outlive it, and the
 * page gets its settings before DoModal().
 */
#include "links/DifferentialModeTool.h"

#include "links/DiffModeSheet.h"
#include "links/WindowLinkSheets.h"

namespace links {

toolbase::ToolOutcome OpenDifferentialModeTool(toolbase::ToolContext& context) {
  WindowLinkSheets sheets;
  CDiffModeSheet sheet(&context.receiver, sheets);
  sheet.Page().SetSettings(context.settings);
  sheet.Page().SetComputerLink(context.computerLink);
  if (sheet.DoModal() == IDOK) context.settings.TakeBackFrom(sheet.Page().Settings());
  return toolbase::ToolOutcome::Stay;
}

}  // namespace links
