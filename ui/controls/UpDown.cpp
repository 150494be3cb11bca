// The up-down control: a position in a range, optionally shown in its buddy edit box
// (UDS_SETBUDDYINT), whose text it reads back as the position.
//
// Not implemented: acceleration (UDM_SETACCEL, UDM_GETACCEL), hexadecimal buddies
// (UDM_SETBASE), wrapping at the ends (UDS_WRAP), thousands separators in the buddy
// (UDS_NOTHOUSANDS is the only behaviour), horizontal arrows (UDS_HORZ), the arrow keys
// (UDS_ARROWKEYS).
#include <algorithm>

#include "ui/CommonControls.h"
#include "ui/ControlHelpers.h"
#include "ui/controls/ControlProcedures.h"

namespace ui {
namespace {

// UDS_AUTOBUDDY takes the sibling made just before it.
LRESULT OnCreate(Window& upDown, UpDownData& data) {
  // The control must already be in its parent's children when this runs. If it is the first child,
  // or is not in the list, the buddy stays as it was, because there is no element before begin()
  // to take.
  if ((upDown.style & UDS_AUTOBUDDY) && upDown.parent) {
    auto& siblings = upDown.parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), &upDown);
    if (it != siblings.begin() && it != siblings.end()) data.buddy = (*std::prev(it))->Handle();
  }
  return 0;
}

// The ends are kept as given, so min may exceed max; code that uses the range sorts them first.
// The stored position is not touched here.
LRESULT OnSetRange(UpDownData& data, int min, int max) {
  data.min = min;
  data.max = max;
  return 0;
}

LRESULT OnGetRange32(const UpDownData& data, int* min, int* max) {
  if (min) *min = data.min;
  if (max) *max = data.max;
  return 0;
}

// The old position has to be read before the new one is set: reading may pick up text typed into
// the buddy, and setting overwrites that text.
LRESULT OnSetPosition(Window& upDown, int position) {
  int old = UpDownPosition(upDown, nullptr);
  SetUpDownPosition(upDown, position);
  return old;
}

// The low word carries the position and the high word the error flag, so only 16 bits of the
// position survive: 70000 comes back as 4464.
LRESULT OnGetPosition16(Window& upDown) {
  bool error = false;
  int pos = UpDownPosition(upDown, &error);
  return MAKELPARAM(WORD(pos), WORD(error ? 1 : 0));
}

LRESULT OnGetPosition32(Window& upDown, BOOL* failed) {
  bool error = false;
  int pos = UpDownPosition(upDown, &error);
  if (failed) *failed = error ? TRUE : FALSE;
  return pos;
}

LRESULT OnSetBuddy(UpDownData& data, HWND buddy) {
  HWND old = data.buddy;
  data.buddy = buddy;
  return LRESULT(old);
}

}  // namespace

// Reading can change the stored position. With a range of 0 to 100, a buddy text of "42" is stored
// and returned, while "150", "12a" or an empty text sets the error and returns the last stored
// position.
int UpDownPosition(Window& upDown, bool* error) {
  auto* data = upDown.Data<UpDownData>();
  if (error) *error = false;
  if (!data) return 0;
  if ((upDown.style & UDS_SETBUDDYINT) && Tree().Get(data->buddy)) {
    std::wstring text = GetWindowTextString(data->buddy);
    try {
      size_t used = 0;
      // std::stol throws when there is no number or it does not fit a long, and the catch leads
      // both to the error path. For "12a" it succeeds with used at 2 of 3 characters, hence the
      // length check.
      long value = text.empty() ? 0 : std::stol(text, &used);
      int low = std::min(data->min, data->max), high = std::max(data->min, data->max);
      if (!text.empty() && used == text.size() && value >= low && value <= high) {
        data->position = int(value);
        return data->position;
      }
    } catch (...) {
    }
    if (error) *error = true;
  }
  return data->position;
}

void SetUpDownPosition(Window& upDown, int position) {
  auto* data = upDown.Data<UpDownData>();
  if (!data) return;
  int low = std::min(data->min, data->max), high = std::max(data->min, data->max);
  // std::clamp requires low not to exceed high, so a range of 100 down to 0 is sorted first; 120
  // then becomes 100. The buddy is given the clamped value, not the requested one.
  data->position = std::clamp(position, low, high);
  if ((upDown.style & UDS_SETBUDDYINT) && Tree().Get(data->buddy))
    SetWindowText(data->buddy, std::to_wstring(data->position).c_str());
}

LRESULT UpDownProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(h);
  if (!w) return 0;
  LRESULT result;
  if (DrawnByFrontEnd(*w, message, result)) return result;
  auto* data = w->Data<UpDownData>();
  if (!data) return DefWindowProc(h, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      return OnCreate(*w, *data);
    case UDM_SETRANGE:  // the maximum in the low word, the minimum in the high word
      // The int16_t casts keep the sign: a low word of 0xFFFF means a maximum of -1, not 65535.
      return OnSetRange(*data, int16_t(HIWORD(uintptr_t(lParam))), int16_t(LOWORD(uintptr_t(lParam))));
    case UDM_GETRANGE:
      return MAKELPARAM(WORD(data->max), WORD(data->min));
    case UDM_SETRANGE32:
      return OnSetRange(*data, int(intptr_t(wParam)), int(lParam));
    case UDM_GETRANGE32:
      return OnGetRange32(*data, reinterpret_cast<int*>(wParam), reinterpret_cast<int*>(lParam));
    case UDM_SETPOS:
      return OnSetPosition(*w, int(int16_t(LOWORD(uintptr_t(lParam)))));
    case UDM_SETPOS32:
      return OnSetPosition(*w, int(lParam));
    case UDM_GETPOS:
      return OnGetPosition16(*w);
    case UDM_GETPOS32:
      return OnGetPosition32(*w, reinterpret_cast<BOOL*>(lParam));
    case UDM_SETBUDDY:
      return OnSetBuddy(*data, reinterpret_cast<HWND>(wParam));
    case UDM_GETBUDDY:
      return LRESULT(data->buddy);
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace ui
