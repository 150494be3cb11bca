/*
 * Builds dialogs on the window tree and runs the modal ones, with the Win32 dialog calls as thin
 * layers on top. A dialog is created with its controls, gets WM_INITDIALOG and is then shown; a
 * modal one next waits in RunModal until EndDialog marks it as ended. That mark, the result and
 * the disabled owner are kept in the window's own dialog data. A procedure may destroy its window
 * while handling a message, so the code keeps the handle and looks the window up again after
 * sending one.
 */
#include "ui/Dialogs.h"

#include <algorithm>

#include "resources/Resources.h"
#include "ui/Loop.h"
#include "ui/WindowCreate.h"

namespace ui {

namespace {

const wchar_t* ClassOf(resources::ControlType type) {
  switch (type) {
    case resources::ControlType::Static:
      return WC_STATIC;
    case resources::ControlType::Button:
      return WC_BUTTON;
    case resources::ControlType::Edit:
      return WC_EDIT;
    case resources::ControlType::ComboBox:
      return WC_COMBOBOX;
    case resources::ControlType::ListView:
      return WC_LISTVIEW;
    case resources::ControlType::Tab:
      return WC_TABCONTROL;
    case resources::ControlType::Slider:
      return TRACKBAR_CLASS;
    case resources::ControlType::UpDown:
      return UPDOWN_CLASS;
    default:
      return nullptr;
  }
}

// Looks through the direct children in their order and passes over hidden and disabled ones. Null
// when none can take the focus.
HWND FirstTabStop(Window& dialog) {
  for (Window* child : dialog.children)
    if ((child->style & WS_TABSTOP) && child->Visible() && child->Enabled()) return child->Handle();
  return nullptr;
}

// Without a template, or with a full-screen one, the dialog fills the work area. A popup keeps its
// own size, and any other is cut to fit: 300 wide in a work area of 240 becomes 240.
CRect TopLevelRect(const resources::DialogTemplate* t) {
  CRect work = WorkArea();
  if (!t || t->fullScreen) return work;
  CRect size = DialogUnitsToPixels(0, 0, t->cx, t->cy);
  if (t->popup) return CRect(0, 0, size.Width(), size.Height());
  return CRect(work.left, work.top, work.left + std::min(size.Width(), work.Width()),
               work.top + std::min(size.Height(), work.Height()));
}

}  // namespace

// False when a control cannot be made or when the dialog was destroyed meanwhile. Controls already
// made are left for the caller to remove with the dialog.
bool CreateTemplateControls(Window& dialog, const resources::DialogTemplate& t) {
  HWND handle = dialog.Handle();
  for (const resources::ControlTemplate& c : t.controls) {
    NewWindow spec;
    std::wstring className = c.type == resources::ControlType::Custom ? c.className : ClassOf(c.type);
    DWORD style = WS_CHILD | WS_VISIBLE | c.style;
    if (!ResolveClass(className, style, spec)) return false;
    spec.text = c.text;
    spec.style = style;
    spec.rect = DialogUnitsToPixels(c.x, c.y, c.cx, c.cy);
    // A combo box's height in a template includes its opened list, so the closed box gets a fixed
    // 12 dialog units instead.
    if (c.type == resources::ControlType::ComboBox)
      spec.rect.bottom = spec.rect.top + DialogUnitsToPixels(0, 0, 0, 12).Height();
    spec.parent = handle;
    spec.id = c.id;
    Window* control = CreateNode(std::move(spec));
    if (!control) return false;
    if (c.type == resources::ControlType::Static && c.image) control->userData = c.image;
    for (const std::wstring& item : c.items)
      SendMessage(control->Handle(), CB_ADDSTRING, 0, LPARAM(item.c_str()));
    // Adding items sends messages, and handling them may have destroyed the dialog.
    if (!Tree().Get(handle)) return false;
  }
  return true;
}

Window* CreateDialogWindow(const DialogSpec& spec) {
  const resources::DialogTemplate* t = spec.dialogTemplate;
  NewWindow node;
  node.kind = spec.kind;
  node.className = L"#32770";
  node.text = t ? t->caption : spec.caption;
  node.style = (spec.child ? WS_CHILD : WS_POPUP | (t && t->popup ? 0 : WS_CAPTION));
  // An explicit rectangle wins, then a child takes its template's size, and the rest are placed by
  // TopLevelRect.
  node.rect = spec.placeAtRect
                  ? spec.rect
                  : (spec.child && t ? DialogUnitsToPixels(0, 0, t->cx, t->cy) : TopLevelRect(t));
  node.parent = spec.parent;
  node.procedure = spec.procedure;
  Window* w = CreateNode(std::move(node));
  if (!w) return nullptr;
  HWND handle = w->Handle();
  // Set before any control or message exists, so that EndDialog already works during
  // WM_INITDIALOG.
  w->dialog = DialogData{};
  w->dialog->modal = spec.modal;
  w->dialog->fullScreen = t && t->fullScreen;
  w->dialog->okButton = !t || t->okButton;
  if (t && t->popup) w->dialog->okButton = false;
  if (t && !CreateTemplateControls(*w, *t)) {
    if (Window* again = Tree().Get(handle)) DestroyNode(*again);
    return nullptr;
  }
  if (!(w = Tree().Get(handle))) return nullptr;
  HWND first = FirstTabStop(*w);
  // The procedure is told which control would get the focus. A nonzero answer accepts that; zero
  // means it has seen to the focus itself.
  LRESULT focus = Dispatch(*w, WM_INITDIALOG, WPARAM(first), spec.initParam);
  if (!(w = Tree().Get(handle))) return nullptr;
  // Shown only after WM_INITDIALOG, with its controls filled in. A popup template stays hidden
  // until its creator shows it.
  if (!spec.child && !(t && t->popup)) {
    w->style |= WS_VISIBLE;
    w->paintPending = w->erasePending = true;
  } else if (spec.child) {
    w->style |= WS_VISIBLE;
  }
  if (focus && first && Tree().Get(first) && !spec.child) SetFocus(first);
  return Tree().Get(handle);
}

// Goes up to the top-level window, since that is what a modal dialog disables. With no valid
// request the present top window is used, and null if there is none.
HWND ModalOwner(HWND requested) {
  if (Window* w = Tree().Get(requested)) return w->TopLevel()->Handle();
  Window* top = Tree().TopWindow();
  return top ? top->Handle() : nullptr;
}

INT_PTR RunModal(HWND dialog) {
  Window* w = Tree().Get(dialog);
  if (!w || !w->dialog) return -1;
  w->dialog->modal = true;
  HWND owner = w->owner;
  HWND focusBefore = Tree().focus;
  // Only an owner that was enabled is disabled and remembered. One that an outer dialog had
  // already disabled therefore stays so when this one closes.
  if (Window* o = Tree().Get(owner); o && o->Enabled()) {
    o->style |= WS_DISABLED;
    w->dialog->disabledOwner = owner;
  }
  // The wait cursor makes way for a modal window (a message box shown in a long sequence
  // must be answerable) and comes back when it closes.
  Loop& loop = Loop::Get();
  int busy = loop.SuspendWait();
  loop.RunModal([dialog] {
    Window* d = Tree().Get(dialog);
    return !d || d->dialog->ended;
  });
  // Stands when the dialog was destroyed without EndDialog or the loop stopped early.
  INT_PTR result = IDCANCEL;
  if (Window* d = Tree().Get(dialog)) {
    result = d->dialog->ended ? d->dialog->result : IDCANCEL;
    HWND disabled = d->dialog->disabledOwner;
    d->dialog->disabledOwner = nullptr;
    if (Window* o = Tree().Get(disabled)) o->style &= ~WS_DISABLED;  // before the dialog goes, as Win32 does
    DestroyNode(*d);
  }
  // The window that had the focus may have gone while the dialog was up.
  if (Tree().Get(focusBefore)) SetFocus(focusBefore);
  loop.ResumeWait(busy);
  loop.Publish();  // the dialog is gone from the picture even when no loop runs after it
  return result;
}

LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(dialog);
  if (!w) return 0;
  switch (message) {
    case WM_CLOSE:
      // Closing counts as pressing Cancel, so a procedure needs to handle only that command.
      return Dispatch(*w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    case DM_GETDEFID:
      return MAKELPARAM(IDOK, 0x534B);
    default:
      return DefWindowProc(dialog, message, wParam, lParam);
  }
}

// Wraps a dialog procedure as a window procedure. The stored message result is cleared before each
// call, so an answer left by an earlier message cannot leak into this one.
WindowProcedure DialogProcedureWindow(DLGPROC procedure) {
  return [procedure](HWND h, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    Window* w = Tree().Get(h);
    if (w && w->dialog) w->dialog->messageResult = 0;
    INT_PTR handled = procedure ? procedure(h, message, wParam, lParam) : FALSE;
    // Here the return value is itself the answer about the focus, so it bypasses the message
    // result.
    if (message == WM_INITDIALOG) return handled;
    if (handled) {
      Window* again = Tree().Get(h);
      return again && again->dialog ? again->dialog->messageResult : 0;
    }
    return DefaultDialogHandling(h, message, wParam, lParam);
  };
}

}  // namespace ui

INT_PTR DialogBoxParam(HINSTANCE, int templateId, HWND owner, DLGPROC proc, LPARAM param) {
  const resources::DialogTemplate* t = resources::Dialog(templateId);
  if (!t) return -1;
  ui::DialogSpec spec;
  spec.dialogTemplate = t;
  spec.parent = ui::ModalOwner(owner);
  spec.modal = true;
  spec.procedure = ui::DialogProcedureWindow(proc);
  spec.initParam = param;
  ui::Window* w = ui::CreateDialogWindow(spec);
  if (!w) return -1;
  // The result is taken before the window is destroyed, and the owner has not been disabled yet.
  if (w->dialog->ended) {  // ended during WM_INITDIALOG
    INT_PTR result = w->dialog->result;
    ui::DestroyNode(*w);
    return result;
  }
  return ui::RunModal(w->Handle());
}

HWND CreateDialogParam(HINSTANCE, int templateId, HWND parent, DLGPROC proc, LPARAM param) {
  const resources::DialogTemplate* t = resources::Dialog(templateId);
  if (!t) return nullptr;
  ui::DialogSpec spec;
  spec.dialogTemplate = t;
  spec.parent = parent;
  // A child template without a parent is created as a top-level dialog.
  spec.child = t->child && parent;
  spec.procedure = ui::DialogProcedureWindow(proc);
  spec.initParam = param;
  ui::Window* w = ui::CreateDialogWindow(spec);
  return w ? w->Handle() : nullptr;
}

// Only marks a modal dialog, which lives until RunModal sees the mark, so the rest of the calling
// handler can still use its controls.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  ui::Window* w = ui::Tree().Get(dialog);
  if (!w || !w->dialog) return FALSE;
  w->dialog->ended = true;
  w->dialog->result = result;
  if (!w->dialog->modal) ShowWindow(dialog, SW_HIDE);  // a modeless dialog is hidden; its owner destroys it
  return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return ui::DefaultDialogHandling(dialog, message, wParam, lParam);
}
