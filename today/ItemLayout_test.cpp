// The item's geometry, icon flow, minimum height and tab layout, as tables.
#include "today/ItemLayout.h"

#include <gtest/gtest.h>

#include "today/ItemTestSupport.h"

namespace {

using today::ItemGeometry;

// The expected values follow ItemGeometry's field order. By default a cell is 16 + 2 = 18 pixels
// each way, so 240 / 18 gives 13 columns and the 80 pixels under the menu bar give 4 rows, a page
// of 52.
TEST(ItemLayout, GeometryFollowsLabelsMarginsAndMenuBar) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing; each
    // one edits a default configuration.
    void (*set)(LauncherConfig&);
    int width, height;
    ItemGeometry expected;  // width and height are copied from the case
  };
  const Case cases[] = {
      {"defaults", [](LauncherConfig&) {}, 240, 100, {0, 0, 0, 0, 16, 18, 18, 13, 4, 52, 0, 0, 20, 0}},
      {"labels below",
       [](LauncherConfig& c) { c.Groups[0].IconNameEnable = 1, c.Groups[0].IconNameBottom = 1; },
       240,
       100,
       {0, 0, 70, 14, 70, 72, 32, 3, 2, 6, 0, 0, 20, 0}},
      {"labels beside",
       [](LauncherConfig& c) { c.Groups[0].IconNameEnable = 1; },
       240,
       100,
       {0, 0, 70, 0, 86, 88, 18, 2, 4, 8, 0, 0, 20, 0}},
      {"label width under the icon size",
       [](LauncherConfig& c) {
         // The cell keeps the icon's 16 pixels when the label is narrower, so the pitch is still
         // 18 and 13 columns fit; the label height still makes the rows 16 + 14 + 2 = 32 high.
         c.Groups[0].IconNameEnable = 1, c.Groups[0].IconNameBottom = 1, c.Groups[0].IconNameWidth = 10;
       },
       240,
       100,
       {0, 0, 10, 14, 16, 18, 32, 13, 2, 26, 0, 0, 20, 0}},
      {"menu bar at the bottom with a margin",
       [](LauncherConfig& c) { c.MenuAtBottom = 1, c.MenuBarMargin = 3; },
       240,
       100,
       {0, 0, 0, 0, 16, 18, 18, 13, 4, 52, 76, 75, 0, 21}},
      {"menu bar at the top with a margin",
       [](LauncherConfig& c) { c.MenuBarMargin = 5; },
       240,
       100,
       {0, 0, 0, 0, 16, 18, 18, 13, 4, 52, 5, 5, 25, 0}},
      {"no menu bar",
       [](LauncherConfig& c) { c.MenuBarEnable = 0; },
       240,
       100,
       {0, 0, 0, 0, 16, 18, 18, 13, 5, 65, 0, 0, 0, 0}},
      {"margins and a big icon",
       [](LauncherConfig& c) {
         // The item margins count twice in the pitch: 32 + 2 * 3 = 38 across and 32 + 2 * 2 = 36
         // down. The window margins come off first: (240 - 5 - 7) / 38 = 6 columns and (100 - 20 -
         // 4 - 6) / 36 = 1 row.
         LauncherGroup& g = c.Groups[0];
         g.HMargin = 3, g.VMargin = 2, g.WinLeftMargin = 5, g.WinRightMargin = 7, g.WinTopMargin = 4,
         g.WinBottomMargin = 6, g.IconSize = 32;
       },
       240,
       100,
       {0, 0, 0, 0, 32, 38, 36, 6, 1, 6, 0, 0, 20, 0}},
      {"a window not sized yet",
       [](LauncherConfig&) {},
       0,
       0,
       {0, 0, 0, 0, 16, 18, 18, 0, 4, 0, 0, 0, 20, 0}},
      {"an item height below one row",
       [](LauncherConfig& c) { c.ItemHeight = 10; },
       240,
       10,
       {0, 0, 0, 0, 16, 18, 18, 13, 0, 0, 0, 0, 20, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh configuration for each row keeps one case's settings out of the next.
    LauncherConfig config;
    c.set(config);
    ItemGeometry e = c.expected;
    e.width = c.width, e.height = c.height;
    const ItemGeometry g = today::ComputeGeometry(config, 0, c.width, c.height);
    EXPECT_EQ(std::tie(g.labelWidth, g.labelHeight, g.cellWidth, g.pitchX, g.pitchY),
              std::tie(e.labelWidth, e.labelHeight, e.cellWidth, e.pitchX, e.pitchY));
    EXPECT_EQ(std::tie(g.columns, g.rows, g.pageSize), std::tie(e.columns, e.rows, e.pageSize));
    EXPECT_EQ(std::tie(g.picturesY, g.tabsY, g.reservedTop, g.reservedBottom),
              std::tie(e.picturesY, e.tabsY, e.reservedTop, e.reservedBottom));
  }
}

// A page holds 3 x 2 = 6 cells here, so nine items make one full page and one of three. Starting
// at item 9, one past the last, must give no cells.
TEST(ItemLayout, IconFlowFillsRowsOfThePageFromTheFirstShownItem) {
  LauncherConfig config = today::testing::ConfigWithItems({9});
  LauncherGroup& g = config.Groups[0];
  g.IconNameEnable = 1, g.IconNameBottom = 1;  // pitch 72 x 32, 3 columns, 2 rows
  const ItemGeometry geometry = today::ComputeGeometry(config, 0, 240, 100);
  struct Cell {
    int item, left, top;
  };
  const auto flow = [&](int first) {
    std::vector<Cell> cells;
    for (const today::IconCell& c : today::IconFlow(config, 0, first, geometry)) {
      // The rectangle spans the whole pitch, not just the icon, so neighbouring cells touch: the
      // first runs from 1 to 73, where the second begins.
      EXPECT_EQ(c.rect.right - c.rect.left, 72);
      EXPECT_EQ(c.rect.bottom - c.rect.top, 32);
      cells.push_back({c.item, int(c.rect.left), int(c.rect.top)});
    }
    return cells;
  };
  // The sizes are compared first because this form of std::equal reads as many elements from b as
  // a has.
  const auto same = [](const std::vector<Cell>& a, const std::vector<Cell>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const Cell& x, const Cell& y) {
             return x.item == y.item && x.left == y.left && x.top == y.top;
           });
  };
  // Columns start at 1, 1 + 72 and 1 + 144; rows start at 21, under the 20-pixel menu bar and a
  // margin of 1, and at 21 + 32 = 53.
  EXPECT_TRUE(same(flow(0), {{0, 1, 21}, {1, 73, 21}, {2, 145, 21}, {3, 1, 53}, {4, 73, 53}, {5, 145, 53}}));
  EXPECT_TRUE(same(flow(6), {{6, 1, 21}, {7, 73, 21}, {8, 145, 21}}));
  EXPECT_TRUE(flow(9).empty());
}

// The sums are written out in parts: menu bar band, window margin, label, icon, the two item
// margins and the other window margin. The tallest enabled group decides, so a single big one
// raises the result from 40 to 70.
TEST(ItemLayout, MinimumHeightShowsOneRowOfEveryEnabledGroup) {
  LauncherConfig config;
  EXPECT_EQ(today::MinimumItemHeight(config), 20 + 1 + 16 + 2 + 1);
  LauncherGroup& big = config.Groups[3];
  big.IconSize = 32, big.IconNameEnable = 1, big.IconNameBottom = 1, big.IconNameHeight = 14;
  EXPECT_EQ(today::MinimumItemHeight(config), 20 + 14 + 1 + 32 + 2 + 1);
  // Once disabled, the big group no longer counts, and the height falls back to that of the
  // 16-pixel groups.
  big.Enabled = 0;
  // The margin of 7 must have no effect while the menu bar is off; when it is switched on again
  // below, the band grows to 20 + 7 = 27.
  config.MenuBarEnable = 0, config.MenuBarMargin = 7;
  EXPECT_EQ(today::MinimumItemHeight(config), 1 + 16 + 2 + 1);
  config.MenuBarEnable = 1;
  EXPECT_EQ(today::MinimumItemHeight(config), 27 + 1 + 16 + 2 + 1);

  // Group 3 still has its 32-pixel icons but is disabled, so the result has to come from group 0's
  // 24. The call also changes the configuration, which is why it takes a non-const reference.
  for (LauncherGroup& g : config.Groups) g.Enabled = 0;
  config.Groups[0].IconSize = 24;
  EXPECT_EQ(today::MinimumItemHeight(config), 27 + 1 + 24 + 2 + 1);
  EXPECT_EQ(config.Groups[0].Enabled, 1) << "with no group enabled, group 0 is";
}

// In a width of 240 the strip runs from 20 to 240 - 38 = 202. A fixed width of 35 takes 45 pixels
// a tab, so the fourth ends at 200 and a fifth would end at 245.
TEST(ItemLayout, TabsFitBetweenTheSettingsIconAndTheArrows) {
  struct Case {
    const char* what;
    void (*set)(LauncherConfig&);
    int firstTab;
    std::vector<int> groups, edges;
    // With an overflow this is the group that did not fit, such as 4 after tabs 0 to 3; without
    // one it is 7, the last group.
    int lastExamined;
    bool overflow;
  };
  const Case cases[] = {
      {"fixed width 35: four of eight fit",
       [](LauncherConfig&) {},
       0,
       {0, 1, 2, 3},
       {20, 65, 110, 155, 200},
       4,
       true},
      {"from the fifth on, the rest fit",
       [](LauncherConfig&) {},
       4,
       {4, 5, 6, 7},
       {20, 65, 110, 155, 200},
       7,
       false},
      {"no settings icon: from x = 0",
       [](LauncherConfig& c) { c.SettingsIconEnable = 0; },
       0,
       {0, 1, 2, 3},
       {0, 45, 90, 135, 180},
       4,
       true},
      {"no arrows either: the full width",
       [](LauncherConfig& c) { c.SettingsIconEnable = 0, c.ArrowIconsEnable = 0; },
       0,
       {0, 1, 2, 3, 4},
       {0, 45, 90, 135, 180, 225},
       5,
       true},
      {"measured names",
       [](LauncherConfig& c) { c.FixedTabWidth = 0; },  // Main 34, Tools 40, Comm 34, Web 28, Utilities 64
       0,
       {0, 1, 2, 3},
       {20, 54, 94, 128, 156},
       4,
       true},
      {"disabled groups have no tab",
       [](LauncherConfig& c) {
         // Groups 0, 3 and 7 stay enabled; their tabs close up without gaps, so tab positions and
         // group numbers differ.
         for (int i : {1, 2, 4, 5, 6}) c.Groups[size_t(i)].Enabled = 0;
       },
       0,
       {0, 3, 7},
       {20, 65, 110, 155},
       7,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LauncherConfig config;
    c.set(config);
    // The measure takes six pixels a character, and a measured tab adds 10: Main is 4 * 6 + 10 =
    // 34. Utilities would end at 156 + 64 = 220, beyond 202.
    const today::TabLayout t = today::LayoutTabs(config, c.firstTab, 240, today::testing::FixedMeasure);
    std::vector<int> groups;
    for (const auto& tab : t.tabs) groups.push_back(tab.group);
    EXPECT_EQ(groups, c.groups);
    EXPECT_EQ(t.edges, c.edges);
    EXPECT_EQ(t.lastExamined, c.lastExamined);
    EXPECT_EQ(t.overflow, c.overflow);
  }
}

}  // namespace
