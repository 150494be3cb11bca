// Modal message boxes: a window of their own on top of the stack, answered by one of its
// buttons (the front-end's "answer" event).
#include <algorithm>

#include "ui/Dialogs.h"
#include "ui/WindowCreate.h"

namespace ui {

// Only the type bits choose the buttons, so MB_YESNO with an icon flag still gives Yes and No.
// MB_OK and unlisted types get a single OK.
std::vector<int> MessageBoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    default:
      return {IDOK};
  }
}

namespace {

LRESULT MessageBoxProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(h);
  if (!w) return 0;
  if (message == WM_COMMAND) {
    auto* data = w->Data<MessageBoxData>();
    int id = LOWORD(wParam);
    // The type is attached only after the window is created, so until then the box counts as
    // MB_OK.
    std::vector<int> buttons = MessageBoxButtons(data ? data->type : MB_OK);
    if (id == IDCANCEL && buttons.size() == 1) id = IDOK;  // Escape closes a box with only OK
    // Ids that are not on a button are ignored: cancelling a Yes/No box leaves it open.
    if (std::find(buttons.begin(), buttons.end(), id) != buttons.end()) EndDialog(h, id);
    return 0;
  }
  if (message == WM_PAINT) {
    // Nothing is drawn, but the flags must be cleared or the loop would find this window pending
    // in every round.
    w->paintPending = w->erasePending = false;
    return 0;
  }
  return DefWindowProc(h, message, wParam, lParam);
}

}  // namespace
}  // namespace ui

int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  ui::NewWindow spec;
  spec.kind = ui::WindowKind::MessageBox;
  spec.className = L"MessageBox";
  spec.text = text ? text : L"";
  spec.style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
  spec.rect = CRect(10, 100, ui::kScreenWidth - 10, 220);
  spec.parent = ui::ModalOwner(owner);
  spec.procedure = ui::MessageBoxProc;
  ui::Window* w = ui::CreateNode(std::move(spec));
  if (!w) return 0;
  w->data = ui::MessageBoxData{caption ? caption : L"", type};
  w->dialog = ui::DialogData{};
  w->dialog->okButton = false;
  INT_PTR result = ui::RunModal(w->Handle());
  // A one-button box that ended with IDCANCEL reports IDOK, matching the button it showed.
  return result == IDCANCEL && ui::MessageBoxButtons(type).size() == 1 ? IDOK : int(result);
}
