#include "app/MenuTools.h"

#include "app/ShellTools.h"
#include "receiver/ReceiverCodes.h"
#include "resources/ResourceIds.h"

// The tools of other folders, present once their folder provides the factory header.
#if __has_include("setup/GnssSettingsTool.h")
#include "setup/GnssSettingsTool.h"
#define OMBREL_GNSS_SETTINGS_TOOL &setup::OpenGnssSettingsTool
#else
#define OMBREL_GNSS_SETTINGS_TOOL nullptr
#endif
#if __has_include("links/DifferentialModeTool.h")
#include "links/DifferentialModeTool.h"
#define OMBREL_DIFFERENTIAL_MODE_TOOL &links::OpenDifferentialModeTool
#else
#define OMBREL_DIFFERENTIAL_MODE_TOOL nullptr
#endif
#if __has_include("setup/NmeaOutputTool.h")
#include "setup/NmeaOutputTool.h"
#define OMBREL_NMEA_OUTPUT_TOOL &setup::OpenNmeaOutputTool
#else
#define OMBREL_NMEA_OUTPUT_TOOL nullptr
#endif
#if __has_include("status/GnssStatusTool.h")
#include "status/GnssStatusTool.h"
#define OMBREL_GNSS_STATUS_TOOL &status::OpenGnssStatusTool
#else
#define OMBREL_GNSS_STATUS_TOOL nullptr
#endif
#if __has_include("setup/TroubleshootTool.h")
#include "setup/TroubleshootTool.h"
#define OMBREL_TROUBLESHOOT_TOOL &setup::OpenTroubleshootTool
#else
#define OMBREL_TROUBLESHOOT_TOOL nullptr
#endif

namespace app {

const std::vector<MenuToolRow>& MenuToolTable() {
  static const std::vector<MenuToolRow> table = {
      // tool                        label                  image board  basic  factory
      {MenuToolId::GnssSettings, IDS_GNSS_SETTINGS, 1, true, true, OMBREL_GNSS_SETTINGS_TOOL},
      {MenuToolId::DifferentialMode, IDS_DIFFERENTIAL_MODE, 2, true, false, OMBREL_DIFFERENTIAL_MODE_TOOL},
      {MenuToolId::NmeaOutput, IDS_NMEA_OUTPUT, 3, true, false, OMBREL_NMEA_OUTPUT_TOOL},
      {MenuToolId::GnssStatus, IDS_GNSS_STATUS, 4, true, true, OMBREL_GNSS_STATUS_TOOL},
      {MenuToolId::Reset, IDS_RESET, 5, true, true, &OpenResetTool},
      {MenuToolId::Troubleshooting, IDS_TROUBLESHOOTING, 6, true, false, OMBREL_TROUBLESHOOT_TOOL},
      {MenuToolId::About, IDS_ABOUT, 7, true, true, &OpenAboutTool},
      {MenuToolId::TurnOff, IDS_TURN_OFF_GNSS, 8, true, false, &OpenTurnOffTool},
  };
  return table;
}

std::vector<MenuToolRow> MenuRowsFor(int deviceType, const std::vector<MenuToolRow>& table) {
  const bool basic = receiver::IsBasicGpsDevice(deviceType);
  std::vector<MenuToolRow> rows;
  for (const MenuToolRow& row : table)
    if (row.open != nullptr && (basic ? row.onBasicGps : row.onBoard)) rows.push_back(row);
  return rows;
}

}  // namespace app
