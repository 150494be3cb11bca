// The descriptors of the property sheet and its pages: the tab captions and the active
// page in the snapshot; a tap on a tab runs the leave and enter handlers as the user's
// own tap does, the title bar's OK and close end the sheet.
#include "ui/ControlKind.h"
#include "win32/CommCtrl.h"
#include "win32/Styles.h"

namespace ui {

std::optional<std::string> ApplyTitleBarButton(HWND handle, const Event& e);  // DialogKind.cpp

namespace {

KindState State(Window& w) {
  SheetState s;
  if (auto* d = w.Data<SheetData>()) s.pages = d->pages, s.active = d->active;
  return s;
}

EventFit Check(const Snapshot& s, const Event& e, const WindowState& w) {
  if (e.type == EventType::Ok || e.type == EventType::Cancel) return &w == s.Top() ? Takes() : NotTaken();
  const auto* sheet = StateOf<SheetState>(w);
  if (e.type != EventType::ChangeTab || !sheet) return NotTaken();
  if (e.index < 0 || e.index >= int(sheet->pages.size()))
    return Refuses(OutOfRange("page", e.index, int(sheet->pages.size())));
  return Takes();
}

std::optional<std::string> Apply(HWND handle, const Event& e) {
  if (e.type != EventType::ChangeTab) return ApplyTitleBarButton(handle, e);
  if (Window* w = Tree().Get(handle)) Dispatch(*w, UIM_SHEET_SELECT, WPARAM(e.index), 0);
  return std::nullopt;
}

}  // namespace

extern const KindDescriptor kPropertySheetKind{WindowKind::PropertySheet, false, State, Check, Apply};
extern const KindDescriptor kPropertyPageKind{WindowKind::PropertyPage, false, nullptr, nullptr,
                                              DialogKeysOnly};

}  // namespace ui
