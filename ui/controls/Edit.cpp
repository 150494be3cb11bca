// The edit control: its text is the window's text; the limit, the password character and
// the read-only style and the cue banner are its own.
//
// Not implemented: EM_REPLACESEL, EM_UNDO and EM_CANUNDO, EM_GETMODIFY and EM_SETMODIFY,
// EM_SETMARGINS; the clipboard (WM_CUT, WM_COPY, WM_PASTE); the line messages of multi-line
// edits (EM_GETLINECOUNT, EM_LINEINDEX, EM_GETLINE, EM_LINESCROLL); ES_UPPERCASE and
// ES_LOWERCASE; EN_UPDATE, EN_MAXTEXT and the scroll notifications; caret keys (of the keys
// only Backspace edits the text).
#include "ui/CommonControls.h"
#include "ui/controls/ControlProcedures.h"

namespace ui {
namespace {

LRESULT OnFocusChange(Window& edit, WORD code) {
  NotifyCommand(edit, code);
  return 0;
}

LRESULT OnLimitText(EditData* data, int limit) {
  if (data) data->limit = limit;
  return 0;
}

LRESULT OnGetLimitText(const EditData* data) { return data && data->limit ? data->limit : 30000; }

LRESULT OnSetPasswordChar(Window& edit, EditData* data, wchar_t passwordChar) {
  if (data) data->passwordChar = passwordChar;
  if (passwordChar)
    edit.style |= ES_PASSWORD;
  else
    edit.style &= ~ES_PASSWORD;
  return 0;
}

LRESULT OnGetPasswordChar(const EditData* data) { return data ? data->passwordChar : 0; }

LRESULT OnSetReadOnly(Window& edit, bool readOnly) {
  if (readOnly)
    edit.style |= ES_READONLY;
  else
    edit.style &= ~ES_READONLY;
  return TRUE;
}

}  // namespace

LRESULT EditProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(h);
  if (!w) return 0;
  LRESULT result;
  if (DrawnByFrontEnd(*w, message, result)) return result;
  auto* data = w->Data<EditData>();
  switch (message) {
    case WM_SETFOCUS:
      return OnFocusChange(*w, EN_SETFOCUS);
    case WM_KILLFOCUS:
      return OnFocusChange(*w, EN_KILLFOCUS);
    case EM_LIMITTEXT:
      return OnLimitText(data, int(wParam));
    case EM_GETLIMITTEXT:
      return OnGetLimitText(data);
    case EM_SETPASSWORDCHAR:
      return OnSetPasswordChar(*w, data, wchar_t(wParam));
    case EM_GETPASSWORDCHAR:
      return OnGetPasswordChar(data);
    case EM_SETREADONLY:
      return OnSetReadOnly(*w, wParam != 0);
    case EM_SETCUEBANNER:
      if (data) data->cueBanner = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
      return TRUE;
    case EM_SETSEL:
    case EM_GETSEL:  // the front-end keeps the caret; there is no selection to report
      return 0;
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace ui
