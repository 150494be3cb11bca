/*
 * Runs a modal sheet over a list of page pointers that it does not own. DoModal builds the sheet
 * window; its WM_INITDIALOG sets running_ and shows the first page that accepts, and later changes
 * of page go through ShowPage, which moves active_ only once the new page has agreed. Page
 * callbacks may add or remove pages in the middle of an operation, so page pointers are held
 * across them and indexes are looked up again afterwards. While the sheet runs, UpdateTabs copies
 * each change of the page set to the window's tab data.
 */
#include "ui/CPropertySheet.h"

#include <algorithm>

#include "resources/Resources.h"
#include "ui/Dialogs.h"
#include "ui/Window.h"

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), captionId_(captionId) {}

BOOL CPropertyPage::OnSetActive() { return TRUE; }
BOOL CPropertyPage::OnKillActive() { return TRUE; }
// Replaces CDialog's handler with an empty one, so a page does not end by itself; the sheet calls
// this as a hook while it closes.
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

std::wstring CPropertyPage::Caption() const {
  // Id 0 means no caption string was given. If there is no template either, the tab text is empty.
  if (captionId_) return resources::String(int(captionId_));
  const resources::DialogTemplate* t = resources::Dialog(int(templateId_));
  return t ? t->caption : std::wstring();
}

BOOL CPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The page's own bindings come first, so a page that binds IDOK keeps that click from the sheet.
  // BN_CLICKED is 0, so a WM_COMMAND whose wParam is just 1 (IDOK) counts as a click too.
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  // OK and Cancel inside a page belong to its sheet.
  if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && sheet_ &&
      sheet_->m_hWnd) {
    ::SendMessage(sheet_->m_hWnd, WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return FALSE;
}

CPropertySheet::CPropertySheet(const std::wstring& caption, CWnd* parent, UINT selectPage)
    : caption_(caption), parentWindow_(parent), startPage_(selectPage) {}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : caption_(resources::String(int(captionId))), parentWindow_(parent), startPage_(selectPage) {}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < int(pages_.size()) ? pages_[size_t(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  return it == pages_.end() ? -1 : int(it - pages_.begin());
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  // Pages are compared by pointer; adding one twice changes nothing and leaves its shown_ flag
  // alone.
  if (!page || GetPageIndex(page) >= 0) return;
  pages_.push_back(page);
  page->sheet_ = this;
  page->shown_ = false;
  if (running_) UpdateTabs();
}

// An unknown page gives index -1, for which GetPage returns null, so the call does nothing.
void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page) return;
  bool wasActive = index == active_;
  // The page leaves the list before its window is destroyed, so code run by the destruction no
  // longer finds it there. Removing index 1 while index 3 is active lowers active_ to 2, which is
  // still the same page.
  pages_.erase(pages_.begin() + index);
  if (active_ > index) --active_;
  if (wasActive) active_ = -1;
  DestroyPageWindow(page);
  page->shown_ = false;
  page->sheet_ = nullptr;
  if (running_ && wasActive && !pages_.empty()) {
    // The neighbour takes the removed page's place; a refusing one passes the turn on.
    int n = int(pages_.size());
    // Removing index 1 of four leaves three pages, tried in the order 1, 2, 0. Removing the last
    // of three starts at 1, the new last page. If all refuse, active_ stays -1.
    int first = std::min(index, n - 1);
    for (int k = 0; k < n && active_ < 0; ++k) ShowPage((first + k) % n);
  }
  if (running_) UpdateTabs();
}

void CPropertySheet::SetTitle(const std::wstring& caption) {
  caption_ = caption;
  if (m_hWnd) SetWindowText(caption);
}

CRect CPropertySheet::PageRect() const {
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  // The tab height comes off the bottom, as the page area starts at 0; max keeps the height from
  // going negative in a very small sheet.
  return CRect(0, 0, client.Width(), std::max(0, client.Height() - ui::kSheetTabHeight));
}

void CPropertySheet::DestroyPageWindow(CPropertyPage* page) {
  if (page->m_hWnd) ::DestroyWindow(page->m_hWnd);
}

void CPropertySheet::UpdateTabs() {
  ui::Window* w = ui::Tree().Get(m_hWnd);
  if (!w) return;
  ui::SheetData data;
  for (CPropertyPage* page : pages_) data.pages.push_back(page->Caption());
  data.active = active_;
  w->data = std::move(data);
}

bool CPropertySheet::ShowPage(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page) return false;
  if (!page->m_hWnd) {
    ui::DialogSpec spec;
    spec.dialogTemplate = resources::Dialog(int(page->TemplateId()));
    spec.kind = ui::WindowKind::PropertyPage;
    spec.parent = m_hWnd;
    spec.child = true;
    spec.placeAtRect = true;
    spec.rect = PageRect();
    spec.caption = page->Caption();
    spec.procedure = page->ObjectProcedure();
    if (!ui::CreateDialogWindow(spec)) return false;
    if (!page->m_hWnd) return false;
    ::ShowWindow(page->m_hWnd, SW_HIDE);  // shown once it accepts
  }
  // Building the window may run page code that removes the page again, so membership is checked
  // before OnSetActive is called.
  if (GetPageIndex(page) < 0 || !page->OnSetActive()) return false;
  index = GetPageIndex(page);  // OnSetActive may have changed the page set
  if (index < 0) return false;
  // The old page is hidden only after the new one has accepted, so a refusal leaves it on screen.
  // active_ is read here, after the callback, because removals shift it.
  if (CPropertyPage* previous = GetPage(active_); previous && previous != page && previous->m_hWnd)
    ::ShowWindow(previous->m_hWnd, SW_HIDE);
  ::ShowWindow(page->m_hWnd, SW_SHOW);
  active_ = index;
  page->shown_ = true;
  UpdateTabs();
  return true;
}

BOOL CPropertySheet::SetActivePage(int index) {
  if (!running_) {
    // Before the sheet runs, this only records where to start. A value past the end is accepted
    // here and clamped at WM_INITDIALOG.
    if (index >= 0) startPage_ = UINT(index);
    return index >= 0;
  }
  CPropertyPage* target = GetPage(index);
  if (!target) return FALSE;
  if (index == active_) return TRUE;
  if (CPropertyPage* current = GetPage(active_); current && !current->OnKillActive()) return FALSE;
  // OnKillActive may have changed the page set, so the target's index is looked up again; a target
  // that is gone gives -1 and ShowPage fails.
  if (!ShowPage(GetPageIndex(target))) {
    UpdateTabs();  // the page that was showing stays
    return FALSE;
  }
  return TRUE;
}

INT_PTR CPropertySheet::DoModal() {
  if (m_hWnd) return -1;
  ui::DialogSpec spec;
  spec.kind = ui::WindowKind::PropertySheet;
  spec.parent = ui::ModalOwner(parentWindow_ ? parentWindow_->m_hWnd : nullptr);
  spec.modal = true;
  spec.caption = caption_;
  spec.rect = ui::WorkArea();
  spec.placeAtRect = true;
  spec.procedure = ObjectProcedure();
  ui::Window* w = ui::CreateDialogWindow(spec);
  if (!w) return -1;
  HWND handle = w->Handle();
  // The dialog may already have ended while it was being created; its stored result is then used
  // and no modal loop starts.
  INT_PTR result = w->dialog->ended ? w->dialog->result : ui::RunModal(handle);
  if (::IsWindow(handle)) ::DestroyWindow(handle);
  running_ = false;
  // Back to the idle state, so the same sheet can be run again: the start loop needs active_ below
  // 0.
  active_ = -1;
  for (CPropertyPage* page : pages_) page->shown_ = false;
  return result;
}

void CPropertySheet::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

void CPropertySheet::OnSheetOK() {
  if (CPropertyPage* current = GetPage(active_); current && !current->OnKillActive()) return;
  // OnOK may add or remove pages, which would upset a loop over pages_. The loop runs over a copy,
  // and each page is looked up by pointer before it is called.
  std::vector<CPropertyPage*> shown;
  for (CPropertyPage* page : pages_)
    if (page->shown_) shown.push_back(page);
  for (CPropertyPage* page : shown)
    if (GetPageIndex(page) >= 0) page->OnOK();
  EndDialog(IDOK);
}

void CPropertySheet::OnSheetCancel() {
  std::vector<CPropertyPage*> shown;
  for (CPropertyPage* page : pages_)
    if (page->shown_) shown.push_back(page);
  for (CPropertyPage* page : shown)
    if (GetPageIndex(page) >= 0) page->OnCancel();
  EndDialog(IDCANCEL);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  if (HIWORD(wParam) != BN_CLICKED) return FALSE;
  if (LOWORD(wParam) == IDOK) {
    OnSheetOK();
    return TRUE;
  }
  if (LOWORD(wParam) == IDCANCEL) {
    OnSheetCancel();
    return TRUE;
  }
  return FALSE;
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // Set before the first page is shown, so that AddPage or SetActivePage called from its
      // OnSetActive acts on the live sheet.
      running_ = true;
      UpdateTabs();
      int n = int(pages_.size());
      // With startPage_ 2 and four pages the order is 2, 3, 0, 1; startPage_ 9 starts at 3. With
      // no pages the loop does not run.
      int first = std::min<int>(int(startPage_), n - 1);
      for (int k = 0; k < n && active_ < 0; ++k) ShowPage((first + k) % n);
      return TRUE;
    }
    case UIM_SHEET_SELECT:
      return SetActivePage(int(wParam));
    case WM_CLOSE:
      // Only ends the dialog; DoModal destroys the window after its loop returns.
      OnSheetCancel();
      return 0;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}
