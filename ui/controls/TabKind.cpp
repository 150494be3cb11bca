// The tab control's descriptor: its tabs and selection in the snapshot; a tap on a tab
// asks the parent (TCN_SELCHANGING may refuse) and then selects it.
#include "ui/CommonControls.h"
#include "ui/ControlKind.h"

namespace ui {
namespace {

// Copies a tab control's captions and selection into the snapshot and carries out a tap on a tab.
// Check tests the index against the snapshot; ChangeTab then asks the parent, stores the new
// selection and announces it. Keys go through SendKey.
KindState State(Window& w) {
  TabState s;
  if (auto* d = w.Data<TabData>()) s.tabs = d->tabs, s.selected = d->selected;
  return s;
}

EventFit Check(const Snapshot&, const Event& e, const WindowState& w) {
  const auto* tab = StateOf<TabState>(w);
  if (e.type != EventType::ChangeTab || !tab) return NotTaken();
  if (e.index < 0 || e.index >= int(tab->tabs.size()))
    return Refuses(OutOfRange("tab", e.index, int(tab->tabs.size())));
  return Takes();
}

std::optional<std::string> ChangeTab(HWND handle, int index) {
  Window* w = Tree().Get(handle);
  auto* tab = w ? w->Data<TabData>() : nullptr;
  // Tapping the tab already selected neither takes the focus nor notifies the parent.
  if (!tab || index == tab->selected) return std::nullopt;
  if (!(w = FocusForInput(handle))) return std::nullopt;
  NMHDR changing;
  changing.code = TCN_SELCHANGING;
  // Any nonzero answer is a veto: the old tab stays selected, and no error is reported.
  if (NotifyParent(*w, changing) != 0) return std::nullopt;
  if (!(w = Tree().Get(handle))) return std::nullopt;
  tab = w->Data<TabData>();
  // The parent may have deleted tabs while answering, so the index that passed Check is tested
  // again.
  if (index >= int(tab->tabs.size())) return std::string("the tab is gone");
  // Stored before TCN_SELCHANGE, so a handler asking for the current tab gets the new one.
  tab->selected = index;
  NMHDR change;
  change.code = TCN_SELCHANGE;
  NotifyParent(*w, change);
  return std::nullopt;
}

std::optional<std::string> Apply(HWND handle, const Event& e) {
  if (e.type == EventType::ChangeTab) return ChangeTab(handle, e.index);
  if (e.type == EventType::Key) SendKey(handle, e.key);
  return std::nullopt;
}

}  // namespace

extern const KindDescriptor kTabKind{WindowKind::Tab, true, State, Check, Apply};

}  // namespace ui
