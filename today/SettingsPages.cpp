// Every page of the two sheets is one table of fields: the control, what kind of box it
// is and which setting it edits. Filling a page and collecting it are the same walk over
// that table in the two directions.
#include "today/SettingsPages.h"

#include <algorithm>
#include <vector>

#include "platform/Text.h"
#include "resources/ResourceIds.h"
#include "today/FileBrowser.h"
#include "today/InputPanel.h"
#include "today/ItemController.h"
#include "today/ItemLayout.h"
#include "today/ItemState.h"
#include "today/UiTextTable.h"
#include "ui/CommonControls.h"

namespace today {

namespace {

enum class FieldKind { Text, Number, Check };
// The ends other than Fixed depend on the current state, so RangeValue works them out each time a
// page is filled.
enum class RangeEnd { Fixed, MinimumHeight, ClientWidth };

// The builders below set exactly one of the four member pointers, and it must suit the kind: an
// int for Number and Check, a string for Text. Fill and Collect dereference what IntOf or TextOf
// returns without a null test, so a mismatched entry would crash them.
struct Field {
  SheetPage page;
  int control;
  FieldKind kind;
  int LauncherConfig::*globalInt = nullptr;
  std::wstring LauncherConfig::*globalText = nullptr;
  int LauncherGroup::*groupInt = nullptr;
  std::wstring LauncherGroup::*groupText = nullptr;
  int group = -1;  // a fixed group (the Groups page); -1: the settings group
  // The range is given to the up-down control only. Collect does not apply it, so a typed number
  // outside it reaches the configuration.
  int min = 0, max = 0;
  RangeEnd minEnd = RangeEnd::Fixed, maxEnd = RangeEnd::Fixed;
};

// The type of the member pointer picks the overload: a LauncherConfig member is a global setting,
// a LauncherGroup member belongs to a group.
Field Check(SheetPage page, int control, int LauncherConfig::*member) {
  return {page, control, FieldKind::Check, member};
}
Field Check(SheetPage page, int control, int LauncherGroup::*member) {
  Field f{page, control, FieldKind::Check};
  f.groupInt = member;
  return f;
}
Field Number(SheetPage page, int control, int LauncherConfig::*member, int min, int max) {
  Field f{page, control, FieldKind::Number, member};
  f.min = min, f.max = max;
  return f;
}
Field Number(SheetPage page, int control, int LauncherGroup::*member, int min, int max,
             RangeEnd maxEnd = RangeEnd::Fixed) {
  Field f{page, control, FieldKind::Number};
  f.groupInt = member;
  f.min = min, f.max = max, f.maxEnd = maxEnd;
  return f;
}
Field Text(SheetPage page, int control, std::wstring LauncherConfig::*member) {
  Field f{page, control, FieldKind::Text};
  f.globalText = member;
  return f;
}
Field Text(SheetPage page, int control, std::wstring LauncherGroup::*member) {
  Field f{page, control, FieldKind::Text};
  f.groupText = member;
  return f;
}

// The Groups page edits all eight groups: names 1009-1012 and 1014-1017, check boxes
// 1054-1061.
void AddGroupsFields(std::vector<Field>& fields) {
  for (int group = 0; group < LauncherConfig::kGroupCount; ++group) {
    // The name boxes skip id 1013: group 3 gives 1009 + 3 = 1012, and group 4 gives 1014 + 4 - 4 =
    // 1014.
    Field name = Text(SheetPage::Groups, group < 4 ? 1009 + group : 1014 + group - 4, &LauncherGroup::Name);
    // A fixed group keeps the row on its own group, whichever one is current; left at -1 all the
    // rows would edit the same group.
    name.group = group;
    fields.push_back(name);
    Field enabled = Check(SheetPage::Groups, kGroupCheckBoxIds[group], &LauncherGroup::Enabled);
    enabled.group = group;
    fields.push_back(enabled);
  }
}

// The table is built on the first call and shared from then on. Control ids are unique only within
// a page (1004 is a text box on SettingsIcon and a check box on Skin), so a lookup must match the
// page as well as the id.
const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = [] {
    using C = LauncherConfig;
    using G = LauncherGroup;
    std::vector<Field> f;
    AddGroupsFields(f);
    Field height = Number(SheetPage::System, 1013, &C::ItemHeight, 0, 999);
    // This replaces the 0 passed above as the lower end; the upper end stays 999.
    height.minEnd = RangeEnd::MinimumHeight;
    f.push_back(height);
    f.push_back(Check(SheetPage::System, 1050, &C::MenuBarEnable));
    f.push_back(Check(SheetPage::System, 1048, &C::SettingsIconEnable));
    f.push_back(Check(SheetPage::System, 1097, &C::ArrowIconsEnable));
    f.push_back(Check(SheetPage::System, 1089, &C::MenuAtBottom));
    f.push_back(Check(SheetPage::System, 1507, &C::ReverseArrows));
    f.push_back(Check(SheetPage::System, 1508, &C::TapEmptyAdvances));

    f.push_back(Check(SheetPage::Tab, 1049, &C::FixedTabWidth));
    f.push_back(Number(SheetPage::Tab, 1032, &C::TabWidth, 1, 200));
    f.push_back(Check(SheetPage::Tab, 1055, &C::TabBorder));
    f.push_back(Check(SheetPage::Tab, 1056, &C::TabLineExtend));
    f.push_back(Check(SheetPage::Tab, 1057, &C::TabBorder3d));
    f.push_back(Number(SheetPage::Tab, 1020, &C::MenuBarMargin, 0, 320));
    f.push_back(Check(SheetPage::Tab, 1058, &C::TabLineWrapAround));

    f.push_back(Text(SheetPage::SettingsIcon, 1004, &C::SettingsShortcut));
    f.push_back(Text(SheetPage::SettingsIcon, 1005, &C::SettingsShortcutArgs));

    f.push_back(Check(SheetPage::Icon, 1048, &G::IconNameEnable));
    f.push_back(Number(SheetPage::Icon, 1030, &G::IconNameWidth, 1, 200));
    f.push_back(Check(SheetPage::Icon, 1090, &G::IconNameBottom));
    f.push_back(Number(SheetPage::Icon, 1034, &G::IconNameHeight, 14, 42));
    f.push_back(Number(SheetPage::Icon, 1052, &G::IconSize, 8, 72));

    // The second 0 is not the real maximum: ClientWidth makes RangeValue ignore it and use the
    // width of the item's window.
    f.push_back(Number(SheetPage::Margins, 1014, &G::HMargin, 0, 0, RangeEnd::ClientWidth));
    f.push_back(Number(SheetPage::Margins, 1015, &G::VMargin, 0, 320));
    f.push_back(Number(SheetPage::Margins, 1016, &G::WinLeftMargin, 0, 0, RangeEnd::ClientWidth));
    f.push_back(Number(SheetPage::Margins, 1017, &G::WinTopMargin, 0, 320));
    f.push_back(Number(SheetPage::Margins, 1018, &G::WinRightMargin, 0, 0, RangeEnd::ClientWidth));
    f.push_back(Number(SheetPage::Margins, 1019, &G::WinBottomMargin, 0, 320));

    f.push_back(Text(SheetPage::Skin, 1006, &G::BackBmpFile));
    f.push_back(Check(SheetPage::Skin, 1004, &G::StretchBackBmp));
    f.push_back(Text(SheetPage::Skin, 1008, &G::SettingBmpFile));
    f.push_back(Text(SheetPage::Skin2, 1009, &G::ArrowBmpFile));
    f.push_back(Text(SheetPage::Skin2, 1010, &G::ArrowBmpFile2));
    f.push_back(Text(SheetPage::Skin2, 1013, &G::ArrowBmpFile3));

    f.push_back(Text(SheetPage::Import, 1030, &G::ImportPath));
    return f;
  }();
  return fields;
}

struct Label {
  SheetPage page;
  int control;
  int textIndex;
};

// A control can be both here and in Fields, because the caption of a check box is its own window
// text: 1050 on the System page gets its state from one table and its words from the other. About
// and Language have no rows, so Fill sets only their window caption.
const Label kLabels[] = {
    {SheetPage::Groups, 1063, 21},
    {SheetPage::System, 1062, 66},
    {SheetPage::System, 1050, 64},
    {SheetPage::System, 1048, 69},
    {SheetPage::System, 1097, 70},
    {SheetPage::System, 1089, 58},
    {SheetPage::System, 1507, 37},
    {SheetPage::System, 1508, 83},
    {SheetPage::Tab, 1049, 55},
    {SheetPage::Tab, 1086, 56},
    {SheetPage::Tab, 1055, 35},
    {SheetPage::Tab, 1056, 57},
    {SheetPage::Tab, 1057, 68},
    {SheetPage::Tab, 1072, 81},
    {SheetPage::Tab, 1058, 82},
    {SheetPage::SettingsIcon, 1091, 62},
    {SheetPage::SettingsIcon, IDC_TODAY_SHORTCUT_PATH_LABEL, 13},
    {SheetPage::SettingsIcon, IDC_TODAY_SHORTCUT_COMMAND_LABEL, 14},
    {SheetPage::Icon, 1048, 52},
    {SheetPage::Icon, 1085, 51},
    {SheetPage::Icon, 1090, 59},
    {SheetPage::Icon, 1087, 60},
    {SheetPage::Icon, 1072, 31},
    {SheetPage::Margins, 1064, 23},
    {SheetPage::Margins, 1067, 26},
    {SheetPage::Margins, 1065, 24},
    {SheetPage::Margins, 1066, 25},
    {SheetPage::Margins, 1068, 27},
    {SheetPage::Margins, 1070, 29},
    {SheetPage::Margins, 1069, 28},
    {SheetPage::Margins, 1071, 30},
    {SheetPage::Skin, 1073, 32},
    {SheetPage::Skin, 1004, 33},
    {SheetPage::Skin, 1074, 34},
    {SheetPage::Skin2, IDC_TODAY_SKIN2_SCROLL_LABEL, 36},
    {SheetPage::Skin2, IDC_TODAY_SKIN2_NEXT_LABEL, 36},
    {SheetPage::Skin2, IDC_TODAY_SKIN2_PREVIOUS_LABEL, 36},
    {SheetPage::Import, 1084, 46},
    {SheetPage::Import, 1012, 16},
};

// "..." buttons and the boxes they fill.
struct Browse {
  SheetPage page;
  int button, edit;
  bool folder;
};
const Browse kBrowseButtons[] = {
    {SheetPage::SettingsIcon, 1012, 1004, false}, {SheetPage::SettingsIcon, 1013, 1005, false},
    {SheetPage::Skin, 1007, 1006, false},         {SheetPage::Skin, 1010, 1008, false},
    {SheetPage::Skin2, 1011, 1009, false},        {SheetPage::Skin2, 1012, 1010, false},
    {SheetPage::Skin2, 1014, 1013, false},        {SheetPage::Import, 1106, 1030, true},
};
// The same id is a browse button on the SettingsIcon and Skin2 pages, so it means import only
// together with the Import page.
constexpr int kImportButton = 1012;

struct PageInfo {
  int templateId;
  int captionIndex;
};
PageInfo InfoOf(SheetPage page) {
  // The rows are indexed by the value of SheetPage and must stay in its order: Margins is 7, which
  // picks the eighth row with caption text 0. A page added to the enum needs its row at the same
  // place.
  static const PageInfo kInfo[kSheetPageCount] = {
      {IDD_TODAY_PAGE_ABOUT, 3},   {IDD_TODAY_PAGE_LANGUAGE, 20}, {IDD_TODAY_PAGE_MAIN, 19},
      {IDD_TODAY_PAGE_SYSTEM, 67}, {IDD_TODAY_PAGE_TAB, 63},      {IDD_TODAY_PAGE_SETTINGS_ICON, 61},
      {IDD_TODAY_PAGE_ICON, 50},   {IDD_TODAY_PAGE_MARGINS, 0},   {IDD_TODAY_PAGE_SKIN, 1},
      {IDD_TODAY_PAGE_SKIN2, 2},   {IDD_TODAY_PAGE_IMPORT, 16},
  };
  return kInfo[int(page)];
}

// The pointer leads into the configuration passed in, but for a field without a fixed group the
// index comes from the item's current group. The same field therefore edits another group once
// that changes.
int* IntOf(const Field& f, LauncherConfig& config) {
  if (f.globalInt) return &(config.*f.globalInt);
  if (!f.groupInt) return nullptr;
  return &(config.Groups[size_t(f.group >= 0 ? f.group : SettingsGroup())].*f.groupInt);
}
std::wstring* TextOf(const Field& f, LauncherConfig& config) {
  if (f.globalText) return &(config.*f.globalText);
  if (!f.groupText) return nullptr;
  return &(config.Groups[size_t(f.group >= 0 ? f.group : SettingsGroup())].*f.groupText);
}

// The width of the item's window: the horizontal margins cannot exceed it.
int ItemClientWidth() {
  RECT client;
  HWND item = TheItemState().window;
  // The 240 below serves when there is no window yet, its size cannot be read or it has no width;
  // otherwise the margin range would end at 0.
  if (item && GetClientRect(item, &client) && client.right > 0) return client.right;
  return 240;
}

int RangeValue(RangeEnd end, int fixed) {
  switch (end) {
    case RangeEnd::MinimumHeight: {
      // The minimum is worked out on a copy, so the live settings stay as they are while a page is
      // merely being filled.
      LauncherConfig copy = TheLauncherConfig();
      return MinimumItemHeightWithOptions(copy, TheItemState());
    }
    case RangeEnd::ClientWidth:
      return ItemClientWidth();
    default:
      return fixed;
  }
}

// Values are read from the live configuration, whereas Collect writes to whichever one its caller
// names. Ranges are worked out here once and do not follow later changes while the page is open.
void Fill(HWND page, SheetPage kind) {
  LauncherConfig& config = TheLauncherConfig();
  for (const Field& f : Fields()) {
    if (f.page != kind) continue;
    switch (f.kind) {
      case FieldKind::Text:
        // The limit holds for typing only; text set by the program can exceed it, which is why
        // Collect cuts the text again.
        SendDlgItemMessage(page, f.control, EM_LIMITTEXT, LauncherConfig::kMaxTextLength, 0);
        SetDlgItemText(page, f.control, TextOf(f, config)->c_str());
        break;
      case FieldKind::Number:
        // The up-down control is found by its id, which must be that of its number box plus the
        // offset.
        SendDlgItemMessage(page, f.control + kTodayUpDownOffset, UDM_SETRANGE32,
                           WPARAM(RangeValue(f.minEnd, f.min)), LPARAM(RangeValue(f.maxEnd, f.max)));
        SetDlgItemInt(page, f.control, UINT(*IntOf(f, config)), FALSE);
        break;
      case FieldKind::Check:
        CheckDlgButton(page, f.control, *IntOf(f, config) ? BST_CHECKED : BST_UNCHECKED);
        break;
    }
  }
  for (const Label& label : kLabels)
    if (label.page == kind) SetDlgItemText(page, label.control, UiTextTable::Text(label.textIndex).c_str());
  SetWindowText(page, UiTextTable::Text(InfoOf(kind).captionIndex).c_str());
}

void Collect(HWND page, SheetPage kind, LauncherConfig& config) {
  for (const Field& f : Fields()) {
    if (f.page != kind) continue;
    switch (f.kind) {
      case FieldKind::Text:
        *TextOf(f, config) = platform::CutWide(GetWindowTextString(GetDlgItem(page, f.control)),
                                               LauncherConfig::kMaxTextLength);
        break;
      case FieldKind::Number: {
        BOOL ok = FALSE;
        // The number is read as unsigned, so an empty box, "-5" or a value too large clears ok,
        // and 0 is stored.
        UINT value = GetDlgItemInt(page, f.control, &ok, FALSE);
        *IntOf(f, config) = ok ? int(value) : 0;
        break;
      }
      case FieldKind::Check:
        *IntOf(f, config) = IsDlgButtonChecked(page, f.control) == BST_CHECKED ? 1 : 0;
        break;
    }
  }
}

// The kind is in the window's own data from WM_INITDIALOG on, so one dialog procedure can serve
// all the pages.
SheetPage KindOf(HWND page) { return SheetPage(GetWindowLong(page, DWL_USER)); }

void OnBrowse(HWND page, const Browse& browse) {
  std::wstring chosen;
  bool ok = browse.folder ? BrowseForFolder(page, chosen) : BrowseForFile(page, chosen);
  // Cancelling leaves the box as it was.
  if (!ok) return;
  // An accepted but empty folder stands for the root, which is written as a single backslash so
  // the box does not look unset.
  if (browse.folder && chosen.empty()) chosen = L"\\";
  // Only the box changes here; the setting follows when the page is collected.
  SetDlgItemText(page, browse.edit, chosen.c_str());
}

INT_PTR CALLBACK_Page(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // The parameter is the SheetPage that CreateSheetPage passed. It is stored for KindOf, since
      // later messages do not carry it.
      SetWindowLong(page, DWL_USER, lParam);
      Fill(page, SheetPage(lParam));
      return TRUE;
    case WM_COMMAND: {
      const int control = LOWORD(wParam);
      const WORD code = HIWORD(wParam);
      // This comes before the test for clicks because focus changes arrive as other notification
      // codes, which the next line turns away.
      InputPanelFollowsFocus(page, code);
      if (code != BN_CLICKED) return FALSE;
      const SheetPage kind = KindOf(page);
      if (control == IDOK || control == IDCANCEL) {  // the sheet closes, whichever was pressed
        // The page is a separate dialog inside the sheet, so its OK and Cancel must be passed on
        // for the sheet to see them.
        SendMessage(GetParent(page), WM_COMMAND, wParam, lParam);
        return TRUE;
      }
      for (const Browse& browse : kBrowseButtons)
        if (browse.page == kind && browse.button == control) {
          OnBrowse(page, browse);
          return TRUE;
        }
      if (kind == SheetPage::Import && control == kImportButton) {
        // The path is stored before the parent is told, so its handler can find the typed text in
        // the configuration. The page's other values are not collected at this point.
        TheLauncherConfig().Groups[size_t(SettingsGroup())].ImportPath =
            platform::CutWide(GetWindowTextString(GetDlgItem(page, 1030)), LauncherConfig::kMaxTextLength);
        SendMessage(GetParent(page), WM_COMMAND, MAKEWPARAM(kImportButton, BN_CLICKED), 0);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

std::array<HWND, kSheetPageCount>& SheetPageWindows() {
  static std::array<HWND, kSheetPageCount> windows{};
  return windows;
}

// The clamp makes the result usable as an index even if the current group is out of range: -1
// gives 0, and with eight groups 8 gives 7.
int SettingsGroup() { return std::clamp(TheItemState().currentGroup, 0, LauncherConfig::kGroupCount - 1); }

HWND CreateSheetPage(HWND sheet, SheetPage page) {
  // WM_INITDIALOG is handled inside this call, so the page is already filled when its window is
  // recorded below. Code reached from Fill cannot yet find it in SheetPageWindows.
  HWND window = CreateDialogParam(nullptr, InfoOf(page).templateId, sheet, CALLBACK_Page, LPARAM(page));
  SheetPageWindows()[size_t(page)] = window;
  // The item state holds a second copy of this handle, which DestroySheetPages has to clear along
  // with the array.
  if (page == SheetPage::Groups) TheItemState().groupsPage = window;
  return window;
}

// Pages that were never shown have no window and are skipped, so their settings keep the values
// already in the configuration.
void CollectPageValues(LauncherConfig& config) {
  for (int i = 0; i < kSheetPageCount; ++i)
    if (HWND page = SheetPageWindows()[size_t(i)]; page && IsWindow(page))
      Collect(page, SheetPage(i), config);
  if (HWND icon = SheetPageWindows()[size_t(SheetPage::Icon)]; icon && IsWindow(icon)) {
    int& size = config.Groups[size_t(SettingsGroup())].IconSize;
    // An emptied box was collected as 0 and so ends as 16, not as 8; 80 ends as 72. Without the
    // Icon page the stored size is left alone.
    if (size < 8) size = 16;
    if (size > 72) size = 72;
  }
  // This has to come last, because the minimum is computed from the values just collected. It also
  // runs when no page was open.
  config.ItemHeight = std::max(config.ItemHeight, MinimumItemHeightWithOptions(config, TheItemState()));
}

void DestroySheetPages() {
  for (HWND& page : SheetPageWindows()) {
    // A page may already be gone, for instance destroyed together with its parent sheet, so the
    // handle is tested first.
    if (page && IsWindow(page)) DestroyWindow(page);
    // The loop variable is a reference, so this empties the shared array and a later collection
    // skips the page.
    page = nullptr;
  }
  TheItemState().groupsPage = nullptr;
}

}  // namespace today
