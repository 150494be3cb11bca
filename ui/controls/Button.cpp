// Push buttons, check boxes, radio buttons and group boxes: one procedure, the kind set
// from the style when the window is made.
//
// Not implemented: BM_GETSTATE, BM_SETSTATE, BM_SETIMAGE and BM_GETIMAGE; owner-drawn
// buttons (BS_OWNERDRAW, WM_DRAWITEM); BN_DOUBLECLICKED and the BS_NOTIFY focus notifications
// (BN_SETFOCUS, BN_KILLFOCUS); the arrow keys moving between the radio buttons of a group.
#include <algorithm>

#include "ui/CommonControls.h"
#include "ui/ControlHelpers.h"
#include "ui/controls/ControlProcedures.h"

namespace ui {
namespace {

LRESULT OnGetCheck(ButtonData* data) { return data ? data->check : 0; }

// Push buttons and group boxes ignore the message; a value other than checked or indeterminate
// counts as unchecked.
LRESULT OnSetCheck(Window& button, ButtonData* data, int check) {
  if (data && (button.kind == WindowKind::CheckBox || button.kind == WindowKind::RadioButton))
    data->check = check == BST_CHECKED ? BST_CHECKED : check == BST_INDETERMINATE ? BST_INDETERMINATE : 0;
  return 0;
}

LRESULT OnClick(Window& button) {
  ClickButton(button);
  return 0;
}

LRESULT OnSetStyle(Window& button, DWORD style) {
  // Replaces the type bits alone; ClickButton reads them at the next click, while `kind` stays as
  // it was.
  button.style = (button.style & ~BS_TYPEMASK) | (style & BS_TYPEMASK);
  return 0;
}

}  // namespace

// Walks back to the nearest sibling with WS_GROUP, or the first child, then forward until the next
// WS_GROUP. With radios A (WS_GROUP), B, C, D (WS_GROUP), starting from C gives A, B, C. Other
// controls in between are skipped without ending the group.
std::vector<Window*> RadioGroup(Window& radio) {
  std::vector<Window*> group;
  if (!radio.parent) return {&radio};
  auto& siblings = radio.parent->children;
  auto self = std::find(siblings.begin(), siblings.end(), &radio);
  if (self == siblings.end()) return {&radio};
  auto first = self;
  while (first != siblings.begin() && !((*first)->style & WS_GROUP)) --first;
  for (auto it = first; it != siblings.end(); ++it) {
    if (it != first && ((*it)->style & WS_GROUP)) break;
    if ((*it)->kind == WindowKind::RadioButton) group.push_back(*it);
  }
  return group;
}

// Changes the state of the automatic types first and notifies the parent last, so its BN_CLICKED
// handler already reads the new check. Other types keep their state and just notify.
void ClickButton(Window& button) {
  HWND handle = button.Handle();
  auto* data = button.Data<ButtonData>();
  DWORD type = button.style & BS_TYPEMASK;
  // An indeterminate box becomes checked here, not unchecked.
  if (data && type == BS_AUTOCHECKBOX) data->check = data->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  // Cycles unchecked 0, checked 1, indeterminate 2, then 0 again.
  if (data && type == BS_AUTO3STATE) data->check = (data->check + 1) % 3;
  if (data && type == BS_AUTORADIOBUTTON) {
    for (Window* other : RadioGroup(button))
      if (auto* d = other->Data<ButtonData>()) d->check = other == &button ? BST_CHECKED : BST_UNCHECKED;
  }
  if (Window* w = Tree().Get(handle)) NotifyCommand(*w, BN_CLICKED);
}

LRESULT ButtonProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(h);
  if (!w) return 0;
  LRESULT result;
  // `result` has no value until this returns true, so it must not be read otherwise.
  if (DrawnByFrontEnd(*w, message, result)) return result;
  auto* data = w->Data<ButtonData>();
  switch (message) {
    case BM_GETCHECK:
      return OnGetCheck(data);
    case BM_SETCHECK:
      return OnSetCheck(*w, data, int(wParam));
    case BM_CLICK:
      return OnClick(*w);
    case BM_SETSTYLE:
      return OnSetStyle(*w, DWORD(wParam));
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace ui
