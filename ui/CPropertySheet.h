#pragma once
// Property sheets and pages. The sheet shows one page at a time under a row of tabs and
// keeps the handheld's rules:
//  - a page's window is built the first time the page is shown (OnInitDialog), and
//    OnSetActive runs each time it is shown; a page that refuses (FALSE) is not shown and
//    the page that was showing stays;
//  - leaving a page runs its OnKillActive; FALSE keeps the page;
//  - OK runs OnKillActive of the visible page, then OnOK of every page that has been
//    shown (since it was added), in page order, then ends the sheet with IDOK;
//  - Cancel runs OnCancel of every page that has been shown and ends with IDCANCEL; it
//    never runs OnKillActive or OnOK.
// Pages may be added and removed while the sheet runs.
#include <string>
#include <vector>

#include "ui/CDialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
 public:
  explicit CPropertyPage(UINT templateId, UINT captionId = 0);

  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  void OnOK() override;
  void OnCancel() override;
  CPropertySheet* GetSheet() const { return sheet_; }
  // The tab text: the caption string when one was given, else the template's caption.
  std::wstring Caption() const;
  bool HasBeenShown() const { return shown_; }
  void SetModified(BOOL = TRUE) {}

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  friend class CPropertySheet;
  UINT captionId_;
  CPropertySheet* sheet_ = nullptr;
  bool shown_ = false;
};

class CPropertySheet : public CWnd {
 public:
  explicit CPropertySheet(const std::wstring& caption = L"", CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);

  void AddPage(CPropertyPage* page);
  void RemovePage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return int(pages_.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(CPropertyPage* page) const;
  CPropertyPage* GetActivePage() const { return GetPage(active_); }
  int GetActiveIndex() const { return active_; }
  // As the user changing tabs: the visible page's OnKillActive, then the new page's
  // OnSetActive; FALSE when either refused.
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
  void SetTitle(const std::wstring& caption);
  std::wstring GetTitle() const { return caption_; }

  virtual INT_PTR DoModal();
  void EndDialog(int result);
  // The rectangle of the page area, in the sheet's client coordinates.
  CRect PageRect() const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // OK and Cancel of the sheet, with the rules above.
  virtual void OnSheetOK();
  virtual void OnSheetCancel();

 private:
  bool ShowPage(int index);  // builds the window when needed and runs OnSetActive
  void UpdateTabs();
  void DestroyPageWindow(CPropertyPage* page);

  std::wstring caption_;
  CWnd* parentWindow_;
  UINT startPage_;
  std::vector<CPropertyPage*> pages_;
  int active_ = -1;
  bool running_ = false;
};
