/*
 * One table ties each tool to its label, icon, device types and factory. MenuRowsFor filters it
 * for one device and keeps its order, so moving a line here moves the row in the menu.
 */
#include "app/MenuTools.h"

#include "app/ShellTools.h"
#include "links/DifferentialModeTool.h"
#include "receiver/ReceiverCodes.h"
#include "resources/ResourceIds.h"
#include "setup/GnssSettingsTool.h"
#include "setup/NmeaOutputTool.h"
#include "setup/TroubleshootTool.h"
#include "status/GnssStatusTool.h"

namespace app {

const std::vector<MenuToolRow>& MenuToolTable() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for callers that hold it.
  static const std::vector<MenuToolRow> table = {
      // tool                        label                  image board  basic  factory
      {MenuToolId::GnssSettings, IDS_GNSS_SETTINGS, 1, true, true, &setup::OpenGnssSettingsTool},
      {MenuToolId::DifferentialMode, IDS_DIFFERENTIAL_MODE, 2, true, false, &links::OpenDifferentialModeTool},
      {MenuToolId::NmeaOutput, IDS_NMEA_OUTPUT, 3, true, false, &setup::OpenNmeaOutputTool},
      {MenuToolId::GnssStatus, IDS_GNSS_STATUS, 4, true, true, &status::OpenGnssStatusTool},
      {MenuToolId::Reset, IDS_RESET, 5, true, true, &OpenResetTool},
      {MenuToolId::Troubleshooting, IDS_TROUBLESHOOTING, 6, true, false, &setup::OpenTroubleshootTool},
      {MenuToolId::About, IDS_ABOUT, 7, true, true, &OpenAboutTool},
      {MenuToolId::TurnOff, IDS_TURN_OFF_GNSS, 8, true, false, &OpenTurnOffTool},
  };
  return table;
}

std::vector<MenuToolRow> MenuRowsFor(int deviceType, const std::vector<MenuToolRow>& table) {
  const bool basic = receiver::IsBasicGpsDevice(deviceType);
  std::vector<MenuToolRow> rows;
  // Type 1 reads the onBasicGps column and gets 4 of the 8 rows; type 2 reads onBoard and gets all
  // 8.
  for (const MenuToolRow& row : table)
    if (row.open != nullptr && (basic ? row.onBasicGps : row.onBoard)) rows.push_back(row);
  return rows;
}

}  // namespace app
