#pragma once
// The item's run-time state beside the configuration: one set per library instance,
// shared by the item window and the options dialog (which sets refresh pending and
// reads or sets the current group).
#include <array>
#include <vector>

#include "today/ItemLayout.h"
#include "today/LauncherConfig.h"
#include "win32/Types.h"

namespace today {

// HitTest codes besides the item indices (0 and more).
constexpr int kHitNothing = -1;
constexpr int kHitSettings = -2;
constexpr int kHitLeftSlot = -3;
constexpr int kHitRightSlot = -4;
constexpr int kHitFirstTab = -10;  // -10 - j: the j-th visible tab
constexpr bool IsTabCode(int code) { return code <= kHitFirstTab; }
constexpr int TabIndexOfCode(int code) { return kHitFirstTab - code; }

struct ItemState {
  int currentGroup = 0;
  std::array<int, LauncherConfig::kGroupCount> firstShown{};  // first item of the page shown
  int pressed = kHitNothing;                                  // HitTest at pen down
  bool gestureHandled = false;  // pen down was a tap-and-hold action: no pen-up action
  ItemGeometry geometry;        // of the last paint
  std::vector<int> enabledGroups;
  int firstTab = 0;
  TabLayout tabs;  // of the last paint
  bool refreshPending = false;

  HWND window = nullptr;         // the item's window
  HWND optionsWindow = nullptr;  // the options dialog opened modeless from the item
  // The options dialog's Groups page while it is open: the item's minimum height then
  // takes the groups' enabled flags from its eight check boxes.
  HWND groupsPage = nullptr;
};

ItemState& TheItemState();

// Check boxes of the Groups page for groups 0 to 7.
constexpr int kGroupCheckBoxIds[LauncherConfig::kGroupCount] = {1054, 1055, 1056, 1057,
                                                                1058, 1059, 1060, 1061};

}  // namespace today
