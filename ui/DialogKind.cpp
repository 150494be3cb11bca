// The dialog's descriptor: modal, full-screen, title-bar OK and icons in the snapshot; the
// title bar's OK (Done) and close arrive as IDOK and IDCANCEL commands.
#include "ui/ControlKind.h"
#include "win32/CommCtrl.h"
#include "win32/Styles.h"

namespace ui {
namespace {

KindState State(Window& w) {
  DialogState s;
  if (w.dialog)
    s.modal = w.dialog->modal, s.fullScreen = w.dialog->fullScreen, s.okButton = w.dialog->okButton;
  s.bigIcon = IconResourceId(w.icons[ICON_BIG]);
  s.icon = w.icons[ICON_SMALL] ? IconResourceId(w.icons[ICON_SMALL]) : s.bigIcon;
  return s;
}

EventFit Check(const Snapshot& s, const Event& e, const WindowState& w) {
  if ((e.type != EventType::Ok && e.type != EventType::Cancel) || &w != s.Top()) return NotTaken();
  if (const auto* dialog = StateOf<DialogState>(w); e.type == EventType::Ok && dialog && !dialog->okButton)
    return Refuses(WindowName(w) + " has no OK button");
  return Takes();
}

}  // namespace

// OK and Cancel of the title bar, shared with the property sheet.
std::optional<std::string> ApplyTitleBarButton(HWND handle, const Event& e) {
  Window* w = Tree().Get(handle);
  if (!w) return std::nullopt;
  if (e.type == EventType::Ok || e.type == EventType::Cancel)
    Dispatch(*w, WM_COMMAND, MAKEWPARAM(WORD(e.type == EventType::Ok ? IDOK : IDCANCEL), BN_CLICKED), 0);
  return DialogKeysOnly(handle, e);
}

extern const KindDescriptor kDialogKind{WindowKind::Dialog, false, State, Check, ApplyTitleBarButton};

}  // namespace ui
