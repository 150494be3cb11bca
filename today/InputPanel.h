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
