// The combo box's descriptor: items, selection and styles in the snapshot; an item is
// chosen directly or through the drop-down (opened, chosen, closed), and an editable combo
// box takes typed text.
#include "ui/CommonControls.h"
#include "ui/ControlKind.h"

namespace ui {
namespace {

// Turns a combo box into a ComboState and input events into changes of the live window. Check
// judges an event against the snapshot alone; Apply then fetches the window through FocusForInput
// and does nothing when that gives none. Text, selection and the dropped flag are written before
// the matching notification goes out, so the parent's handler already reads the new values.
KindState State(Window& w) {
  ComboState s;
  if (auto* d = w.Data<ComboData>()) {
    s.items = d->items;
    s.selected = d->selected;
    s.maxLength = d->limit;
  }
  // The low two style bits hold one value, not two flags: CBS_DROPDOWNLIST is 3, so testing a
  // single bit would also match the other kinds.
  s.editable = (w.style & 0x3) != CBS_DROPDOWNLIST;
  s.sorted = (w.style & CBS_SORT) != 0;
  return s;
}

EventFit Check(const Snapshot&, const Event& e, const WindowState& w) {
  const auto* combo = StateOf<ComboState>(w);
  if (!combo) return NotTaken();
  const int count = int(combo->items.size());
  switch (e.type) {
    case EventType::TypeText:
      return combo->editable ? Takes() : NotTaken();
    case EventType::SelectItem:
      if (e.index < 0 || e.index >= count) return Refuses(OutOfRange("item", e.index, count));
      return Takes();
    case EventType::DropDownClosed:
      // -1 stands for a list closed without a choice; with 3 items, -1 to 2 pass.
      if (e.index < -1 || e.index >= count) return Refuses(OutOfRange("item", e.index, count) + " (or -1)");
      return Takes();
    default:
      return NotTaken();
  }
}

void TypeText(Window& w, const std::wstring& typed) {
  std::wstring text = typed;
  auto* combo = w.Data<ComboData>();
  // A limit of 0 means none; with limit 3, "hello" becomes "hel".
  if (combo && combo->limit > 0 && int(text.size()) > combo->limit) text.resize(size_t(combo->limit));
  if (text == w.text) return;
  w.text = text;
  if (combo) {
    // Typed text drops the selection, even when it spells out an item.
    combo->selected = -1;
    NotifyCommand(w, CBN_EDITCHANGE);
  } else {
    NotifyCommand(w, EN_CHANGE);
  }
}

void SelectItem(Window& w, int index) {
  auto* combo = w.Data<ComboData>();
  if (!combo || index < 0 || index >= int(combo->items.size())) return;
  combo->selected = index;
  w.text = combo->items[size_t(index)];
  NotifyCommand(w, CBN_SELCHANGE);
}

void DropDownAndClose(HWND handle, int index) {
  Window* w = FocusForInput(handle);
  if (!w) return;
  w->Data<ComboData>()->dropped = true;
  NotifyCommand(*w, CBN_DROPDOWN);
  // The CBN_DROPDOWN handler may have destroyed the window, so it is fetched again, as it is after
  // the selection.
  if ((w = Tree().Get(handle)) && index >= 0) SelectItem(*w, index);
  if ((w = Tree().Get(handle))) {
    w->Data<ComboData>()->dropped = false;
    NotifyCommand(*w, CBN_CLOSEUP);
  }
}

std::optional<std::string> Apply(HWND handle, const Event& e) {
  switch (e.type) {
    case EventType::TypeText:
      if (Window* w = FocusForInput(handle)) TypeText(*w, e.text);
      return std::nullopt;
    case EventType::SelectItem:
      if (Window* w = FocusForInput(handle)) SelectItem(*w, e.index);
      return std::nullopt;
    case EventType::DropDownClosed:
      DropDownAndClose(handle, e.index);
      return std::nullopt;
    default:
      return DialogKeysOnly(handle, e);
  }
}

}  // namespace

extern const KindDescriptor kComboBoxKind{WindowKind::ComboBox, true, State, Check, Apply};

}  // namespace ui
