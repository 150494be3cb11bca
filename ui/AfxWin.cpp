/*
 * Keeps the message-box title and ties the wait cursor to an object's lifetime, with BeginWait and
 * EndWait in pairs.
 */
#include "ui/AfxWin.h"

#include "resources/Resources.h"
#include "ui/Loop.h"

namespace {
// A function-local static is built on first use, so code running before main can set the title.
std::wstring& AppTitle() {
  static std::wstring title = L"Ombrel";
  return title;
}
}  // namespace

CWaitCursor::CWaitCursor() { ui::Loop::Get().BeginWait(); }
CWaitCursor::~CWaitCursor() { ui::Loop::Get().EndWait(); }

void AfxSetAppTitle(const std::wstring& title) { AppTitle() = title; }
const std::wstring& AfxGetAppTitle() { return AppTitle(); }

int AfxMessageBox(const std::wstring& text, UINT type, UINT) {
  return ::MessageBox(nullptr, text.c_str(), AppTitle().c_str(), type);
}

int AfxMessageBox(UINT stringId, UINT type, UINT helpId) {
  return AfxMessageBox(resources::String(int(stringId)), type, helpId);
}
