// ProgramListDialog: the options dialog of the item. The list is the working copy of
// the current group; it is stored back into the configuration on a tab change, by
// Paste and on Done, which also saves the configuration.
#include "today/ProgramListDialog.h"

#include <algorithm>
#include <memory>

#include "today/ItemResources.h"
#include "today/ItemState.h"
#include "today/LauncherConfigStore.h"
#include "today/OptionsSheets.h"
#include "today/ProgramListClipboard.h"
#include "today/ProgramListRows.h"
#include "today/TodayItemExports.h"
#include "today/UiTextTable.h"
#include "today/WindowMessageSink.h"
#include "ui/CommonControls.h"

namespace today {

namespace {

constexpr int kList = 1000, kTabs = 1049;
constexpr int kAdd = 1002, kEdit = 1003, kDelete = 1004, kUp = 1005, kDown = 1006, kCut = 1009, kCopy = 1010,
              kPaste = 1011, kSelectAll = 1036, kSelectMultiple = 1048, kSettings = 1099, kOptions = 1008;
// The parameter of the settings change that makes the Today screen reload its items.
constexpr WPARAM kTodayItemsChanged = 0xF2;

// One per open dialog: Open allocates it and keeps the pointer in DWL_USER; Close or WM_DESTROY
// deletes it, whichever comes first.
struct ListDialog {
  CImageList icons;
  ProgramListClipboard clipboard;
};

// Null until Open has run and again after Close, which is how the dialog procedure knows to ignore
// messages outside that time.
ListDialog* StateOf(HWND dialog) { return reinterpret_cast<ListDialog*>(GetWindowLong(dialog, DWL_USER)); }
HWND List(HWND dialog) { return GetDlgItem(dialog, kList); }
LauncherConfig& Config() { return TheLauncherConfig(); }
int& CurrentGroup() { return TheItemState().currentGroup; }
// Looks the group up at each call, so after CurrentGroup() is assigned it names another group. The
// index must be in range; Open and OnTabChange clamp it.
LauncherGroup& Current() { return Config().Groups[size_t(CurrentGroup())]; }

void SetTexts(HWND dialog) {
  struct Text {
    int control, index;
  };
  static const Text kTexts[] = {
      {kAdd, 38},      {kEdit, 39},    {kDelete, 40}, {kUp, 41},        {kDown, 42},
      {kCut, 43},      {kCopy, 44},    {kPaste, 45},  {kSelectAll, 77}, {kSelectMultiple, 47},
      {kSettings, 65}, {kOptions, 11}, {IDCANCEL, 48}};
  SetWindowText(dialog, UiTextTable::Text(11).c_str());
  for (const Text& t : kTexts) SetDlgItemText(dialog, t.control, UiTextTable::Text(t.index).c_str());
}

// Starts from an empty control and selects the current group again at the end, so it can be
// repeated after the options sheet has changed group names.
void BuildTabs(HWND dialog) {
  HWND tabs = GetDlgItem(dialog, kTabs);
  TabCtrl_DeleteAllItems(tabs);
  TabCtrl_SetItemSize(tabs, 60, 20);
  TabCtrl_SetPadding(tabs, 10, 3);
  for (const LauncherGroup& group : Config().Groups) {
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(group.Name.c_str());
    TabCtrl_InsertItem(tabs, TabCtrl_GetItemCount(tabs), &item);
  }
  TabCtrl_SetCurSel(tabs, CurrentGroup());
}

// Every row's 16 x 16 icon, in the list's own image list.
void BuildRowIcons(HWND dialog) {
  ListDialog& state = *StateOf(dialog);
  HWND list = List(dialog);
  // -1 removes all images, so numbering starts again from 0 and every row needs its new index set
  // below.
  state.icons.Remove(-1);
  const int rows = ListView_GetItemCount(list);
  for (int row = 0; row < rows; ++row) {
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = state.icons.Add(ResolveItemIcon(ItemFromRow(list, row), 16));
    ListView_SetItem(list, &item);
  }
}

// Undoes the key press that the kSelectMultiple box simulates. It runs on opening and on each way
// out, since a simulated Control key left down would affect input beyond this dialog.
void ReleaseControlKey() {
  if (GetKeyState(VK_CONTROL) & 0x8000) keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
}

// The order matters: the state must exist before StateOf is used, the configuration must be loaded
// and the group clamped before Current(), and the list filled before BuildRowIcons counts its
// rows.
void Open(HWND dialog) {
  SetWindowLong(dialog, DWL_USER, LONG_PTR(new ListDialog));
  ListDialog& state = *StateOf(dialog);
  SHSipPreference(dialog, SIP_DOWN);
  LoadLauncherConfig();
  CurrentGroup() = std::clamp(CurrentGroup(), 0, LauncherConfig::kGroupCount - 1);
  SetTexts(dialog);
  HWND list = List(dialog);
  CreateRowColumns(list);
  state.icons.Create(16, 16, ILC_COLOR32 | ILC_MASK, 8, 8);
  state.icons.SetBkColor(GetSysColor(COLOR_WINDOW));
  ListView_SetImageList(list, &state.icons, LVSIL_SMALL);
  FillList(list, Current());
  BuildRowIcons(dialog);
  BuildTabs(dialog);
  ReleaseControlKey();
}

void Close(HWND dialog, bool save) {
  HWND list = List(dialog);
  if (save) {
    StoreList(list, Current());
    WindowMessageSink owner(dialog);
    // Not saved (the owner was told why): the dialog stays open with every edit in it.
    if (!SaveLauncherConfig(owner)) return;
  }
  LauncherConfig& config = Config();
  if (!config.Groups[size_t(CurrentGroup())].Enabled) {
    auto enabled = std::find_if(config.Groups.begin(), config.Groups.end(),
                                [](const LauncherGroup& g) { return g.Enabled != 0; });
    if (enabled == config.Groups.end()) config.Groups[0].Enabled = 1;
    CurrentGroup() = enabled == config.Groups.end() ? 0 : int(enabled - config.Groups.begin());
  }
  ItemState& item = TheItemState();
  item.geometry.labelWidth = Current().IconNameEnable ? Current().IconNameWidth : 0;
  ReleaseControlKey();
  ListView_DeleteAllItems(list);
  ListView_SetImageList(list, nullptr, LVSIL_SMALL);
  delete StateOf(dialog);
  SetWindowLong(dialog, DWL_USER, 0);
  if (item.optionsWindow == dialog) {  // opened by the item: it shows the new set-up
    item.optionsWindow = nullptr;
    DestroyWindow(dialog);
    LoadGroupPictures();
    item.refreshPending = true;
    PostMessage(HWND_BROADCAST, WM_WININICHANGE, kTodayItemsChanged, 0);
  } else {
    EndDialog(dialog, 1);
  }
}

// The clipboard holds row numbers, not rows, so it is dropped once a number might name a different
// row.
void AfterRowsChanged(HWND dialog) {
  BuildRowIcons(dialog);
  StateOf(dialog)->clipboard.Clear();
}

void OnDelete(HWND dialog) {
  HWND list = List(dialog);
  std::vector<int> selected = SelectedRows(list);
  StateOf(dialog)->clipboard.Clear();
  if (selected.empty()) return;
  if (MessageBox(dialog, UiTextTable::Text(17).c_str(), UiTextTable::Text(18).c_str(),
                 MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // From the last row up, because each deletion shifts the rows below it: removing 5 before 6
  // would turn row 6 into row 5. This relies on SelectedRows giving ascending numbers.
  for (auto row = selected.rbegin(); row != selected.rend(); ++row) ListView_DeleteItem(list, *row);
}

void OnMove(HWND dialog, int step) {
  HWND list = List(dialog);
  StateOf(dialog)->clipboard.Clear();
  int row = ListView_GetNextItem(list, -1, LVNI_SELECTED);
  int target = row + step;
  // Row is -1 when nothing is selected; a step of +1 would then give target 0, so testing the
  // target alone is not enough.
  if (row < 0 || target < 0 || target >= ListView_GetItemCount(list)) return;
  RowTexts moved = ReadRow(list, row);
  ListView_DeleteItem(list, row);
  // The target counts without the moved row. Of five rows, moving row 3 down leaves four and
  // inserts at 4, the end.
  SelectOnly(list, InsertRow(list, target, moved));
}

void OnPaste(HWND dialog) {
  ListDialog& state = *StateOf(dialog);
  ProgramListClipboard clip = state.clipboard;
  if (!clip.CanPasteInto(CurrentGroup())) return;
  HWND list = List(dialog);
  LauncherConfig& config = Config();
  // The rows come from the stored group, since the list may by now show another one.
  const std::vector<LauncherItem> source = config.Groups[size_t(clip.group)].Items;
  for (int row : clip.rows)
    if (row >= 0 && row < int(source.size()))
      InsertRow(list, ListView_GetItemCount(list), RowFromItem(source[size_t(row)]));
  // Must come before the cut branch, which refills the list with the source group and would lose
  // the pasted rows.
  StoreList(list, Current());
  if (!clip.cut) {
    BuildRowIcons(dialog);
  } else {
    const int target = CurrentGroup();
    // The one list control is borrowed to take the cut rows out of their group: show it, delete
    // from the bottom, store, then return to the target. Cutting rows 1 and 3 of A to E leaves A,
    // C, E.
    CurrentGroup() = clip.group;
    FillList(list, Current());
    for (auto row = clip.rows.rbegin(); row != clip.rows.rend(); ++row) ListView_DeleteItem(list, *row);
    StoreList(list, Current());
    CurrentGroup() = target;
    FillList(list, Current());
    BuildRowIcons(dialog);
  }
  state.clipboard.Clear();
}

// Cut and Copy remember row numbers of the group as stored, so the list is stored first:
// rows added or moved since the last store are then the rows the numbers name.
void OnTake(HWND dialog, bool cut) {
  HWND list = List(dialog);
  std::vector<int> selected = SelectedRows(list);
  // With nothing selected, an earlier Cut or Copy stays remembered.
  if (selected.empty()) return;
  StoreList(list, Current());
  StateOf(dialog)->clipboard.Take(CurrentGroup(), selected, cut);
}

void OnTabChange(HWND dialog) {
  HWND list = List(dialog);
  // Store before the group changes, or the old group's rows would overwrite the new group's. The
  // control already reports the new tab by now.
  StoreList(list, Current());
  CurrentGroup() =
      std::clamp(TabCtrl_GetCurSel(GetDlgItem(dialog, kTabs)), 0, LauncherConfig::kGroupCount - 1);
  FillList(list, Current());
  BuildRowIcons(dialog);
}

INT_PTR OnCommand(HWND dialog, int control) {
  HWND list = List(dialog);
  switch (control) {
    case kAdd:
      ItemEditDialog(dialog, list, -1);
      AfterRowsChanged(dialog);
      return TRUE;
    case kEdit: {
      // The row must be both focused and selected; a focus left on an unselected row opens
      // nothing.
      int row = ListView_GetNextItem(list, -1, LVNI_FOCUSED | LVNI_SELECTED);
      if (row < 0) return TRUE;
      ItemEditDialog(dialog, list, row);
      AfterRowsChanged(dialog);
      return TRUE;
    }
    case kDelete:
      OnDelete(dialog);
      return TRUE;
    case kUp:
      OnMove(dialog, -1);
      return TRUE;
    case kDown:
      OnMove(dialog, +1);
      return TRUE;
    case kCut:
    case kCopy:
      OnTake(dialog, control == kCut);
      return TRUE;
    case kPaste:
      OnPaste(dialog);
      return TRUE;
    case kSelectAll:
      // Item -1 applies the state to all rows.
      ListView_SetItemState(list, -1, LVIS_SELECTED, LVIS_SELECTED);
      return TRUE;
    case kSelectMultiple:
      // Holding Control down makes plain taps add to the selection instead of replacing it.
      if (IsDlgButtonChecked(dialog, kSelectMultiple) == BST_CHECKED)
        keybd_event(VK_CONTROL, 0, 0, 0);
      else
        ReleaseControlKey();
      return TRUE;
    case kSettings:
      RunSettingsSheet(dialog);
      return TRUE;
    case kOptions:
      RunOptionsSheet(dialog);
      SetTexts(dialog);
      BuildTabs(dialog);
      SetRowColumnTitles(list);
      return TRUE;
    case kImportCommand:
      // Imported rows are appended, so row numbers on the clipboard still hold and it is not
      // cleared.
      ImportShortcuts(dialog, list, Current().ImportPath);
      BuildRowIcons(dialog);
      return TRUE;
    case IDOK:
      Close(dialog, true);
      return TRUE;
    case IDCANCEL:
      Close(dialog, false);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

}  // namespace today

INT_PTR CustomItemOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace today;
  switch (message) {
    case WM_INITDIALOG:
      Open(dialog);
      return TRUE;
    case WM_COMMAND:
      if (!StateOf(dialog) || HIWORD(wParam) != BN_CLICKED) return FALSE;
      return OnCommand(dialog, LOWORD(wParam));
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      if (!StateOf(dialog) || nm->idFrom != UINT_PTR(kTabs) || nm->code != TCN_SELCHANGE) return FALSE;
      OnTabChange(dialog);
      return TRUE;
    }
    case WM_DESTROY:  // destroyed with its owner, without closing: nothing is kept
      // The state is already null when Close destroyed the window itself.
      if (ListDialog* state = StateOf(dialog)) {
        ReleaseControlKey();
        ListView_SetImageList(List(dialog), nullptr, LVSIL_SMALL);
        delete state;
        SetWindowLong(dialog, DWL_USER, 0);
      }
      if (TheItemState().optionsWindow == dialog) TheItemState().optionsWindow = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}
