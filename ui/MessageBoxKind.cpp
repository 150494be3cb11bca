// The message box's descriptor: caption, buttons, icon and default button in the
// snapshot (the message is the window's text); an answer is the command of its button.
#include "ui/ControlKind.h"
#include "ui/Dialogs.h"
#include "win32/CommCtrl.h"
#include "win32/Styles.h"

namespace ui {
namespace {

std::string IconName(UINT type) {
  // The icon flags are values of one field, not separate bits: MB_ICONEXCLAMATION (0x30) contains
  // the bits of both MB_ICONSTOP (0x10) and MB_ICONQUESTION (0x20), so the masked field is
  // compared whole.
  switch (type & MB_ICONMASK) {
    case MB_ICONSTOP:
      return "stop";
    case MB_ICONQUESTION:
      return "question";
    case MB_ICONEXCLAMATION:
      return "exclamation";
    case MB_ICONINFORMATION:
      return "information";
    default:
      return "none";
  }
}

KindState State(Window& w) {
  MessageBoxState s;
  if (auto* d = w.Data<MessageBoxData>()) {
    s.caption = d->caption;
    s.buttons = MessageBoxButtons(d->type);
    s.icon = IconName(d->type);
    // The flags step by 0x100, so the division gives an index into the buttons: MB_DEFBUTTON3 is
    // 0x200 and gives 2. Index 0, or one beyond the box's buttons, leaves defaultButton at 0, the
    // first button.
    const size_t which = (d->type & MB_DEFMASK) / MB_DEFBUTTON2;
    if (which > 0 && which < s.buttons.size()) s.defaultButton = s.buttons[which];
  }
  return s;
}

EventFit Check(const Snapshot&, const Event& e, const WindowState& w) {
  const auto* box = StateOf<MessageBoxState>(w);
  if (e.type != EventType::Answer || !box) return NotTaken();
  for (int b : box->buttons)
    if (b == e.button) return Takes();
  return Refuses("the message box has no button " + std::to_string(e.button));
}

std::optional<std::string> Apply(HWND handle, const Event& e) {
  if (e.type == EventType::Answer) {
    // BN_CLICKED is 0, so the answer IDYES arrives as a wParam of 6. If the handle finds no
    // window, the answer is dropped without a reason.
    if (Window* w = Tree().Get(handle)) Dispatch(*w, WM_COMMAND, MAKEWPARAM(WORD(e.button), BN_CLICKED), 0);
  } else if (e.type == EventType::Key) {
    SendKey(handle, e.key);
  }
  return std::nullopt;
}

}  // namespace

extern const KindDescriptor kMessageBoxKind{WindowKind::MessageBox, false, State, Check, Apply};

}  // namespace ui
