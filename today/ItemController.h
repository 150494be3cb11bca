#pragma once
// What the item does with the pen, the refresh query and its entries: hit-testing, the
// pen-down and pen-up rules, paging, groups and tab scrolling. The window procedure is a
// thin adapter over this; tests drive it with a fake ItemServices.
#include <string>

#include "today/ItemLayout.h"
#include "today/ItemState.h"
#include "today/LauncherConfig.h"

namespace today {

// What the controller needs of the window and the desktop.
class ItemServices {
 public:
  virtual ~ItemServices() = default;
  // Opens a folder in the file explorer, or starts or opens a file (never a "#" command).
  virtual void StartEntry(const std::wstring& file, const std::wstring& arguments) = 0;
  virtual bool IsFolder(const std::wstring& file) = 0;
  virtual void OpenOptionsDialog() = 0;  // modeless, owned by the item
  virtual bool RecognizeHold() = 0;      // the pen-down being handled is a tap-and-hold
  virtual void ShowBubble(const std::wstring& text, int penX, int penY) = 0;  // client coordinates
  virtual void HideBubble() = 0;
  virtual void CapturePen() = 0;
  virtual void ReleasePen() = 0;
  virtual void Redraw() = 0;
};

class ItemController {
 public:
  ItemController(LauncherConfig& config, ItemState& state, ItemServices& services)
      : config_(config), state_(state), services_(services) {}

  // The geometry and the tabs for a client of width x height, as each paint computes them.
  void Layout(int width, int height, const TextMeasure& measure);

  int HitTest(int x, int y) const;
  bool InMenuBand(int y) const;
  bool AllTabsVisible() const;
  bool HasSeveralPages() const;
  int EnabledCount() const { return int(state_.enabledGroups.size()); }

  void PenDown(int x, int y);
  void PenUp(int x, int y);

  // The "#" commands, else StartEntry.
  void LaunchEntry(const std::wstring& file, const std::wstring& arguments);

  // The refresh query: when pending, rebuilds the enabled list, resets the pages and the
  // tabs, raises the item height to the minimum and reports it in `height`; true then.
  bool QueryRefresh(DWORD& height);
  void RebuildEnabledList();
  // The first enabled group becomes current (group 0, enabled, when none is).
  void SelectFirstEnabledGroup();
  // The current group stays when it is enabled (an item made anew after its options were
  // saved shows the group that was edited); otherwise the first enabled one.
  void KeepEnabledGroupOrSelectFirst();

  void NextPage();
  void PreviousPage();
  void NextGroup();
  void PreviousGroup();
  void ScrollTabsForward();
  void ScrollTabsBackward();

 private:
  int ItemCount() const;
  bool TabVisible(int group) const;

  LauncherConfig& config_;
  ItemState& state_;
  ItemServices& services_;
};

// The item's minimum height, with the groups' enabled flags first taken from the Groups
// page of the options dialog when it is open.
int MinimumItemHeightWithOptions(LauncherConfig& config, const ItemState& state);

}  // namespace today
