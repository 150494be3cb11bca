#pragma once
// The tools of the main menu, in the order of its rows, with the device types that get
// them and the factory of each.
#include <cstdint>
#include <vector>

#include "toolbase/MenuTool.h"

namespace app {

using toolbase::ToolContext;
using toolbase::ToolFactory;
using toolbase::ToolOutcome;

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
  int labelStringId;   // string resource of the row's label
  int image;           // image of strip 172 (image 0 is not used)
  bool onBoard;        // device type 2
  bool onBasicGps;     // device types 0 and 1
  ToolFactory open;    // nullptr: no row (tests leave a tool out this way)
  uint32_t needs = 0;  // receiver::Capability bits the tool needs; without them the row
                       // stays, and a tap says why it does not open
};

// True when the receiver can serve the row's tool.
bool RowServed(const MenuToolRow& row, uint32_t capabilities);

// Every tool, in row order, with its factory.
const std::vector<MenuToolRow>& MenuToolTable();
// The rows the device type gets: offered to it and with a factory.
std::vector<MenuToolRow> MenuRowsFor(int deviceType, const std::vector<MenuToolRow>& table = MenuToolTable());

}  // namespace app
