#include "ui/EventCheck.h"

#include <initializer_list>

#include "win32/Types.h"

namespace ui {

namespace {

std::string Name(const WindowState& w) {
  return std::string(KindName(w.kind)) + " " + std::to_string(w.handle);
}

bool IsOneOf(WindowKind kind, std::initializer_list<WindowKind> kinds) {
  for (WindowKind k : kinds)
    if (k == kind) return true;
  return false;
}

std::string NeedKind(const Event& e, const WindowState& w, const char* what) {
  return std::string(EventTypeName(e.type)) + " needs " + what + ", not " + Name(w);
}

std::string OutOfRange(const char* what, int value, int count) {
  return std::string(what) + " " + std::to_string(value) + " outside 0.." + std::to_string(count - 1);
}

std::optional<std::string> CheckKind(const Snapshot& s, const Event& e, const WindowState& w) {
  using K = WindowKind;
  switch (e.type) {
    case EventType::Click:
      if (!IsOneOf(w.kind, {K::Button, K::CheckBox, K::RadioButton, K::Static}))
        return NeedKind(e, w, "a button, check box, radio button or static");
      return std::nullopt;
    case EventType::TypeText:
      if (const auto* edit = StateOf<EditState>(w)) {
        if (edit->readOnly) return Name(w) + " is read-only";
        return std::nullopt;
      }
      if (const auto* combo = StateOf<ComboState>(w); combo && combo->editable) return std::nullopt;
      return NeedKind(e, w, "an edit box or an editable combo box");
    case EventType::SelectItem:
      if (const auto* combo = StateOf<ComboState>(w)) {
        if (e.index < 0 || e.index >= int(combo->items.size()))
          return OutOfRange("item", e.index, int(combo->items.size()));
        return std::nullopt;
      }
      if (const auto* list = StateOf<ListViewState>(w)) {
        if (e.index < -1 || e.index >= int(list->items.size()))
          return OutOfRange("row", e.index, int(list->items.size())) + " (or -1)";
        return std::nullopt;
      }
      return NeedKind(e, w, "a combo box or a list view");
    case EventType::Check:
      if (!IsOneOf(w.kind, {K::CheckBox, K::RadioButton}))
        return NeedKind(e, w, "a check box or radio button");
      return std::nullopt;
    case EventType::ChangeTab:
      if (const auto* sheet = StateOf<SheetState>(w)) {
        if (e.index < 0 || e.index >= int(sheet->pages.size()))
          return OutOfRange("page", e.index, int(sheet->pages.size()));
        return std::nullopt;
      }
      if (const auto* tab = StateOf<TabState>(w)) {
        if (e.index < 0 || e.index >= int(tab->tabs.size()))
          return OutOfRange("tab", e.index, int(tab->tabs.size()));
        return std::nullopt;
      }
      return NeedKind(e, w, "a property sheet or a tab control");
    case EventType::DropDownClosed:
      if (const auto* combo = StateOf<ComboState>(w)) {
        if (e.index < -1 || e.index >= int(combo->items.size()))
          return OutOfRange("item", e.index, int(combo->items.size())) + " (or -1)";
        return std::nullopt;
      }
      return NeedKind(e, w, "a combo box");
    case EventType::SliderMoved:
      if (const auto* slider = StateOf<SliderState>(w)) {
        if (e.position < slider->min || e.position > slider->max)
          return "position " + std::to_string(e.position) + " outside " + std::to_string(slider->min) + ".." +
                 std::to_string(slider->max);
        return std::nullopt;
      }
      return NeedKind(e, w, "a slider");
    case EventType::PenDown:
      if (e.x < 0 || e.y < 0 || e.x >= w.rect.width || e.y >= w.rect.height)
        return "point (" + std::to_string(e.x) + ", " + std::to_string(e.y) + ") outside " + Name(w);
      return std::nullopt;
    case EventType::PenUp:
    case EventType::Key:
      return std::nullopt;
    case EventType::Ok:
    case EventType::Cancel:
      if (&w != s.Top() || !IsOneOf(w.kind, {K::Dialog, K::PropertySheet}))
        return NeedKind(e, w, "the dialog or sheet on top");
      if (const auto* dialog = StateOf<DialogState>(w);
          e.type == EventType::Ok && dialog && !dialog->okButton)
        return Name(w) + " has no OK button";
      return std::nullopt;
    case EventType::Answer:
      if (const auto* box = StateOf<MessageBoxState>(w)) {
        for (int b : box->buttons)
          if (b == e.button) return std::nullopt;
        return "the message box has no button " + std::to_string(e.button);
      }
      return NeedKind(e, w, "a message box");
    case EventType::HeaderClick:
      if (const auto* list = StateOf<ListViewState>(w)) {
        if (e.index < 0 || e.index >= int(list->columns.size()))
          return OutOfRange("column", e.index, int(list->columns.size()));
        return std::nullopt;
      }
      return NeedKind(e, w, "a list view");
    case EventType::Spin:
      if (w.kind != K::UpDown) return NeedKind(e, w, "an up-down control");
      if (e.delta == 0) return std::string("spin needs a non-zero delta");
      return std::nullopt;
  }
  return std::string("unknown event type");
}

}  // namespace

std::optional<std::string> CheckEvent(const Snapshot& snapshot, const Event& event) {
  if (snapshot.busy.on) return std::string("busy: the program is waiting and takes no input");
  const WindowState* w = snapshot.Find(event.window);
  if (!w) return "unknown window " + std::to_string(event.window);
  if (!snapshot.IsOnTop(event.window)) return Name(*w) + " is not in the window on top";
  if (!snapshot.IsUsable(event.window)) return Name(*w) + " is hidden or disabled";
  return CheckKind(snapshot, event, *w);
}

}  // namespace ui
