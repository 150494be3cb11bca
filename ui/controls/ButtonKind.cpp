// The descriptors of push buttons, check boxes, radio buttons and group boxes: the check
// state in the snapshot; a tap or Space presses the button, `check` sets a check box or
// radio button to a state.
#include "ui/CommonControls.h"
#include "ui/ControlHelpers.h"
#include "ui/ControlKind.h"

namespace ui {
namespace {

KindState State(Window& w) {
  ButtonState s;
  if (auto* d = w.Data<ButtonData>()) s.check = d->check;
  // The button type is a number in the low bits, not a flag, so it is masked and compared whole.
  // BS_AUTOCHECKBOX (3) shares a bit with BS_DEFPUSHBUTTON (1).
  s.defaultButton = (w.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  return s;
}

EventFit CheckPushButton(const Snapshot&, const Event& e, const WindowState&) {
  return e.type == EventType::Click ? Takes() : NotTaken();
}

EventFit CheckCheckable(const Snapshot&, const Event& e, const WindowState&) {
  return e.type == EventType::Click || e.type == EventType::Check ? Takes() : NotTaken();
}

// Reaches the wanted state through ClickButton, so the parent gets BN_CLICKED just as after a tap.
// A control already in that state gets no click and sends nothing.
std::optional<std::string> SetCheck(HWND handle, bool checked) {
  Window* w = FocusForInput(handle);
  if (!w) return std::nullopt;
  auto* data = w->Data<ButtonData>();
  if ((data && data->check == BST_CHECKED) == checked) return std::nullopt;
  // A click on an automatic radio button leaves it checked, so no click could bring about this
  // request.
  if (w->kind == WindowKind::RadioButton && !checked)
    return std::string("a radio button is cleared by checking another");
  ClickButton(*w);
  return std::nullopt;
}

std::optional<std::string> Apply(HWND handle, const Event& e) {
  switch (e.type) {
    case EventType::Click:
      if (Window* w = FocusForInput(handle)) ClickButton(*w);
      return std::nullopt;
    case EventType::Check:
      return SetCheck(handle, e.checked);
    case EventType::Key:
      // The click notifies the parent, whose handler may destroy the window, so the next line
      // passes the handle on and not w. Space is passed on too, after the press.
      if (Window* w = Tree().Get(handle); w && e.key == VK_SPACE) ClickButton(*w);
      return DialogKeysOnly(handle, e);
    default:
      return std::nullopt;
  }
}

std::optional<std::string> ApplyToGroupBox(HWND handle, const Event& e) {
  if (e.type == EventType::Key) SendKey(handle, e.key);
  return std::nullopt;
}

}  // namespace

// Constants at namespace scope are private to their source file by default; extern lets other
// files link to these descriptors.
extern const KindDescriptor kButtonKind{WindowKind::Button, true, State, CheckPushButton, Apply};
extern const KindDescriptor kCheckBoxKind{WindowKind::CheckBox, true, State, CheckCheckable, Apply};
extern const KindDescriptor kRadioButtonKind{WindowKind::RadioButton, true, State, CheckCheckable, Apply};
extern const KindDescriptor kGroupBoxKind{WindowKind::GroupBox, false, nullptr, nullptr, ApplyToGroupBox};

}  // namespace ui
