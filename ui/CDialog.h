#pragma once
// CDialog: a dialog built from a template of the resources (the resource library's when
// it has one), run modally (DoModal: nested loop until EndDialog) or modeless (Create).
#include <utility>
#include <vector>

#include "ui/CWnd.h"

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);

  // Runs the dialog until EndDialog; IDOK, IDCANCEL or the value given to EndDialog, -1
  // when the template cannot be built.
  virtual INT_PTR DoModal();
  // A modeless dialog: shown at once, ends with DestroyWindow.
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  void EndDialog(int result);
  UINT TemplateId() const { return templateId_; }

  // Attaches `wrapper` to control `id` when the dialog's window is built, before
  // OnInitDialog (MFC's DDX_Control).
  void AttachControl(int id, CWnd& wrapper) { controls_.push_back({id, &wrapper}); }

 protected:
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void AttachControls();

  UINT templateId_;
  CWnd* parentWindow_;

 private:
  std::vector<std::pair<int, CWnd*>> controls_;
};
