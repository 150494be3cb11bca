#pragma once
// Dialog windows built from templates, and the modal run shared by DialogBoxParam,
// MessageBox and the MFC-style DoModal: the owner is disabled while the dialog runs, a
// nested loop runs until EndDialog, then the dialog is destroyed and the owner enabled.
#include "resources/DialogTemplate.h"
#include "ui/Window.h"

namespace ui {

struct DialogSpec {
  const resources::DialogTemplate* dialogTemplate = nullptr;  // nullptr: an empty dialog (sheets)
  WindowKind kind = WindowKind::Dialog;
  HWND parent = nullptr;  // parent of a child dialog, owner of a top-level one
  bool child = false;
  bool modal = false;
  CRect rect;                // used when there is no template, or for a child placed by its parent
  bool placeAtRect = false;  // place at rect instead of the template's size
  std::wstring caption;      // when there is no template
  WindowProcedure procedure;
  LPARAM initParam = 0;
};

// Creates the dialog and its controls, sends WM_INITDIALOG, shows a top-level dialog.
// nullptr when the template names an unknown control class or WM_CREATE refused.
Window* CreateDialogWindow(const DialogSpec& spec);
// Creates the controls of a template inside an existing window (used for pages).
bool CreateTemplateControls(Window& dialog, const resources::DialogTemplate& dialogTemplate);

// Runs the modal dialog until EndDialog; destroys it and returns its result.
INT_PTR RunModal(HWND dialog);
// The top-level window a new modal window should be owned by.
HWND ModalOwner(HWND requested);

// The buttons of a message box of `type` (MB_OK, MB_YESNO, ...), as command ids in the
// order they show.
std::vector<int> MessageBoxButtons(UINT type);

// The window procedure of a dialog run by a dialog procedure.
WindowProcedure DialogProcedureWindow(DLGPROC procedure);
// What a dialog does with messages its procedure leaves.
LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace ui
