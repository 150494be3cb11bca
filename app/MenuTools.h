#pragma once
// The tools of the main menu, in the order of its rows, with the device types that get
// them. A tool whose factory is absent (its folder is not built yet) has no row.
#include <vector>

#include "app/MenuTool.h"

namespace app {

enum class MenuToolId {
  GnssSettings,
  DifferentialMode,
  NmeaOutput,
  GnssStatus,
  Reset,
  Troubleshooting,
  About,
  TurnOff
};

struct MenuToolRow {
  MenuToolId tool;
  int labelStringId;  // string resource of the row's label
  int image;          // image of strip 172 (image 0 is not used)
  bool onBoard;       // device type 2
  bool onBasicGps;    // device types 0 and 1
  ToolFactory open;   // nullptr: not built, no row
};

// Every tool, in row order, with the factories present in this build.
const std::vector<MenuToolRow>& MenuToolTable();
// The rows the device type gets: offered to it and built.
std::vector<MenuToolRow> MenuRowsFor(int deviceType, const std::vector<MenuToolRow>& table = MenuToolTable());

}  // namespace app
