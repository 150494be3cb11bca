// The static control: a text, or a picture whose icon or bitmap resource number is kept
// in the node's userData.
//
// Not implemented: STM_GETIMAGE; owner-drawn statics (SS_OWNERDRAW) and enhanced
// metafiles (SS_ENHMETAFILE); the ellipsis styles (SS_ENDELLIPSIS, SS_PATHELLIPSIS);
// STN_DBLCLK, STN_ENABLE and STN_DISABLE (a tap on an SS_NOTIFY static sends STN_CLICKED only).
#include "ui/CommonControls.h"
#include "ui/controls/ControlProcedures.h"

namespace ui {
namespace {

LRESULT OnSetImage(Window& control, LONG_PTR resource) {
  LONG_PTR old = control.userData;
  control.userData = resource;
  return old;
}

LRESULT OnGetImage(Window& control) { return control.userData; }

}  // namespace

LRESULT StaticProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(h);
  if (!w) return 0;
  LRESULT result;
  if (DrawnByFrontEnd(*w, message, result)) return result;
  switch (message) {
    case STM_SETICON:
      return OnSetImage(*w, LONG_PTR(wParam));
    case STM_SETIMAGE:
      return OnSetImage(*w, lParam);
    case STM_GETICON:
      return OnGetImage(*w);
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace ui
