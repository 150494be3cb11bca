// ItemEditDialog (template 103): the name, file, command line and icon of one entry.
#include <cwchar>

#include "resources/ResourceIds.h"
#include "today/FileBrowser.h"
#include "today/InputPanel.h"
#include "today/ProgramListDialog.h"
#include "today/ProgramListRows.h"
#include "today/UiTextTable.h"
#include "ui/CommonControls.h"

namespace today {

namespace {

constexpr int kName = 1003, kFilePath = 1004, kCommandLine = 1005;
constexpr int kBrowseFile = 1012, kBrowseCommand = 1013, kChangeIcon = 1099;

// Lives on the stack of ItemEditDialog while the dialog keeps only a pointer to it, so it must
// outlast the dialog. The icon has no text box, so its path and number wait here until Done writes
// them to the list.
struct Edit {
  HWND list;
  int row;  // -1: a new row
  std::wstring iconPath;
  int iconNumber = 0;
};

Edit* EditOf(HWND dialog) { return reinterpret_cast<Edit*>(GetWindowLong(dialog, DWL_USER)); }

std::wstring Text(HWND dialog, int id) { return GetWindowTextString(GetDlgItem(dialog, id)); }

void SetUp(HWND dialog, Edit& edit) {
  SetWindowText(dialog, UiTextTable::Text(10).c_str());
  SetDlgItemText(dialog, IDC_TODAY_EDIT_NAME_LABEL, UiTextTable::Text(12).c_str());
  SetDlgItemText(dialog, IDC_TODAY_EDIT_PATH_LABEL, UiTextTable::Text(13).c_str());
  SetDlgItemText(dialog, IDC_TODAY_EDIT_COMMAND_LABEL, UiTextTable::Text(14).c_str());
  SetDlgItemText(dialog, kChangeIcon, UiTextTable::Text(71).c_str());
  SetDlgItemText(dialog, IDCANCEL, UiTextTable::Text(48).c_str());
  for (int id : {kName, kFilePath, kCommandLine})
    SendDlgItemMessage(dialog, id, EM_LIMITTEXT, LauncherConfig::kMaxTextLength, 0);
  // A new row keeps empty boxes, an empty icon path and icon number 0.
  if (edit.row < 0) return;
  RowTexts row = ReadRow(edit.list, edit.row);
  SetDlgItemText(dialog, kName, row.texts[0].c_str());
  SetDlgItemText(dialog, kFilePath, row.texts[1].c_str());
  SetDlgItemText(dialog, kCommandLine, row.texts[2].c_str());
  edit.iconPath = row.texts[3];
  // wcstol gives 0 for an empty or non-numeric column, the same number a new row starts with.
  edit.iconNumber = int(std::wcstol(row.texts[4].c_str(), nullptr, 10));
}

// A folder given as "\Windows\" is kept as "\Windows"; the root stays "\".
std::wstring WithoutTrailingSeparator(std::wstring path) {
  if (path.size() > 1 && path.back() == L'\\') path.pop_back();
  return path;
}

// Name and file are both required: with either empty nothing is written and the dialog stays open.
// The other handlers change only the boxes and `edit`, so Cancel has nothing to undo in the list.
void Done(HWND dialog, Edit& edit) {
  const std::wstring name = Text(dialog, kName), path = Text(dialog, kFilePath);
  if (name.empty() || path.empty()) return;
  int row = edit.row;
  // The new row goes in at the end with just its name; the other four columns are then set by the
  // same lines that serve an existing row.
  if (row < 0) {
    RowTexts fresh;
    fresh.texts[0] = name;
    row = InsertRow(edit.list, ListView_GetItemCount(edit.list), fresh);
  } else {
    ListView_SetItemText(edit.list, row, 0, name.c_str());
  }
  ListView_SetItemText(edit.list, row, 1, WithoutTrailingSeparator(path).c_str());
  ListView_SetItemText(edit.list, row, 2, Text(dialog, kCommandLine).c_str());
  ListView_SetItemText(edit.list, row, 3, edit.iconPath.c_str());
  ListView_SetItemText(edit.list, row, 4, std::to_wstring(edit.iconNumber).c_str());
  EndDialog(dialog, IDOK);
}

void OnBrowse(HWND dialog, int box) {
  std::wstring chosen;
  if (!BrowseForFile(dialog, chosen)) return;
  SetDlgItemText(dialog, box, chosen.c_str());
  // Browsing for the file also proposes a name, but one already typed is kept.
  if (box == kFilePath && Text(dialog, kName).empty())
    SetDlgItemText(dialog, kName, NameFromFile(chosen).c_str());
}

INT_PTR CALLBACK_ItemEdit(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLong(dialog, DWL_USER, lParam);
    SetUp(dialog, *EditOf(dialog));
    return TRUE;
  }
  // A command that arrives before WM_INITDIALOG has stored the pointer finds null and is left
  // unhandled.
  if (message != WM_COMMAND || !EditOf(dialog)) return FALSE;
  Edit& edit = *EditOf(dialog);
  const WORD code = HIWORD(wParam);
  // Has to come before the click filter, which returns early for the edit boxes' focus
  // notifications.
  InputPanelFollowsFocus(dialog, code);
  if (code != BN_CLICKED) return TRUE;
  switch (LOWORD(wParam)) {
    case IDOK:
      Done(dialog, edit);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    case kBrowseFile:
      OnBrowse(dialog, kFilePath);
      return TRUE;
    case kBrowseCommand:
      OnBrowse(dialog, kCommandLine);
      return TRUE;
    case kChangeIcon:
      // Takes the file now in the box, which may differ from the one in the list.
      IconScanDialog(dialog, Text(dialog, kFilePath), edit.iconPath, edit.iconNumber);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

// True only when Done has written the row; a negative `row` appends one.
bool ItemEditDialog(HWND owner, HWND list, int row) {
  Edit edit;
  edit.list = list;
  edit.row = row;
  return today::RunTypingDialog(IDD_TODAY_ITEM_EDIT, owner, CALLBACK_ItemEdit, LPARAM(&edit)) == IDOK;
}

}  // namespace today
