#pragma once
// Where things lie in the item: the icon cells of the current group's page, the menu bar
// band and the tabs. Pure arithmetic over the configuration, shared by painting and by
// hit-testing so that both always agree.
#include <functional>
#include <string>
#include <vector>

#include "today/LauncherConfig.h"
#include "win32/Types.h"

namespace today {

constexpr int kPictureSize = 18;    // arrow and settings pictures
constexpr int kMenuBarHeight = 20;  // band of the menu bar, from its margin
constexpr int kTabHeight = 19;
constexpr int kSettingsSlotWidth = 20;  // settings icon at the left end
constexpr int kArrowSlotsWidth = 38;    // two arrow icons at the right end

struct ItemGeometry {
  int width = 0, height = 0;  // client size
  int labelWidth = 0, labelHeight = 0;
  int cellWidth = 0;
  int pitchX = 0, pitchY = 0;
  int columns = 0, rows = 0, pageSize = 0;
  int picturesY = 0, tabsY = 0;
  int reservedTop = 0, reservedBottom = 0;
};

// The geometry of group `group` in a client of width x height, with the configured item
// height for the rows.
ItemGeometry ComputeGeometry(const LauncherConfig& config, int group, int width, int height);

struct IconCell {
  int item;
  RECT rect;
};
// The cells of the page that starts at item firstShown, in item order.
std::vector<IconCell> IconFlow(const LauncherConfig& config, int group, int firstShown,
                               const ItemGeometry& geometry);

// The smallest item height that shows one row of icons of every enabled group (group 0
// is enabled first when none is).
int MinimumItemHeight(LauncherConfig& config);

struct TabLayout {
  int left = 0, right = 0;  // the strip between the settings icon and the arrows
  struct Tab {
    int group;
    int x, width;
  };
  std::vector<Tab> tabs;   // the visible tabs, left to right
  std::vector<int> edges;  // edges[0] = left end of the first tab, edges[j + 1] = right end of tab j
  int lastExamined = 0;    // the group index the loop stopped at
  bool overflow = false;   // a tab did not fit
};
using TextMeasure = std::function<int(const std::wstring&)>;
// The tabs that fit from group firstTab on, measured with `measure` unless their width is fixed.
TabLayout LayoutTabs(const LauncherConfig& config, int firstTab, int width, const TextMeasure& measure);

// What an icon's label shows: the whole name, or the start of its measured part (below
// the icon the first word, beside it the whole name) cut to fit the label width, with
// ".." after it.
struct LabelPlan {
  std::wstring text;
  bool shortened = false;
};
LabelPlan PlanLabel(const std::wstring& name, bool below, int labelWidth, const TextMeasure& measure);

}  // namespace today
