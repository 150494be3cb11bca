/*
 * Turns pen input on the item into launches, paging, group changes and tab scrolling. Layout
 * stores the geometry and the tab strip in the shared state, and HitTest reads them to turn a
 * point into a code: an item number from 0 up, or a code for a tab, a slot or nothing. PenDown
 * records the code and handles holds; PenUp compares it with the code at the release to tell taps
 * from slides. Layout therefore has to run before pen input and again after a change of group or
 * first tab. Dialogs, drawing and starting programs go through the services.
 */
#include "today/ItemController.h"

#include <algorithm>

#include "ui/WinApi.h"

namespace today {

// One state for the whole process, created at the first call.
ItemState& TheItemState() {
  static ItemState state;
  return state;
}

int MinimumItemHeightWithOptions(LauncherConfig& config, const ItemState& state) {
  // While the groups page is open its check boxes are copied into the configuration first, so the
  // minimum reflects what is ticked there now.
  if (state.groupsPage && IsWindow(state.groupsPage))
    for (int i = 0; i < LauncherConfig::kGroupCount; ++i)
      config.Groups[size_t(i)].Enabled =
          IsDlgButtonChecked(state.groupsPage, kGroupCheckBoxIds[i]) == BST_CHECKED;
  return MinimumItemHeight(config);
}

void ItemController::Layout(int width, int height, const TextMeasure& measure) {
  state_.geometry = ComputeGeometry(config_, state_.currentGroup, width, height);
  if (config_.MenuBarEnable)
    state_.tabs = LayoutTabs(config_, state_.firstTab, width, measure);
  else
    state_.tabs = TabLayout{};
}

int ItemController::ItemCount() const {
  return int(config_.Groups[size_t(state_.currentGroup)].Items.size());
}

bool ItemController::InMenuBand(int y) const {
  if (!config_.MenuBarEnable) return false;
  if (config_.MenuAtBottom)
    return state_.geometry.picturesY < y && y < state_.geometry.picturesY + kMenuBarHeight;
  // Both bounds are exclusive, so a point exactly on the margin is outside the band.
  return config_.MenuBarMargin < y && y < config_.MenuBarMargin + kMenuBarHeight;
}

int ItemController::HitTest(int x, int y) const {
  const POINT point{x, y};
  // Icon cells win over the menu band, and within the band tabs win over the slots.
  for (const IconCell& cell : IconFlow(config_, state_.currentGroup,
                                       state_.firstShown[size_t(state_.currentGroup)], state_.geometry))
    if (PtInRect(&cell.rect, point)) return cell.item;
  if (!InMenuBand(y)) return kHitNothing;
  const std::vector<int>& edges = state_.tabs.edges;
  // Each pair of neighbouring edges bounds one tab, and a shared edge belongs to the tab on its
  // right. With edges 20, 50 and 90, x = 50 gives kHitFirstTab - 1, the second tab: codes count
  // downwards.
  for (size_t j = 1; j < edges.size(); ++j)
    if (edges[j - 1] <= x && x < edges[j]) return kHitFirstTab - int(j - 1);
  const int w = state_.geometry.width;
  if (x < kSettingsSlotWidth && config_.SettingsIconEnable) return kHitSettings;
  if (config_.ArrowIconsEnable) {
    if (w - kArrowSlotsWidth < x && x < w - kSettingsSlotWidth) return kHitLeftSlot;
    if (x > w - kSettingsSlotWidth) return kHitRightSlot;
  }
  return kHitNothing;
}

bool ItemController::AllTabsVisible() const {
  // With fewer than two groups enabled there is nothing to scroll to, so the tabs count as visible
  // and the arrows page instead.
  return (state_.firstTab == 0 && !state_.tabs.overflow) || EnabledCount() < 2;
}

bool ItemController::HasSeveralPages() const { return ItemCount() > state_.geometry.pageSize; }

bool ItemController::TabVisible(int group) const {
  return std::any_of(state_.tabs.tabs.begin(), state_.tabs.tabs.end(),
                     [group](const TabLayout::Tab& t) { return t.group == group; });
}

// A page of no cells (a client too small for one) pages nowhere.
void ItemController::NextPage() {
  const int page = state_.geometry.pageSize;
  if (page <= 0) return;
  int& first = state_.firstShown[size_t(state_.currentGroup)];
  first += page;
  // With 20 items and pages of 8 the first item goes 0, 8, 16 and back to 0.
  if (first >= ItemCount()) first = 0;
}

void ItemController::PreviousPage() {
  const int page = state_.geometry.pageSize;
  if (page <= 0) return;
  int& first = state_.firstShown[size_t(state_.currentGroup)];
  first -= page;
  // Wraps to the start of the last page: 20 items in pages of 8 give 19 / 8 * 8 = 16. Subtracting
  // 1 keeps 16 items from yielding an empty page at 16, and the max covers a group without items.
  if (first < 0) first = std::max(0, (ItemCount() - 1) / page * page);
}

void ItemController::NextGroup() {
  const std::vector<int>& enabled = state_.enabledGroups;
  if (enabled.empty()) return;
  auto at = std::find(enabled.begin(), enabled.end(), state_.currentGroup);
  // The current group may have been disabled meanwhile; then the next higher enabled one follows.
  // With 0, 2 and 5 enabled, 3 leads to 5, and 5 wraps to 0.
  auto next =
      at == enabled.end() ? std::upper_bound(enabled.begin(), enabled.end(), state_.currentGroup) : at + 1;
  state_.currentGroup = next == enabled.end() ? enabled.front() : *next;
  if (!TabVisible(state_.currentGroup)) ScrollTabsForward();
}

void ItemController::PreviousGroup() {
  const std::vector<int>& enabled = state_.enabledGroups;
  if (enabled.empty()) return;
  // Serves a disabled current group as well: with 0, 2 and 5 enabled, both 3 and 5 lead to 2, and
  // 0 wraps to 5.
  auto at = std::lower_bound(enabled.begin(), enabled.end(), state_.currentGroup);
  state_.currentGroup = at == enabled.begin() ? enabled.back() : *(at - 1);
  if (!TabVisible(state_.currentGroup)) ScrollTabsBackward();
}

void ItemController::ScrollTabsForward() {
  const TabLayout& t = state_.tabs;
  int first = 0;
  // The next strip starts at the last group examined, or one past it when that is already the
  // first tab, as the strip would otherwise stand still. Once the last group has been examined
  // without overflow, it returns to 0.
  if (t.overflow || t.lastExamined < LauncherConfig::kGroupCount - 1)
    first = t.lastExamined == state_.firstTab ? t.lastExamined + 1 : t.lastExamined;
  state_.firstTab = first >= LauncherConfig::kGroupCount ? 0 : first;
}

void ItemController::ScrollTabsBackward() {
  const std::vector<int>& enabled = state_.enabledGroups;
  if (enabled.empty()) return;
  auto at = std::lower_bound(enabled.begin(), enabled.end(), state_.firstTab);
  state_.firstTab = at == enabled.begin() ? enabled.back() : *(at - 1);
}

void ItemController::PenDown(int x, int y) {
  state_.pressed = HitTest(x, y);
  // Once a hold sets this flag, PenUp only cleans up, so the release does not act as a tap too.
  state_.gestureHandled = false;
  services_.Redraw();
  const int pressed = state_.pressed;
  if (pressed >= 0) {
    if (services_.RecognizeHold()) {
      services_.ShowBubble(config_.Groups[size_t(state_.currentGroup)].Items[size_t(pressed)].Name, x, y);
      state_.gestureHandled = true;
    }
  } else if (config_.MenuBarEnable) {
    if (pressed == kHitSettings) {
      // Without a shortcut no hold is looked for, and the release opens the options as a plain
      // tap.
      if (!config_.SettingsShortcut.empty() && services_.RecognizeHold()) {
        state_.gestureHandled = true;
        state_.pressed = kHitNothing;
        LaunchEntry(config_.SettingsShortcut, config_.SettingsShortcutArgs);
        services_.Redraw();
        return;
      }
    } else if (IsTabCode(pressed) && services_.RecognizeHold()) {
      state_.gestureHandled = true;
      services_.OpenOptionsDialog();
    }
  }
  services_.CapturePen();
}

void ItemController::PenUp(int x, int y) {
  services_.HideBubble();
  services_.ReleasePen();
  if (!state_.gestureHandled) {
    const int h = HitTest(x, y), p = state_.pressed, n = EnabledCount();
    const LauncherGroup& group = config_.Groups[size_t(state_.currentGroup)];
    if (h >= 0 && h == p && h < int(group.Items.size())) {
      const LauncherItem item = group.Items[size_t(h)];  // a command may change the group
      LaunchEntry(item.FileName, item.CommandLine);
    } else {
      const bool inBand = InMenuBand(y);
      // Taken before the slides below, which can change the group and scroll the tabs.
      const bool allTabsVisible = AllTabsVisible();
      if (h == kHitNothing && p >= 0) NextPage();
      // Slides between items go by their numbers: 2 to 3 is the next group, 3 to 2 the previous
      // one, 2 to 5 the next page and 5 to 2 the previous page. Neighbouring items do nothing when
      // only one group is enabled.
      if (h >= 0 && h == p + 1 && n > 1) NextGroup();
      if (config_.TapEmptyAdvances && h == kHitNothing && p == kHitNothing && n > 1) NextGroup();
      if (h >= 0 && p == h + 1 && n > 1) PreviousGroup();
      if (h >= 0 && h > p + 1) NextPage();
      if (h >= 0 && h < p - 1) PreviousPage();
      if (config_.MenuBarEnable && inBand) {
        if (h == p && h == kHitSettings) {
          services_.OpenOptionsDialog();
        } else if (h == p && h == kHitRightSlot) {
          // One arrow always pages forward. The other pages back while all tabs are visible and
          // scrolls the tabs otherwise; ReverseArrows swaps the two.
          if (!config_.ReverseArrows)
            NextPage();
          else if (allTabsVisible)
            PreviousPage();
          else
            ScrollTabsForward();
        } else if (h == p && h == kHitLeftSlot) {
          if (config_.ReverseArrows)
            NextPage();
          else if (allTabsVisible)
            PreviousPage();
          else
            ScrollTabsForward();
        } else if (IsTabCode(h) && h == p) {
          const size_t j = size_t(TabIndexOfCode(h));
          if (j < state_.tabs.tabs.size()) {
            const int tabGroup = state_.tabs.tabs[j].group;
            // A tap on the current group's tab turns its page. Another tab switches group, which
            // reappears at the page it was left on, as the first shown item is kept for each
            // group.
            if (tabGroup == state_.currentGroup)
              NextPage();
            else
              state_.currentGroup = tabGroup;
          }
        } else if (IsTabCode(h)) {
          ScrollTabsForward();
        }
      }
    }
  }
  state_.pressed = kHitNothing;
  services_.Redraw();
}

void ItemController::LaunchEntry(const std::wstring& file, const std::wstring& arguments) {
  // The folder test comes first, so a folder that bears the name of a command is opened, not taken
  // as the command.
  if (file != L"\\" && !services_.IsFolder(file)) {
    if (file == L"#Settings") return services_.OpenOptionsDialog();
    if (file == L"#Arrow up") return PreviousPage();
    if (file == L"#Arrow down") return NextPage();
    if (file == L"#Arrow left") return PreviousGroup();
    if (file == L"#Arrow right") return NextGroup();
  }
  services_.StartEntry(file, arguments);
}

void ItemController::RebuildEnabledList() {
  state_.enabledGroups.clear();
  // Ascending order matters: the group and tab steps use binary search on this list. It must be
  // rebuilt whenever a group's Enabled changes.
  for (int i = 0; i < LauncherConfig::kGroupCount; ++i)
    if (config_.Groups[size_t(i)].Enabled) state_.enabledGroups.push_back(i);
}

void ItemController::SelectFirstEnabledGroup() {
  RebuildEnabledList();
  // Enabling group 0 guarantees that the list has a front element to select.
  if (state_.enabledGroups.empty()) {
    config_.Groups[0].Enabled = 1;
    RebuildEnabledList();
  }
  state_.currentGroup = state_.enabledGroups.front();
}

void ItemController::KeepEnabledGroupOrSelectFirst() {
  const int current = state_.currentGroup;
  // The range is tested before the number is used as an index.
  if (current >= 0 && current < LauncherConfig::kGroupCount && config_.Groups[size_t(current)].Enabled) {
    RebuildEnabledList();
    return;
  }
  SelectFirstEnabledGroup();
}

// Answers true once for each pending refresh; otherwise height is left untouched.
bool ItemController::QueryRefresh(DWORD& height) {
  if (!state_.refreshPending) return false;
  state_.refreshPending = false;
  // The minimum height first: it may enable group 0 when no group is enabled.
  const int minimum = MinimumItemHeightWithOptions(config_, state_);
  RebuildEnabledList();
  state_.firstTab = 0;
  state_.firstShown.fill(0);
  // The height is only ever raised: with a minimum of 60, 40 becomes 60 and 80 stays.
  if (config_.ItemHeight < minimum) config_.ItemHeight = minimum;
  height = DWORD(config_.ItemHeight);
  return true;
}

}  // namespace today
