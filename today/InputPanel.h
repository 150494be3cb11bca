#pragma once
// Edit and number boxes of the item's dialogs raise the input panel when they get the
// focus and lower it when they lose it.
#include "ui/WinApi.h"

namespace today {

inline void InputPanelFollowsFocus(HWND dialog, WORD notification) {
  if (notification == EN_SETFOCUS) SHSipPreference(dialog, SIP_UP);
  if (notification == EN_KILLFOCUS) SHSipPreference(dialog, SIP_DOWN);
}

}  // namespace today

namespace today {

// Runs a dialog whose boxes raise the input panel; the panel goes down with the dialog,
// as its focused box loses the focus when it closes.
inline INT_PTR RunTypingDialog(int templateId, HWND owner, DLGPROC procedure, LPARAM param) {
  INT_PTR result = DialogBoxParam(nullptr, templateId, owner, procedure, param);
  SHSipPreference(owner, SIP_DOWN);
  return result;
}

}  // namespace today
