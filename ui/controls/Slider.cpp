// The slider (trackbar): a position kept inside its range.
//
// Not implemented: tick marks (TBM_SETTIC, TBM_GETTIC, TBS_AUTOTICKS), line and page sizes
// (TBM_SETLINESIZE, TBM_SETPAGESIZE) and the keys that use them, the selection range
// (TBM_SETSEL), TBM_GETTHUMBRECT, buddies (TBM_SETBUDDY), tooltips; of the scroll codes only
// TB_THUMBTRACK, TB_THUMBPOSITION and TB_ENDTRACK are sent.
#include <algorithm>

#include "ui/CommonControls.h"
#include "ui/controls/ControlProcedures.h"

namespace ui {
namespace {

// Holds a position between a minimum and a maximum, and each handler that changes one of the three
// ends here to bring the position back into range. If max lies below min, min is used for both
// ends, as std::clamp needs ordered bounds: 10 and 5 give position 10.
LRESULT Clamp(SliderData& data) {
  data.position = std::clamp(data.position, data.min, std::max(data.min, data.max));
  return 0;
}

LRESULT OnSetPosition(SliderData& data, int position) {
  data.position = position;
  return Clamp(data);
}

// Both ends are stored before clamping, so the position is not squeezed against a mix of old and
// new range.
LRESULT OnSetRange(SliderData& data, int min, int max) {
  data.min = min;
  data.max = max;
  return Clamp(data);
}

LRESULT OnSetRangeMin(SliderData& data, int min) {
  data.min = min;
  return Clamp(data);
}

LRESULT OnSetRangeMax(SliderData& data, int max) {
  data.max = max;
  return Clamp(data);
}

}  // namespace

LRESULT SliderProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(h);
  if (!w) return 0;
  LRESULT result;
  if (DrawnByFrontEnd(*w, message, result)) return result;
  auto* data = w->Data<SliderData>();
  if (!data) return DefWindowProc(h, message, wParam, lParam);
  switch (message) {
    case TBM_GETPOS:
      return data->position;
    case TBM_GETRANGEMIN:
      return data->min;
    case TBM_GETRANGEMAX:
      return data->max;
    case TBM_SETPOS:
      return OnSetPosition(*data, int(lParam));
    case TBM_SETRANGE:
      // Each half is read as a signed 16-bit number, so 0xFFF6 means -10.
      return OnSetRange(*data, int16_t(LOWORD(uintptr_t(lParam))), int16_t(HIWORD(uintptr_t(lParam))));
    case TBM_SETRANGEMIN:
      return OnSetRangeMin(*data, int(lParam));
    case TBM_SETRANGEMAX:
      return OnSetRangeMax(*data, int(lParam));
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace ui
