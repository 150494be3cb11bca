// The item's hit-testing and its pen, paging, group and tab rules, driven through the
// controller with a fake window.
#include "today/ItemController.h"

#include <gtest/gtest.h>

#include "today/ItemTestSupport.h"

namespace {

using today::testing::ConfigWithItems;
using today::testing::ItemFixture;

// Codes from 0 up are item indexes, -1 is nothing, -2 the settings icon, -3 and -4 the left and
// right arrow slots, and -10 minus the group number a tab, so x = 199 in the tab 155-200 gives
// -13.
TEST(ItemController, HitTestFindsItemsTabsSettingsAndArrowSlots) {
  ItemFixture f(ConfigWithItems({3}));  // 240 wide: tabs 20-65-110-155-200, cells from (1, 21)
  struct Case {
    int x, y, code;
  };
  // Neighbouring pixels pin each boundary: x = 18 is still item 0 and x = 19 is item 1, x = 64 is
  // the first tab and x = 65 the second. The arrow slots exclude their own edge, so 220 belongs to
  // neither.
  const Case cases[] = {
      {5, 25, 0},    {19, 21, 1},   {18, 38, 0},   {40, 30, 2},   {60, 30, -1},  // cells and beyond the items
      {10, 10, -2},  {30, 10, -10}, {64, 1, -10},  {65, 19, -11}, {199, 10, -13}, {201, 10, -1},
      {203, 10, -3}, {219, 10, -3}, {220, 10, -1}, {221, 10, -4}, {239, 10, -4},  {10, 0, -1},
      {10, 20, -1},  {30, 0, -1},   {230, 20, -1},  // the band's edges do not count
  };
  for (const Case& c : cases) EXPECT_EQ(f.controller.HitTest(c.x, c.y), c.code) << c.x << "," << c.y;

  // Without the settings slot the tabs start at 0, which puts x = 10 in the first one. At 45
  // pixels each, five tabs end at 225 and a sixth would need 270 of the 240, so x = 230 hits
  // nothing.
  f.config.SettingsIconEnable = 0, f.config.ArrowIconsEnable = 0;
  f.Layout();
  EXPECT_EQ(f.controller.HitTest(10, 10), -10);
  EXPECT_EQ(f.controller.HitTest(230, 10), -1) << "no arrow slots and no sixth tab";

  // HitTest works on the geometry of the last Layout, so each change of the configuration is
  // followed by a new one before the next check.
  f.config.MenuAtBottom = 1;
  f.Layout();  // pictures' y = 100 - 21 = 79: the band is 79 < y < 99; cells from y = 1
  EXPECT_EQ(f.controller.HitTest(10, 80), -10);
  EXPECT_EQ(f.controller.HitTest(10, 79), -1);
  EXPECT_EQ(f.controller.HitTest(5, 5), 0);
  f.config.MenuBarEnable = 0;
  f.Layout();
  EXPECT_EQ(f.controller.HitTest(10, 80), -1);
}

// Group 0 holds 10 items in pages of 8 (146 pixels wide, one row).
ItemFixture PagedFixture(int otherGroups = 7) {
  // Cells are 18 pixels wide from x = 1, so eight of them end at 145. An ItemHeight of 40 leaves
  // room below the menu bar for a single row.
  LauncherConfig config = ConfigWithItems({10, 2, 2});
  config.ItemHeight = 40;
  // Group 0 and the next `otherGroups` groups stay enabled: 7 disables nothing, 0 leaves group 0
  // alone.
  for (int g = 1 + otherGroups; g < 8; ++g) config.Groups[size_t(g)].Enabled = 0;
  ItemFixture f(std::move(config));
  f.width = 146, f.height = 60;
  f.Layout();
  return f;
}

// The distance between the pen-down and pen-up items picks the action: 0 launches, 1 changes the
// group in that direction, and 2 or more turns the page. The pages start at items 0 and 8, so a
// previous page from 0 wraps to 8.
TEST(ItemController, PenUpRulesOnIcons) {
  struct Case {
    const char* what;
    int down, up;  // item on the page shown; -1: empty space
    int enabledGroups;
    int group, first;  // afterwards
    std::vector<std::wstring> events;
  };
  const Case cases[] = {
      {"same icon: launched", 3, 3, 8, 0, 0, {L"start /bin/item-0-3"}},
      {"next icon: next group", 2, 3, 8, 1, 0, {}},
      {"next icon with one group: nothing", 2, 3, 1, 0, 0, {}},
      {"previous icon: previous group, wrapping", 4, 3, 8, 7, 0, {}},
      {"two further: next page", 1, 4, 8, 0, 8, {}},
      {"two back: previous page, to the last", 3, 1, 8, 0, 8, {}},
      {"off the icons: next page", 2, -1, 8, 0, 8, {}},
      {"empty space: next group", -1, -1, 8, 1, 0, {}},
      {"empty space with one group: nothing", -1, -1, 1, 0, 0, {}},
  };
  // Every case gets its own fixture, because a stroke changes the current group and the page
  // shown.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // PagedFixture counts the groups besides group 0, hence one less.
    ItemFixture f = PagedFixture(c.enabledGroups - 1);
    // Below the one row of cells lies empty space.
    const auto at = [&](int i) { return i >= 0 ? f.CellCentre(i) : POINT{50, 50}; };
    const POINT down = at(c.down), up = at(c.up);
    f.Stroke(down.x, down.y, up.x, up.y);
    EXPECT_EQ(f.state.currentGroup, c.group);
    EXPECT_EQ(f.state.firstShown[0], c.first);
    EXPECT_EQ(f.services.Take(), c.events);
    // Whatever the stroke did, the pen-up must forget the pressed item, or the next stroke would
    // be measured from an old one.
    EXPECT_EQ(f.state.pressed, -1);
  }
}

// The point (50, 50) lies below the only row of cells, which ends at y = 39. With TapEmptyAdvances
// at 0 the same tap must leave group 0 current.
TEST(ItemController, TapOnEmptySpaceAdvancesOnlyWhenSetAndWithSeveralGroups) {
  for (int advances : {1, 0}) {
    ItemFixture f = PagedFixture();
    f.config.TapEmptyAdvances = advances;
    f.Tap(50, 50);
    EXPECT_EQ(f.state.currentGroup, advances ? 1 : 0);
  }
}

// Starting at 0, the steps give 8, then 0 because 16 is past the ten items, then 8 by wrapping
// backwards, then 0.
TEST(ItemController, PagesOfTenItemsInPagesOfEight) {
  ItemFixture f = PagedFixture();
  ASSERT_EQ(f.state.geometry.pageSize, 8);
  std::vector<int> firsts;
  for (auto step : {&today::ItemController::NextPage, &today::ItemController::NextPage,
                    &today::ItemController::PreviousPage, &today::ItemController::PreviousPage}) {
    (f.controller.*step)();
    firsts.push_back(f.First());
  }
  EXPECT_EQ(firsts, (std::vector<int>{8, 0, 8, 0}));
  // The last page holds only items 8 and 9: IconFlow stops at the end of the items even though the
  // page has room for eight.
  f.controller.NextPage();
  f.Layout();
  std::vector<int> shown;
  for (const auto& cell : today::IconFlow(f.config, 0, f.First(), f.state.geometry))
    shown.push_back(cell.item);
  EXPECT_EQ(shown, (std::vector<int>{8, 9}));
}

// The arrow that does not mean "next page" has two roles: it scrolls the tabs while some are
// hidden, and turns the page back once all are visible. ReverseArrows swaps the two slots.
TEST(ItemController, ArrowSlotsActEvenWithOnePage) {
  struct Case {
    const char* what;
    int reverse, items, groups;
    int x;  // slot tapped
    int first, firstTab;
  };
  // 240 wide: left slot 202 < x < 220, right slot x > 220. Four tabs fit of eight; three
  // groups leave every tab visible. 60 items make two pages of 52.
  const Case cases[] = {
      {"one page, right: next page changes nothing", 0, 3, 3, 230, 0, 0},
      {"one page, left: previous page changes nothing", 0, 3, 3, 210, 0, 0},
      {"right: next page", 0, 60, 8, 230, 52, 0},
      {"left with every tab visible: previous page", 0, 60, 3, 210, 52, 0},
      {"left with tabs hidden: tabs scroll", 0, 60, 8, 210, 0, 4},
      {"reversed, left: next page", 1, 60, 8, 210, 52, 0},
      {"reversed, right with every tab visible: previous page", 1, 60, 3, 230, 52, 0},
      {"reversed, right with tabs hidden: tabs scroll", 1, 60, 8, 230, 0, 4},
  };
  // A page of 52 is 13 columns of 18 pixels in 4 rows. Going back from item 0 wraps to the last
  // page, which also starts at 52. Scrolling the tabs moves past groups 0 to 3, so group 4 becomes
  // the first tab.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LauncherConfig config = ConfigWithItems({c.items});
    // Three tabs of 45 pixels end at 155, well inside the strip, so none is hidden; with eight
    // groups only four fit.
    for (int g = c.groups; g < 8; ++g) config.Groups[size_t(g)].Enabled = 0;
    ItemFixture f(config);
    f.config.ReverseArrows = c.reverse;
    f.Tap(c.x, 10);
    EXPECT_EQ(f.First(), c.first);
    EXPECT_EQ(f.state.firstTab, c.firstTab);
  }
}

// A stroke is judged by the tabs under its two ends: the same tab selects a group or turns its
// page, while two different tabs scroll the strip.
TEST(ItemController, TabsSelectGroupsAndScroll) {
  ItemFixture f(ConfigWithItems({60, 1, 1, 1, 1, 1, 1, 1}));
  f.Tap(70, 10);  // second tab
  EXPECT_EQ(f.state.currentGroup, 1);
  f.Tap(30, 10);
  EXPECT_EQ(f.state.currentGroup, 0);
  f.Tap(30, 10);  // the current group's tab: next page
  EXPECT_EQ(f.First(), 52);
  f.Stroke(30, 10, 70, 10);  // from one tab to another: the tabs scroll
  EXPECT_EQ(f.state.firstTab, 4);
  ASSERT_EQ(f.state.tabs.tabs.front().group, 4);
  // Groups 4 to 7 now fill the four places, so nothing is left to scroll to and the strip wraps to
  // group 0.
  f.Stroke(30, 10, 70, 10);  // all the rest were shown: back to the first tab
  EXPECT_EQ(f.state.firstTab, 0);

  // Group changes bring the new group's tab into view.
  f.state.currentGroup = 3;
  // Group 4 is just outside the visible tabs 0 to 3, so it becomes the first tab itself.
  f.controller.NextGroup();
  EXPECT_EQ(f.state.currentGroup, 4);
  EXPECT_EQ(f.state.firstTab, 4);
  f.Layout();
  // Going back from a strip that starts at 4 brings in group 3 as the first tab, and does not
  // return to the strip from 0.
  f.controller.PreviousGroup();
  EXPECT_EQ(f.state.currentGroup, 3);
  EXPECT_EQ(f.state.firstTab, 3);
}

// RecognizeHold answers true until it is switched off below, so each Tap counts as a hold.
TEST(ItemController, HoldsShowTheNameOrOpenWhatTheyAreFor) {
  ItemFixture f(ConfigWithItems({3}));
  f.services.hold = true;
  // Item 1 covers x 19 to 37 and y 21 to 39, so its centre, and with it the bubble's position, is
  // (28, 30).
  const POINT item = f.CellCentre(1);
  f.Tap(item.x, item.y);
  EXPECT_EQ(f.services.Take(), (std::vector<std::wstring>{L"bubble 0.1 at 28,30"}))
      << "a hold launches nothing";

  // x = 30 is the current group's own tab, where a plain tap would turn the page.
  f.Tap(30, 10);  // a tab
  EXPECT_EQ(f.services.Take(), (std::vector<std::wstring>{L"options"}));
  EXPECT_EQ(f.state.currentGroup, 0);

  f.Tap(10, 10);  // settings icon without a shortcut: the tap's own action
  EXPECT_EQ(f.services.Take(), (std::vector<std::wstring>{L"options"}));
  f.config.SettingsShortcut = L"/usr/bin/tool";
  f.config.SettingsShortcutArgs = L"--x";
  f.Tap(10, 10);
  EXPECT_EQ(f.services.Take(), (std::vector<std::wstring>{L"start /usr/bin/tool --x"}));

  // The shortcut is still set, which shows that it answers to a hold alone; a plain tap keeps
  // opening the options.
  f.services.hold = false;
  f.Tap(10, 10);
  EXPECT_EQ(f.services.Take(), (std::vector<std::wstring>{L"options"}));
}

// The commands run through a real tap on item 0, whose cell contains (5, 25). From group 0, left
// wraps to group 7; from the first of two pages, both up and down land on item 52. A "#" name that
// is no known command goes to StartEntry unchanged.
TEST(ItemController, EntryCommands) {
  struct Case {
    const wchar_t* file;
    int group, first;
    std::vector<std::wstring> events;
  };
  const Case cases[] = {
      {L"#Arrow right", 1, 0, {}},        {L"#Arrow left", 7, 0, {}},
      {L"#Arrow down", 0, 52, {}},        {L"#Arrow up", 0, 52, {}},
      {L"#Settings", 0, 0, {L"options"}}, {L"#Unknown", 0, 0, {L"start #Unknown"}},
      {L"\\", 0, 0, {L"start \\"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.file)));
    LauncherConfig config = ConfigWithItems({60});
    config.Groups[0].Items[0].FileName = c.file;
    ItemFixture f(config);
    f.Tap(5, 25);
    EXPECT_EQ(f.state.currentGroup, c.group);
    EXPECT_EQ(f.state.firstShown[0], c.first);
    EXPECT_EQ(f.services.Take(), c.events);
  }
  // A folder of that name is opened instead.
  ItemFixture f(ConfigWithItems({1}));
  // The folder check has to come before the command comparison, or a folder named like a command
  // could not be opened.
  f.services.folders = {L"#Settings"};
  f.controller.LaunchEntry(L"#Settings", L"");
  EXPECT_EQ(f.services.Take(), (std::vector<std::wstring>{L"start #Settings"}));
}

// The controller is built here without the fixture, so no layout has run and QueryRefresh has to
// work from the configuration and the state alone.
TEST(ItemController, RefreshOnlyWhenPending) {
  LauncherConfig config = ConfigWithItems({60, 0, 0, 3});
  config.ItemHeight = 10;
  config.Groups[1].Enabled = config.Groups[2].Enabled = 0;
  today::ItemState state;
  today::testing::FakeServices services;
  today::ItemController controller(config, state, services);
  state.firstShown[0] = 52, state.firstTab = 3;
  DWORD height = 0;
  // Without the pending flag the query must report nothing, even though the page, the first tab
  // and the height would all change in a refresh.
  EXPECT_FALSE(controller.QueryRefresh(height));
  state.refreshPending = true;
  EXPECT_TRUE(controller.QueryRefresh(height));
  EXPECT_EQ(height, 40u);
  EXPECT_EQ(config.ItemHeight, 40);
  EXPECT_EQ(state.enabledGroups, (std::vector<int>{0, 3, 4, 5, 6, 7}));
  EXPECT_EQ(state.firstShown[0], 0);
  EXPECT_EQ(state.firstTab, 0);
  EXPECT_FALSE(controller.QueryRefresh(height)) << "cleared by the first query";
  // 120 is above the minimum of 40, and the minimum only raises a height.
  config.ItemHeight = 120;
  state.refreshPending = true;
  EXPECT_TRUE(controller.QueryRefresh(height));
  EXPECT_EQ(height, 120u) << "a taller item keeps its height";
}

}  // namespace
