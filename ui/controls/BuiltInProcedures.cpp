// Which procedure runs each built-in control kind, and what they all share.
#include <cwchar>

#include "ui/CommonControls.h"
#include "ui/controls/ControlProcedures.h"

namespace ui {

// True means the message is settled and result holds the answer. On false, result is left
// unwritten, so a caller must not read it then.
bool DrawnByFrontEnd(Window& control, UINT message, LRESULT& result) {
  switch (message) {
    case WM_PAINT:
      // Dropping both flags here stands in for painting; the window no longer counts as waiting
      // for a paint or an erase.
      control.paintPending = control.erasePending = false;
      result = 0;
      return true;
    case WM_ERASEBKGND:
      result = 1;
      return true;
    default:
      return false;
  }
}

// The buffer must hold text.size() + 1 characters, because the terminator follows the copy. The
// returned count leaves it out: "abc" writes four characters and returns 3.
int CopyTextOut(const std::wstring& text, LPWSTR buffer) {
  if (!buffer) return CB_ERR;
  std::wmemcpy(buffer, text.data(), text.size());
  buffer[text.size()] = 0;
  return int(text.size());
}

WNDPROC BuiltInProcedure(WindowKind kind) {
  switch (kind) {
    case WindowKind::Static:
      return StaticProc;
    case WindowKind::Button:
    case WindowKind::CheckBox:
    case WindowKind::RadioButton:
    case WindowKind::GroupBox:
      return ButtonProc;
    case WindowKind::Edit:
      return EditProc;
    case WindowKind::ComboBox:
      return ComboBoxProc;
    case WindowKind::ListView:
      return ListViewProc;
    case WindowKind::Header:
      return HeaderProc;
    case WindowKind::Tab:
      return TabProc;
    case WindowKind::Slider:
      return SliderProc;
    case WindowKind::UpDown:
      return UpDownProc;
    default:
      return nullptr;
  }
}

}  // namespace ui
