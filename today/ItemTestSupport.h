#pragma once
// For the item's tests: configurations of a few groups with numbered items, a fake of
// what the controller asks of the window, and a fixed-width text measure.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "today/ItemController.h"

namespace today::testing {

// Six pixels a character: tab widths follow from name lengths.
inline int FixedMeasure(const std::wstring& text) { return int(text.size()) * 6; }

// Group g gets counts[g] items named "g.i" with file "/bin/item-g-i"; the other groups
// stay empty and keep their enabled flag.
inline LauncherConfig ConfigWithItems(const std::vector<int>& counts) {
  LauncherConfig config;
  for (size_t g = 0; g < counts.size(); ++g)
    for (int i = 0; i < counts[g]; ++i)
      config.Groups[g].Items.push_back({std::to_wstring(g) + L"." + std::to_wstring(i),
                                        L"/bin/item-" + std::to_wstring(g) + L"-" + std::to_wstring(i), L"",
                                        L"", 0, 0});
  return config;
}

class FakeServices : public ItemServices {
 public:
  std::vector<std::wstring> events;
  bool hold = false;
  std::vector<std::wstring> folders;

  void StartEntry(const std::wstring& file, const std::wstring& arguments) override {
    events.push_back(L"start " + file + (arguments.empty() ? L"" : L" " + arguments));
  }
  bool IsFolder(const std::wstring& file) override {
    return std::find(folders.begin(), folders.end(), file) != folders.end();
  }
  void OpenOptionsDialog() override { events.push_back(L"options"); }
  bool RecognizeHold() override { return hold; }
  void ShowBubble(const std::wstring& text, int x, int y) override {
    events.push_back(L"bubble " + text + L" at " + std::to_wstring(x) + L"," + std::to_wstring(y));
  }
  void HideBubble() override {}
  void CapturePen() override {}
  void ReleasePen() override {}
  void Redraw() override {}
  // The events other than redraws, capture and bubble hiding, then forgotten.
  std::vector<std::wstring> Take() { return std::exchange(events, {}); }
};

// A controller over its own configuration and state, laid out as a paint would.
struct ItemFixture {
  LauncherConfig config;
  ItemState state;
  FakeServices services;
  ItemController controller{config, state, services};
  int width = 240, height = 100;

  explicit ItemFixture(LauncherConfig c = LauncherConfig()) : config(std::move(c)) {
    state.refreshPending = true;
    DWORD cyp = 0;
    controller.QueryRefresh(cyp);
    controller.SelectFirstEnabledGroup();
    Layout();
  }
  void Layout() { controller.Layout(width, height, FixedMeasure); }
  void Tap(int x, int y) {
    controller.PenDown(x, y);
    controller.PenUp(x, y);
    Layout();
  }
  void Stroke(int x0, int y0, int x1, int y1) {
    controller.PenDown(x0, y0);
    controller.PenUp(x1, y1);
    Layout();
  }
  int First() const { return state.firstShown[size_t(state.currentGroup)]; }
  // The centre of the cell of item i on the page shown.
  POINT CellCentre(int i) const {
    for (const IconCell& c : IconFlow(config, state.currentGroup, First(), state.geometry))
      if (c.item == i) return {(c.rect.left + c.rect.right) / 2, (c.rect.top + c.rect.bottom) / 2};
    return {-100, -100};
  }
};

}  // namespace today::testing
