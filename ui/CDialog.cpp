/*
 * Builds dialogs from templates and turns their messages into virtual calls. DoModal and Create
 * fill a spec whose procedure leads to WindowProc; there WM_INITDIALOG attaches the registered
 * controls and then calls OnInitDialog, while button clicks reach OnOK or OnCancel through
 * OnCommand.
 */
#include "ui/CDialog.h"

#include "resources/Resources.h"
#include "ui/Dialogs.h"
#include "ui/Window.h"

CDialog::CDialog(UINT templateId, CWnd* parent) : templateId_(templateId), parentWindow_(parent) {}

INT_PTR CDialog::DoModal() {
  const resources::DialogTemplate* t = resources::Dialog(int(templateId_));
  // An object that already has a window is refused, so one dialog object cannot run twice at once.
  if (!t || m_hWnd) return -1;
  ui::DialogSpec spec;
  spec.dialogTemplate = t;
  spec.parent = ui::ModalOwner(parentWindow_ ? parentWindow_->m_hWnd : nullptr);
  spec.modal = true;
  spec.procedure = ObjectProcedure();
  ui::Window* w = ui::CreateDialogWindow(spec);
  if (!w) return -1;
  if (w->dialog->ended) {  // ended during OnInitDialog
    // Copied before DestroyWindow, after which `w` must not be used.
    INT_PTR result = w->dialog->result;
    ::DestroyWindow(w->Handle());
    return result;
  }
  return ui::RunModal(w->Handle());
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  templateId_ = templateId;
  parentWindow_ = parent;
  const resources::DialogTemplate* t = resources::Dialog(int(templateId));
  if (!t || m_hWnd) return FALSE;
  ui::DialogSpec spec;
  spec.dialogTemplate = t;
  spec.parent = parent ? parent->m_hWnd : nullptr;
  spec.child = t->child && parent;
  spec.procedure = ObjectProcedure();
  return ui::CreateDialogWindow(spec) ? TRUE : FALSE;
}

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

void CDialog::AttachControls() {
  // Wrappers that already have a window are passed over, so a repeated call does not attach them
  // again.
  for (auto& [id, wrapper] : controls_)
    if (!wrapper->m_hWnd) wrapper->SubclassWindow(::GetDlgItem(m_hWnd, id));
}

BOOL CDialog::OnInitDialog() { return TRUE; }
void CDialog::OnOK() { EndDialog(IDOK); }
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The base handler goes first, so a command it handles for IDOK or IDCANCEL never reaches OnOK
  // or OnCancel.
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  if (HIWORD(wParam) != BN_CLICKED) return FALSE;
  if (LOWORD(wParam) == IDOK) {
    OnOK();
    return TRUE;
  }
  if (LOWORD(wParam) == IDCANCEL) {
    OnCancel();
    return TRUE;
  }
  return FALSE;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    AttachControls();
    return OnInitDialog();
  }
  // Closing counts as Cancel and the base never sees the message, so an OnCancel override that
  // does nothing keeps the dialog open.
  if (message == WM_CLOSE) {
    OnCancel();
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
