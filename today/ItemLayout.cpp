/*
 * Turns the configuration into pixel positions for the icons, the menu bar with its tabs, and the
 * labels. ComputeGeometry comes first: its cell pitch, page size and reserved strips are what
 * IconFlow uses to place one page of a group. LayoutTabs and PlanLabel depend on text widths and
 * take the measuring function as a parameter, so they need no window. Nothing is kept between
 * calls, and only MinimumItemHeight may change the configuration.
 */
#include "today/ItemLayout.h"

#include <algorithm>

namespace today {

ItemGeometry ComputeGeometry(const LauncherConfig& config, int group, int width, int height) {
  const LauncherGroup& g = config.Groups[size_t(group)];
  ItemGeometry s;
  s.width = width, s.height = height;
  s.labelWidth = g.IconNameEnable ? g.IconNameWidth : 0;
  s.labelHeight = g.IconNameEnable && g.IconNameBottom ? g.IconNameHeight : 0;
  // A label below shares the icon's width, one beside adds to it: a 16-pixel icon with a 50-pixel
  // label needs 50 below and 66 beside.
  s.cellWidth = g.IconNameBottom ? std::max(g.IconSize, s.labelWidth) : g.IconSize + s.labelWidth;
  s.pitchX = 2 * g.HMargin + s.cellWidth;
  s.pitchY = 2 * g.VMargin + g.IconSize + s.labelHeight;
  s.columns = s.pitchX > 0 ? (width - g.WinRightMargin - g.WinLeftMargin) / s.pitchX : 0;
  if (config.MenuBarEnable) {
    if (config.MenuAtBottom) {
      // With a height of 100 and no margin, the pictures start at 79 and the tabs one pixel
      // higher, at 78.
      s.picturesY = height - config.MenuBarMargin - 21;
      s.tabsY = height - config.MenuBarMargin - 22;
      s.reservedBottom = config.MenuBarMargin + 18;
    } else {
      s.picturesY = s.tabsY = config.MenuBarMargin;
      s.reservedTop = config.MenuBarMargin + kMenuBarHeight;
    }
  }
  // Rows come from the configured ItemHeight, while the menu bar at the bottom is placed by the
  // client's `height`.
  s.rows = s.pitchY > 0
               ? (config.ItemHeight - g.WinTopMargin - s.reservedTop - g.WinBottomMargin - s.reservedBottom) /
                     s.pitchY
               : 0;
  // A client too small for one cell has no page at all (never a negative one).
  s.columns = std::max(s.columns, 0);
  s.rows = std::max(s.rows, 0);
  s.pageSize = s.rows * s.columns;
  return s;
}

std::vector<IconCell> IconFlow(const LauncherConfig& config, int group, int firstShown,
                               const ItemGeometry& geometry) {
  const LauncherGroup& g = config.Groups[size_t(group)];
  std::vector<IconCell> cells;
  int x = g.WinLeftMargin, y = g.WinTopMargin + geometry.reservedTop;
  const int count = int(g.Items.size());
  // A page size of 0 gives no cells, and the last page ends with the items.
  for (int i = firstShown; i < firstShown + geometry.pageSize && i < count; ++i) {
    // The margins are the same as in the column count, so a row breaks after exactly `columns`
    // cells. With a pitch of 18 from x = 1, the ninth cell would end at 163 and wraps in a client
    // 146 wide.
    if (x + geometry.pitchX > geometry.width - g.WinRightMargin) {
      x = g.WinLeftMargin;
      y += geometry.pitchY;
    }
    cells.push_back({i, RECT{x, y, x + geometry.pitchX, y + geometry.pitchY}});
    x += geometry.pitchX;
  }
  return cells;
}

// The tallest enabled group decides, with one row of icons each. When no group is enabled, group 0
// is switched on in the caller's configuration, so the result always covers at least one group.
int MinimumItemHeight(LauncherConfig& config) {
  if (std::none_of(config.Groups.begin(), config.Groups.end(),
                   [](const LauncherGroup& g) { return g.Enabled; }))
    config.Groups[0].Enabled = 1;
  int height = 0;
  for (const LauncherGroup& g : config.Groups) {
    if (!g.Enabled) continue;
    const int menuBar = config.MenuBarEnable ? config.MenuBarMargin + kMenuBarHeight : 0;
    const int label = g.IconNameEnable && g.IconNameBottom ? g.IconNameHeight : 0;
    height =
        std::max(height, menuBar + label + g.WinTopMargin + g.IconSize + 2 * g.VMargin + g.WinBottomMargin);
  }
  return height;
}

// `edges` holds one entry more than `tabs`: tab n lies between edges n and n + 1.
TabLayout LayoutTabs(const LauncherConfig& config, int firstTab, int width, const TextMeasure& measure) {
  TabLayout t;
  t.left = config.SettingsIconEnable ? kSettingsSlotWidth : 0;
  t.right = config.ArrowIconsEnable ? width - kArrowSlotsWidth : width;
  t.edges.push_back(t.left);
  int x = t.left;
  for (int i = 0; i < LauncherConfig::kGroupCount; ++i) {
    t.lastExamined = i;
    const LauncherGroup& g = config.Groups[size_t(i)];
    if (!g.Enabled || i < firstTab) continue;
    const int textWidth = config.FixedTabWidth ? config.TabWidth : measure(g.Name);
    const int tabWidth = textWidth + 10;
    // A tab that ends exactly at the right limit still fits. The first one that does not ends the
    // search, even if a later, narrower one would fit, and lastExamined then names that group.
    if (x + tabWidth > t.right) {
      t.overflow = true;
      break;
    }
    t.tabs.push_back({i, x, tabWidth});
    t.edges.push_back(x + tabWidth);
    x += tabWidth;
  }
  return t;
}

LabelPlan PlanLabel(const std::wstring& name, bool below, int labelWidth, const TextMeasure& measure) {
  // Below the icon only the first word has to fit, and then the full name is returned; a name
  // without a space is measured whole.
  const std::wstring measured = below ? name.substr(0, name.find(L' ')) : name;
  if (measure(measured) <= labelWidth - 2) return {name, false};
  std::wstring shown = measured;
  while (!shown.empty() && measure(shown) > labelWidth - 2) shown.pop_back();
  // Two more characters go after the text already fits: if six fit, four are shown, and with two
  // or fewer nothing is left.
  shown.resize(shown.size() >= 2 ? shown.size() - 2 : 0);
  return {shown, true};
}

}  // namespace today
