// A sheet is a full-screen dialog with a tab control; each tab shows a page dialog,
// created the first time its tab is chosen and kept until the sheet closes.
#include "today/OptionsSheets.h"

#include <algorithm>
#include <vector>

#include "resources/ResourceIds.h"
#include "today/InputPanel.h"
#include "today/LauncherConfig.h"
#include "today/SettingsPages.h"
#include "today/UiTextTable.h"
#include "ui/CommonControls.h"

namespace today {

namespace {

// `templateId` also identifies the sheet at run time: it is kept in the dialog's DWL_USER and
// SpecOf looks it up. The caption and the tabs refer to their texts by index in UiTextTable.
struct SheetSpec {
  int templateId;
  int captionIndex;
  int tabControl;
  RECT pageRect;  // where the pages lie in the sheet, pixels
  std::vector<SheetTab> tabs;
};

// The last tab has template 0, meaning no page. Its SheetPage::About is only a filler, so code
// that goes through the tabs must test `templateId` before using `page`.
const SheetSpec& OptionsSpec() {
  static const SheetSpec spec = {IDD_TODAY_OPTIONS_SHEET,
                                 11,
                                 1053,
                                 {2, 54, 238, 290},
                                 {{3, IDD_TODAY_PAGE_ABOUT, SheetPage::About},
                                  {20, IDD_TODAY_PAGE_LANGUAGE, SheetPage::Language},
                                  {19, IDD_TODAY_PAGE_MAIN, SheetPage::Groups},
                                  {67, IDD_TODAY_PAGE_SYSTEM, SheetPage::System},
                                  {63, IDD_TODAY_PAGE_TAB, SheetPage::Tab},
                                  {61, IDD_TODAY_PAGE_SETTINGS_ICON, SheetPage::SettingsIcon},
                                  {79, 0, SheetPage::About}}};
  return spec;
}

const SheetSpec& SettingsSpec() {
  static const SheetSpec spec = {IDD_TODAY_SETTINGS_SHEET,
                                 65,
                                 1094,
                                 {2, 74, 238, 254},
                                 {{50, IDD_TODAY_PAGE_ICON, SheetPage::Icon},
                                  {0, IDD_TODAY_PAGE_MARGINS, SheetPage::Margins},
                                  {1, IDD_TODAY_PAGE_SKIN, SheetPage::Skin},
                                  {2, IDD_TODAY_PAGE_SKIN2, SheetPage::Skin2},
                                  {16, IDD_TODAY_PAGE_IMPORT, SheetPage::Import}}};
  return spec;
}

// Anything but the settings template selects the options sheet, including the 0 that stands there
// until WM_INITDIALOG has stored the id.
const SheetSpec& SpecOf(HWND sheet) {
  return GetWindowLong(sheet, DWL_USER) == IDD_TODAY_SETTINGS_SHEET ? SettingsSpec() : OptionsSpec();
}

// Hides the pages that exist, then shows the chosen one, creating it if needed. An index outside
// the tabs, such as -1 for no selection, changes nothing.
void ShowPage(HWND sheet, int tab) {
  const SheetSpec& spec = SpecOf(sheet);
  if (tab < 0 || tab >= int(spec.tabs.size())) return;
  const SheetTab& chosen = spec.tabs[size_t(tab)];
  for (const SheetTab& other : spec.tabs)
    if (HWND page = SheetPageWindows()[size_t(other.page)]; other.templateId && page && IsWindow(page))
      ShowWindow(page, SW_HIDE);
  if (!chosen.templateId) return;  // a tab without a page
  HWND page = SheetPageWindows()[size_t(chosen.page)];
  // An existing page is used again as it is, which is how edits survive a change of tab.
  if (!page || !IsWindow(page)) {
    page = CreateSheetPage(sheet, chosen.page);
    if (!page) return;
    // Placed as the handheld places them, kept inside the sheet on a smaller client.
    RECT client;
    GetClientRect(sheet, &client);
    const RECT& r = spec.pageRect;
    // The height is cut at the client's bottom edge: a page from 54 to 290 is 236 high, but in a
    // client 268 high it gets 268 - 54 = 214.
    MoveWindow(page, r.left, r.top, r.right - r.left, std::min(r.bottom, client.bottom) - r.top, TRUE);
  }
  ShowWindow(page, SW_SHOW);
  BringWindowToTop(page);
}

// The order matters: the values come from the page windows, so they are collected before those are
// destroyed. Both IDOK and IDCANCEL end here, so Cancel keeps the edits too.
void Close(HWND sheet) {
  CollectPageValues();
  DestroySheetPages();
  EndDialog(sheet, IDOK);
}

void SetUp(HWND sheet) {
  const SheetSpec& spec = SpecOf(sheet);
  SetWindowText(sheet, UiTextTable::Text(spec.captionIndex).c_str());
  if (spec.templateId == IDD_TODAY_SETTINGS_SHEET) {
    std::wstring header =
        UiTextTable::Text(63) + L": " + TheLauncherConfig().Groups[size_t(SettingsGroup())].Name;
    SetDlgItemText(sheet, IDC_TODAY_SETTINGS_HEADER, header.c_str());
  }
  HWND tabs = GetDlgItem(sheet, spec.tabControl);
  TabCtrl_SetItemSize(tabs, 60, 20);
  TabCtrl_SetPadding(tabs, 10, 3);
  for (const SheetTab& tab : spec.tabs) {
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(UiTextTable::Text(tab.textIndex).c_str());
    TabCtrl_InsertItem(tabs, TabCtrl_GetItemCount(tabs), &item);
  }
  TabCtrl_SetCurSel(tabs, 0);
  ShowPage(sheet, 0);
}

INT_PTR CALLBACK_Sheet(HWND sheet, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // Must come before SetUp, which finds its sheet description through this value.
      SetWindowLong(sheet, DWL_USER, lParam);
      // Both sheets share one table of page windows, so it is emptied before this sheet fills it.
      DestroySheetPages();
      SetUp(sheet);
      return TRUE;
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      if (nm->code == TCN_SELCHANGE && int(nm->idFrom) == SpecOf(sheet).tabControl)
        ShowPage(sheet, TabCtrl_GetCurSel(nm->hwndFrom));
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
          Close(sheet);
          return TRUE;
        case kImportCommand:
          if (GetWindowLong(sheet, DWL_USER) != IDD_TODAY_SETTINGS_SHEET) return FALSE;
          // SendMessage returns only after the owner has handled the request. The pages are still
          // open at that point, and their values reach the configuration afterwards, in Close.
          SendMessage(GetWindow(sheet, GW_OWNER), WM_COMMAND, MAKEWPARAM(kImportCommand, BN_CLICKED), 0);
          Close(sheet);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

void RunOptionsSheet(HWND owner) {
  // The template id is passed twice: once to build the dialog, and once as the parameter that
  // WM_INITDIALOG stores to tell the sheets apart.
  today::RunTypingDialog(IDD_TODAY_OPTIONS_SHEET, owner, CALLBACK_Sheet, IDD_TODAY_OPTIONS_SHEET);
}

void RunSettingsSheet(HWND owner) {
  today::RunTypingDialog(IDD_TODAY_SETTINGS_SHEET, owner, CALLBACK_Sheet, IDD_TODAY_SETTINGS_SHEET);
}

}  // namespace today
