// FileBrowserDialog (template 104) and FolderBrowserDialog (template 143): the current
// folder as a list sorted by a tapped column, a drop-down of the path's folders, ".."
// and, in the file browser, the file-name box.
#include "today/FileBrowser.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/DeviceFileSystem.h"
#include "resources/ResourceIds.h"
#include "today/BrowserEntry.h"
#include "today/BrowserPaths.h"
#include "today/InputPanel.h"
#include "today/ShellFileInfo.h"
#include "today/UiTextTable.h"
#include "ui/AfxWin.h"
#include "ui/CommonControls.h"

namespace today {

// One folder is shared by both dialogs and outlives them, so the next browser opens where the last
// one stood, even after a cancel.
std::wstring& BrowserCurrentFolder() {
  static std::wstring folder;
  return folder;
}

namespace {

constexpr int kList = 1000;
constexpr int kNameBox = 1003;
constexpr int kUpButton = 1005;
constexpr int kFolderDropDown = 1014;
constexpr int kFileLabel = 1079;

// The state of one open dialog. It lives on the stack of BrowseForFile or BrowseForFolder, and the
// dialog holds a plain pointer to it in DWL_USER.
struct Browser {
  bool foldersOnly = false;
  // Each list row stores an index into this vector as its lParam. The vector must not be reordered
  // or shortened while rows exist; sorting moves the rows only.
  std::vector<BrowserEntry> entries;
  BrowserColumn sortColumn = BrowserColumn::Name;
  bool ascending = true;
  // The full device path, not just the name; Done sets it right before the file browser closes
  // with success.
  std::wstring chosenName;
};

SystemImageList& SmallImages() {
  static SystemImageList images;
  return images;
}

// Null until WM_INITDIALOG has stored the pointer, which is why the message handlers test it
// first.
Browser* BrowserOf(HWND dialog) { return reinterpret_cast<Browser*>(GetWindowLong(dialog, DWL_USER)); }

std::wstring FullPath(const BrowserEntry& entry) {
  return JoinDevicePath(BrowserCurrentFolder(), entry.name);
}

// Links are followed: a path whose links lead outside the device root is neither shown,
// entered nor returned.
bool InsideRoot(const std::wstring& devicePath) {
  return platform::ToHostPathInsideRoot(devicePath).has_value();
}

void SayOutsideRoot(HWND dialog, const std::wstring& devicePath) {
  const std::wstring text = L"\"" + devicePath + L"\" leads outside the device's folders through a link.";
  MessageBox(dialog, text.c_str(), GetWindowTextString(dialog).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

bool IsFolder(const std::wstring& devicePath) {
  const auto host = platform::ToHostPathInsideRoot(devicePath);
  std::error_code error;
  return host && std::filesystem::is_directory(*host, error);
}

// Looks the type name up once per entry and only when it is shown or sorted by, which spares a
// shell query for each file when a folder is opened.
void FetchType(BrowserEntry& entry) {
  if (entry.typeFetched) return;
  entry.typeName = ShellTypeName(FullPath(entry));
  entry.typeFetched = true;
}

// The list passes the lParams of two rows, so a and b are indexes into entries and not row
// positions.
int CALLBACK_Compare(LPARAM a, LPARAM b, LPARAM sortData) {
  auto* browser = reinterpret_cast<Browser*>(sortData);
  return CompareEntries(browser->entries[size_t(a)], browser->entries[size_t(b)], browser->sortColumn,
                        browser->ascending);
}

void Sort(HWND dialog, Browser& browser) {
  // The comparison works from the stored type names, and rows not yet drawn may have none, so all
  // are fetched before sorting by type.
  if (browser.sortColumn == BrowserColumn::Type)
    for (BrowserEntry& entry : browser.entries) FetchType(entry);
  ListView_SortItems(GetDlgItem(dialog, kList), CALLBACK_Compare, LPARAM(&browser));
}

void FillDropDown(HWND dialog) {
  HWND combo = GetDlgItem(dialog, kFolderDropDown);
  ComboBox_ResetContent(combo);
  for (const std::wstring& crumb : FolderCrumbs(BrowserCurrentFolder()))
    ComboBox_AddString(combo, crumb.c_str());
  // The last crumb is the current folder, so it is shown as selected. OnDropDownClosed relies on
  // this.
  ComboBox_SetCurSel(combo, ComboBox_GetCount(combo) - 1);
}

void Refill(HWND dialog) {
  Browser& browser = *BrowserOf(dialog);
  CWaitCursor wait;
  HWND list = GetDlgItem(dialog, kList);
  ListView_DeleteAllItems(list);
  browser.entries.clear();
  if (auto listed = platform::DeviceListFolder(BrowserCurrentFolder())) {
    for (const platform::DeviceFileEntry& found : *listed) {
      if (browser.foldersOnly && !found.isFolder) continue;
      if (!InsideRoot(JoinDevicePath(BrowserCurrentFolder(), found.name))) continue;
      BrowserEntry entry;
      entry.isFolder = found.isFolder;
      entry.name = found.name;
      entry.size = uint32_t(found.size);
      entry.written = found.lastWrite;
      browser.entries.push_back(std::move(entry));
    }
  }
  for (size_t i = 0; i < browser.entries.size(); ++i) {
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = int(i);
    item.pszText = LPSTR_TEXTCALLBACK;
    item.iImage = I_IMAGECALLBACK;
    item.lParam = LPARAM(i);
    int row = ListView_InsertItem(list, &item);
    for (int column = 1; column < 4; ++column) ListView_SetItemText(list, row, column, LPSTR_TEXTCALLBACK);
  }
  browser.sortColumn = BrowserColumn::Name;
  browser.ascending = true;
  Sort(dialog, browser);
  FillDropDown(dialog);
}

void ChangeFolder(HWND dialog, const std::wstring& folder) {
  const std::wstring normalized = NormalizeFolder(folder);
  if (!InsideRoot(normalized)) {
    SayOutsideRoot(dialog, normalized);
    FillDropDown(dialog);  // back to the folder still shown
    return;
  }
  BrowserCurrentFolder() = normalized;
  Refill(dialog);
}

// Answers one request of the list for a row's image, text or both, as the mask says. Icon and type
// are kept in the entry after the first request.
void SupplyText(Browser& browser, NMLVDISPINFO& info) {
  if (info.item.lParam < 0 || size_t(info.item.lParam) >= browser.entries.size()) return;
  BrowserEntry& entry = browser.entries[size_t(info.item.lParam)];
  if (info.item.mask & LVIF_IMAGE) {
    if (!entry.iconFetched) {
      entry.iconIndex = SmallImages().IndexFor(FullPath(entry));
      entry.iconFetched = true;
    }
    info.item.iImage = entry.iconIndex;
  }
  if (!(info.item.mask & LVIF_TEXT) || !info.item.pszText || info.item.cchTextMax <= 0) return;
  std::wstring text;
  // The sub-item number is used directly as the column, so BrowserColumn and the columns made in
  // SetUpList must keep the same order.
  switch (BrowserColumn(info.item.iSubItem)) {
    case BrowserColumn::Name:
      text = entry.name;
      break;
    case BrowserColumn::Type:
      FetchType(entry);
      text = entry.typeName;
      break;
    case BrowserColumn::Size:
      text = SizeText(entry);
      break;
    case BrowserColumn::Date:
      text = DateText(entry.written);
      break;
  }
  // One place is kept for the ending zero: with a buffer of 260, a text of 300 characters is cut
  // to 259 and the zero goes to index 259.
  size_t n = std::min(text.size(), size_t(info.item.cchTextMax - 1));
  std::copy_n(text.begin(), n, info.item.pszText);
  info.item.pszText[n] = 0;
}

// Goes from the row to its lParam and then to the entry, because row positions change with
// sorting. The pointer is valid only until the next Refill.
const BrowserEntry* SelectedEntry(HWND dialog) {
  HWND list = GetDlgItem(dialog, kList);
  int row = ListView_GetNextItem(list, -1, LVNI_SELECTED);
  if (row < 0) return nullptr;
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = row;
  if (!ListView_GetItem(list, &item)) return nullptr;
  Browser& browser = *BrowserOf(dialog);
  return item.lParam >= 0 && size_t(item.lParam) < browser.entries.size()
             ? &browser.entries[size_t(item.lParam)]
             : nullptr;
}

void EndBrowser(HWND dialog, bool success) {
  if (!success) ListView_DeleteAllItems(GetDlgItem(dialog, kList));
  EndDialog(dialog, success ? IDOK : IDCANCEL);
}

void Done(HWND dialog) {
  Browser& browser = *BrowserOf(dialog);
  if (const BrowserEntry* selected = SelectedEntry(dialog); selected && selected->isFolder) {
    ChangeFolder(dialog, FullPath(*selected));
    return;
  }
  if (browser.foldersOnly) {
    EndBrowser(dialog, true);
    return;
  }
  std::wstring name = GetWindowTextString(GetDlgItem(dialog, kNameBox));
  if (name.empty()) return;
  std::wstring path = JoinDevicePath(BrowserCurrentFolder(), name);
  if (!InsideRoot(path)) {
    SayOutsideRoot(dialog, path);
    return;
  }
  if (path.empty() || IsFolder(path)) {
    ChangeFolder(dialog, path);
    SetDlgItemText(dialog, kNameBox, L"");
    return;
  }
  browser.chosenName = path;
  EndBrowser(dialog, true);
}

void SetUpList(HWND dialog) {
  HWND list = GetDlgItem(dialog, kList);
  struct Column {
    const wchar_t* title;
    int width, format;
  };
  const Column columns[] = {{UiTextTable::Text(12).c_str(), 150, LVCFMT_LEFT},
                            {L"Type", 100, LVCFMT_LEFT},
                            {L"Size", 70, LVCFMT_RIGHT},
                            {L"Date", 150, LVCFMT_LEFT}};
  for (int i = 0; i < 4; ++i) {
    LVCOLUMN column;
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.pszText = const_cast<LPWSTR>(columns[i].title);
    column.cx = columns[i].width;
    column.fmt = columns[i].format;
    ListView_InsertColumn(list, i, &column);
  }
  // With one-click activation a single tap sends LVN_ITEMACTIVATE, so it opens a folder or picks a
  // file at once.
  ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE);
  ListView_SetImageList(list, SmallImages().List(), LVSIL_SMALL);
}

INT_PTR OnNotify(HWND dialog, NMHDR& nm) {
  if (nm.idFrom != kList || !BrowserOf(dialog)) return FALSE;
  Browser& browser = *BrowserOf(dialog);
  switch (nm.code) {
    case LVN_GETDISPINFO:
      SupplyText(browser, reinterpret_cast<NMLVDISPINFO&>(nm));
      return TRUE;
    case LVN_COLUMNCLICK: {
      auto column = BrowserColumn(reinterpret_cast<NMLISTVIEW&>(nm).iSubItem);
      // Tapping the sorted column turns the order round, while another column starts ascending:
      // from Name, one tap on Size sorts upwards and a second one downwards.
      browser.ascending = column == browser.sortColumn ? !browser.ascending : true;
      browser.sortColumn = column;
      Sort(dialog, browser);
      return TRUE;
    }
    case LVN_ITEMCHANGED: {
      auto& change = reinterpret_cast<NMLISTVIEW&>(nm);
      // Copies the name only when a file becomes newly selected. Done reads the box, so this is
      // how a tapped file reaches the result; selecting a folder leaves a typed name alone.
      if (!browser.foldersOnly && (change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED) &&
          change.lParam >= 0 && size_t(change.lParam) < browser.entries.size() &&
          !browser.entries[size_t(change.lParam)].isFolder)
        SetDlgItemText(dialog, kNameBox, browser.entries[size_t(change.lParam)].name.c_str());
      return TRUE;
    }
    case LVN_ITEMACTIVATE:
      Done(dialog);
      return TRUE;
    case LVN_KEYDOWN:
      if (reinterpret_cast<NMLVKEYDOWN&>(nm).wVKey == VK_BACK)
        ChangeFolder(dialog, ParentFolder(BrowserCurrentFolder()));
      return TRUE;
    default:
      return FALSE;
  }
}

void OnDropDownClosed(HWND dialog) {
  HWND combo = GetDlgItem(dialog, kFolderDropDown);
  int chosen = ComboBox_GetCurSel(combo), last = ComboBox_GetCount(combo) - 1;
  // The last crumb is the folder already shown. The test also absorbs the second of CBN_SELCHANGE
  // and CBN_CLOSEUP, since the refill after the first has selected the last crumb again.
  if (chosen < 0 || chosen == last) return;
  // The crumbs are built again from the same folder that filled the drop-down, so the chosen index
  // still fits them.
  ChangeFolder(dialog, FolderFromCrumbs(FolderCrumbs(BrowserCurrentFolder()), chosen));
}

INT_PTR CALLBACK_Browser(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLong(dialog, DWL_USER, lParam);
      Browser& browser = *BrowserOf(dialog);
      if (!browser.foldersOnly) {
        SetWindowText(dialog, UiTextTable::Text(49).c_str());
        SetDlgItemText(dialog, kFileLabel, UiTextTable::Text(10).c_str());
      }
      SetDlgItemText(dialog, IDCANCEL, UiTextTable::Text(48).c_str());
      BrowserCurrentFolder() = NormalizeFolder(BrowserCurrentFolder());
      // A link changed since the last browser ended may now lead outside.
      if (!InsideRoot(BrowserCurrentFolder())) BrowserCurrentFolder().clear();
      SetUpList(dialog);
      Refill(dialog);
      return TRUE;
    }
    case WM_NOTIFY:
      return OnNotify(dialog, *reinterpret_cast<NMHDR*>(lParam));
    case WM_COMMAND:
      if (!BrowserOf(dialog)) return FALSE;
      switch (LOWORD(wParam)) {
        case IDOK:
          Done(dialog);
          return TRUE;
        case IDCANCEL:
          EndBrowser(dialog, false);
          return TRUE;
        case kUpButton:
          if (HIWORD(wParam) == BN_CLICKED) ChangeFolder(dialog, ParentFolder(BrowserCurrentFolder()));
          return TRUE;
        case kNameBox:
          InputPanelFollowsFocus(dialog, HIWORD(wParam));
          return TRUE;
        case kFolderDropDown:
          if (HIWORD(wParam) == CBN_CLOSEUP || HIWORD(wParam) == CBN_SELCHANGE) OnDropDownClosed(dialog);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

}  // namespace today

// Runs the dialog to its end and changes path only on success, so a cancel leaves the caller's
// text as it was.
bool BrowseForFile(HWND owner, std::wstring& path) {
  today::Browser browser;
  INT_PTR result =
      today::RunTypingDialog(IDD_TODAY_FILE_BROWSER, owner, today::CALLBACK_Browser, LPARAM(&browser));
  if (result != IDOK) return false;
  path = browser.chosenName;
  return true;
}

bool BrowseForFolder(HWND owner, std::wstring& folder) {
  today::Browser browser;
  // Set before the dialog runs, since WM_INITDIALOG already lists the folder with this filter.
  browser.foldersOnly = true;
  INT_PTR result =
      today::RunTypingDialog(IDD_TODAY_FOLDER_BROWSER, owner, today::CALLBACK_Browser, LPARAM(&browser));
  if (result != IDOK) return false;
  // The result is the folder last browsed to, taken from the shared current folder rather than
  // from chosenName.
  folder = today::BrowserCurrentFolder();
  return true;
}
