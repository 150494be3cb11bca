/*
 * Holds the main menu's tools in one table and decides two separate things about a row: whether a
 * device type gets it, and whether the receiver can serve it. MenuRowsFor looks only at the device
 * type and the factory, keeping table order; RowServed looks only at capabilities. A row can
 * therefore be in the menu although its tool cannot be served.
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

namespace {
// The board's commands or the chip's: either serves the settings and reset tools.
constexpr uint32_t kCommands = receiver::kCapabilityBoardProtocol | receiver::kCapabilityChipSettings;
}  // namespace

// One matching bit is enough, not all of them: a row that needs kCommands is served by a receiver
// with chip settings alone. A row with no needs is always served.
bool RowServed(const MenuToolRow& row, uint32_t capabilities) {
  return row.needs == 0 || (row.needs & capabilities) != 0;
}

const std::vector<MenuToolRow>& MenuToolTable() {
  // Built on the first call and kept until the program ends, so the reference returned stays
  // valid.
  static const std::vector<MenuToolRow> table = {
      // tool                        label                  image board  basic  factory, needs
      {MenuToolId::GnssSettings, IDS_GNSS_SETTINGS, 1, true, true, &setup::OpenGnssSettingsTool, kCommands},
      {MenuToolId::DifferentialMode, IDS_DIFFERENTIAL_MODE, 2, true, false, &links::OpenDifferentialModeTool,
       receiver::kCapabilityBoardProtocol},
      {MenuToolId::NmeaOutput, IDS_NMEA_OUTPUT, 3, true, false, &setup::OpenNmeaOutputTool,
       receiver::kCapabilityBoardProtocol},
      {MenuToolId::GnssStatus, IDS_GNSS_STATUS, 4, true, true, &status::OpenGnssStatusTool,
       receiver::kCapabilityPosition},
      {MenuToolId::Reset, IDS_RESET, 5, true, true, &OpenResetTool, kCommands},
      {MenuToolId::Troubleshooting, IDS_TROUBLESHOOTING, 6, true, false, &setup::OpenTroubleshootTool,
       receiver::kCapabilityLineRecording},
      {MenuToolId::About, IDS_ABOUT, 7, true, true, &OpenAboutTool, 0},
      {MenuToolId::TurnOff, IDS_TURN_OFF_GNSS, 8, true, false, &OpenTurnOffTool,
       receiver::kCapabilityBoardProtocol},
  };
  return table;
}

std::vector<MenuToolRow> MenuRowsFor(int deviceType, const std::vector<MenuToolRow>& table) {
  // Picks which of the two flags counts; the rows are copied, so callers may change them freely.
  const bool basic = receiver::IsBasicGpsDevice(deviceType);
  std::vector<MenuToolRow> rows;
  for (const MenuToolRow& row : table)
    if (row.open != nullptr && (basic ? row.onBasicGps : row.onBoard)) rows.push_back(row);
  return rows;
}

}  // namespace app
