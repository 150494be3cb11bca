#pragma once
// The MFC-style layer in one include: windows, dialogs, sheets, controls, device
// contexts, the wait cursor and message boxes.
#include <string>

#include "ui/AfxControls.h"
#include "ui/AfxPaint.h"
#include "ui/CDialog.h"
#include "ui/CPropertySheet.h"
#include "ui/CWnd.h"

// Shows the wait cursor from construction to destruction. While it is shown the loop
// publishes a busy snapshot and front-ends take no input; a modal window opened meanwhile
// (a message box) lifts it until it closes.
class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  void Restore() {}  // the cursor comes back by itself after a modal window

 private:
  bool on_ = true;
};

// The caption of the program's message boxes (the application's title).
void AfxSetAppTitle(const std::wstring& title);
const std::wstring& AfxGetAppTitle();

// A modal message box owned by the window on top; returns IDOK, IDYES or IDNO.
int AfxMessageBox(const std::wstring& text, UINT type = MB_OK, UINT helpId = 0);
// The text of string resource `stringId` (the resource library's when loaded).
int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpId = 0);
