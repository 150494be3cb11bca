// The Today item's dialog templates. Their texts are placeholders: each dialog sets its
// texts from the item's own text table when it opens. Full-screen dialogs are 160 dialog
// units wide; the pages of the two tab sheets are child dialogs placed by their sheet.
#include "resources/BuiltInDialogs.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "resources/TemplateBuilders.h"

namespace resources {

using namespace build;

namespace {

// A number box with its up-down control and its unit, as the pages use them: every
// number the pages edit is a length in pixels.
void NumberRow(std::vector<ControlTemplate>& controls, int labelId, const wchar_t* label, int boxId, int y,
               int labelWidth = 62) {
  // The row is laid out from labelWidth. With the default 62 the box starts at 70, the up-down
  // control at 106 and the unit at 118, ending at 132. A wider label pushes the rest to the right:
  // with 80 the unit ends at 150, still inside a page 157 units wide.
  controls.push_back(Label(labelId, label, 6, y + 2, labelWidth));
  controls.push_back(EditBox(boxId, 8 + labelWidth, y, 36, ES_NUMBER));
  // The up-down control and the unit take their numbers from the box, so a new box needs both sums
  // free in its template. The template test looks the up-down control up by the same sum.
  controls.push_back(Spin(boxId + kTodayUpDownOffset, 8 + labelWidth + 36, y));
  controls.push_back(Label(boxId + kTodayUnitOffset, L"px", 8 + labelWidth + 36 + 12, y + 2, 14));
}

// An edit box with its browse button.
void PathRow(std::vector<ControlTemplate>& controls, int editId, int buttonId, int x, int y) {
  // The box gets narrower as x grows, so that it ends at 132 and the button keeps its place at
  // 134: x = 6 gives a width of 126, x = 22 a width of 110.
  controls.push_back(EditBox(editId, x, y, 132 - x, 0));
  controls.push_back(Push(buttonId, L"...", 134, y, 18, 12));
}

// One pass of the loop builds a row of two groups, i + 1 on the left and i + 5 on the right, each
// with a label, an edit box and a check box.
DialogTemplate MainPage() {
  std::vector<ControlTemplate> c = {Group(1063, L"Groups", 2, 2, 152, 84)};
  for (int i = 0; i < 4; ++i) {
    // Rows start at 14, 30, 46 and 62, inside the frame, which ends at 86.
    int y = 14 + 16 * i;
    static const wchar_t* const kLeft[] = {L"1.", L"2.", L"3.", L"4."};
    static const wchar_t* const kRight[] = {L"5.", L"6.", L"7.", L"8."};
    c.push_back(Label(IDC_TODAY_GROUP_LABEL_FIRST + i, kLeft[i], 6, y + 2, 10));
    // The box numbers have a gap between the columns: 1009 to 1012 on the left, 1014 to 1017 on
    // the right. The check boxes run on without one, 1054 to 1061. Group 5 is therefore box 1009 +
    // 5 but check box 1054 + 4, and one index cannot serve both.
    c.push_back(EditBox(1009 + i, 16, y, 46));
    c.push_back(Check(1054 + i, L"", 64, y + 2, 10));
    c.push_back(Label(IDC_TODAY_GROUP_LABEL_FIRST + 4 + i, kRight[i], 80, y + 2, 10));
    c.push_back(EditBox(1014 + i, 90, y, 46));
    c.push_back(Check(1058 + i, L"", 138, y + 2, 10));
  }
  return ChildPage(Dialog(IDD_TODAY_PAGE_MAIN, L"Main", 157, 157, std::move(c)));
}

// Control numbers are unique within a page, not across pages. 1048 is the setting icon switch here
// and the icon name switch on IconPage, and 1013 is a pixel box here but a browse button on
// SettingsIconPage, so a number means nothing without its page.
DialogTemplate SystemPage() {
  std::vector<ControlTemplate> c;
  NumberRow(c, 1062, L"Ombrel height", 1013, 4);
  c.push_back(Check(1050, L"Menu bar enable", 6, 22, 146));
  c.push_back(Check(1048, L"Setting icon enable", 6, 36, 146));
  c.push_back(Check(1097, L"Arrow icons enable", 6, 50, 146));
  c.push_back(Check(1089, L"Menu bar at bottom", 6, 64, 146));
  c.push_back(Check(1507, L"Reverse arrow positions", 6, 78, 146));
  c.push_back(Check(1508, L"Tap empty space advance to next group", 6, 92, 146));
  return ChildPage(Dialog(IDD_TODAY_PAGE_SYSTEM, L"System", 157, 157, std::move(c)));
}

DialogTemplate TabPage() {
  std::vector<ControlTemplate> c = {Check(1049, L"Tab set to fix width", 6, 6, 146)};
  NumberRow(c, 1086, L"Tab width", 1032, 20);
  c.push_back(Check(1055, L"Tab with border", 6, 38, 146));
  c.push_back(Check(1056, L"Tab with line extend", 6, 52, 146));
  c.push_back(Check(1057, L"Tab border 3D", 6, 66, 146));
  // The label width of 80 moves this box to 88, while the tab width box above stays at 70.
  NumberRow(c, 1072, L"Menu bar margin", 1020, 80, 80);
  c.push_back(Check(1058, L"Tab with line wrap around", 6, 98, 146));
  return ChildPage(Dialog(IDD_TODAY_PAGE_TAB, L"Tab", 157, 157, std::move(c)));
}

// The pairs of edit box and browse button, 1004 with 1012 and 1005 with 1013, have the same
// numbers as in IDD_TODAY_ITEM_EDIT. Each path row sits 10 units below its caption.
DialogTemplate SettingsIconPage() {
  std::vector<ControlTemplate> c = {Label(1091, L"Settings icon short cut (tap and hold)", 6, 6, 146)};
  c.push_back(Label(IDC_TODAY_SHORTCUT_PATH_LABEL, L"File path", 6, 20, 146));
  PathRow(c, 1004, 1012, 6, 30);
  c.push_back(Label(IDC_TODAY_SHORTCUT_COMMAND_LABEL, L"Command line", 6, 46, 146));
  PathRow(c, 1005, 1013, 6, 56);
  return ChildPage(Dialog(IDD_TODAY_PAGE_SETTINGS_ICON, L"Settings icon", 157, 157, std::move(c)));
}

// This page and the four after it are 120 units high, the ones before it 157, so a control added
// here has less room below.
DialogTemplate IconPage() {
  std::vector<ControlTemplate> c = {Check(1048, L"Icon name enable", 6, 6, 146)};
  NumberRow(c, 1085, L"Icon name width", 1030, 20);
  c.push_back(Check(1090, L"Icon name at bottom", 6, 38, 146));
  NumberRow(c, 1087, L"Icon name height", 1034, 52);
  NumberRow(c, 1072, L"Icon size", 1052, 68);
  return ChildPage(Dialog(IDD_TODAY_PAGE_ICON, L"Icon", 157, 120, std::move(c)));
}

// Rows are 14 units apart in both frames. The second frame runs from 44 to 116 and its last row
// starts at 96; one more row would start at 110, with 6 units of the frame left.
DialogTemplate MarginsPage() {
  std::vector<ControlTemplate> c = {Group(1064, L"Icon margins", 2, 2, 152, 40)};
  NumberRow(c, 1065, L"Horizontal", 1014, 12, 50);
  NumberRow(c, 1066, L"Vertical", 1015, 26, 50);
  c.push_back(Group(1067, L"Window margins", 2, 44, 152, 72));
  NumberRow(c, 1068, L"Left", 1016, 54, 50);
  // The boxes run 1016 to 1019 in the order left, top, right, bottom, but the label numbers of Top
  // and Right are swapped against that order: 1070, then 1069.
  NumberRow(c, 1070, L"Top", 1017, 68, 50);
  NumberRow(c, 1069, L"Right", 1018, 82, 50);
  NumberRow(c, 1071, L"Bottom", 1019, 96, 50);
  return ChildPage(Dialog(IDD_TODAY_PAGE_MARGINS, L"Margins", 157, 120, std::move(c)));
}

DialogTemplate SkinPage() {
  std::vector<ControlTemplate> c = {Label(1073, L"Background bitmap", 6, 6, 146)};
  PathRow(c, 1006, 1007, 6, 16);
  c.push_back(Check(1004, L"Stretch background bitmap", 6, 32, 146));
  // The picture stands at 6 and its texts start at 22, which leaves it 16 units. PathRow shortens
  // the edit box to match, so both browse buttons stay in line.
  c.push_back(Picture(IDC_TODAY_SKIN_GEAR_PICTURE, 114, 6, 48));
  c.push_back(Label(1074, L"Settings icon (18x18 bitmap)", 22, 48, 130));
  PathRow(c, 1008, 1010, 22, 60);
  return ChildPage(Dialog(IDD_TODAY_PAGE_SKIN, L"Skin", 157, 120, std::move(c)));
}

DialogTemplate Skin2Page() {
  std::vector<ControlTemplate> c;
  struct Row {
    int pictureId, image, labelId, editId, buttonId;
  };
  // The numbers follow no common step, hence a table: the edit boxes are 1009, 1010 and 1013,
  // their buttons 1011, 1012 and 1014, and the images count down. An edit box and its button must
  // stay in the same row.
  static const Row kRows[] = {
      {IDC_TODAY_SKIN2_SCROLL_PICTURE, 111, IDC_TODAY_SKIN2_SCROLL_LABEL, 1009, 1011},
      {IDC_TODAY_SKIN2_NEXT_PICTURE, 110, IDC_TODAY_SKIN2_NEXT_LABEL, 1010, 1012},
      {IDC_TODAY_SKIN2_PREVIOUS_PICTURE, 109, IDC_TODAY_SKIN2_PREVIOUS_LABEL, 1013, 1014},
  };
  int y = 6;
  for (const Row& row : kRows) {
    c.push_back(Picture(row.pictureId, row.image, 6, y));
    c.push_back(Label(row.labelId, L"Arrow icon (18x18 bitmap)", 22, y, 130));
    PathRow(c, row.editId, row.buttonId, 22, y + 12);
    // Blocks start at 6, 36 and 66 with their path rows 12 lower, so the last button ends at 90 on
    // a page of 120.
    y += 30;
  }
  return ChildPage(Dialog(IDD_TODAY_PAGE_SKIN2, L"Skin2", 157, 120, std::move(c)));
}

// Here 1012 starts the import and 1030 is the path box; on other pages 1012 is a browse button or
// an edit box, and 1030 is a pixel box on IconPage.
DialogTemplate ImportPage() {
  std::vector<ControlTemplate> c = {Label(1084, L"Import path", 6, 6, 146)};
  PathRow(c, 1030, 1106, 6, 16);
  c.push_back(Push(1012, L"Import", 6, 36, 60));
  return ChildPage(Dialog(IDD_TODAY_PAGE_IMPORT, L"Import", 157, 120, std::move(c)));
}

}  // namespace

// Builds a new list on each call; BuiltInDialogs keeps the result. A page function has no effect
// until its template is pushed here.
std::vector<DialogTemplate> TodayDialogs() {
  std::vector<DialogTemplate> d;
  // The buttons stand in four columns starting at 2, 41, 80 and 119. Up and Down share the fourth
  // and end at 158, as Select all does below them. The list has no LVS_SINGLESEL, so several rows
  // can be selected, and LVS_SHOWSELALWAYS keeps them marked while a button has the focus.
  d.push_back(FullScreen(Dialog(IDD_TODAY_PROGRAM_LIST, L"Options", 160, 178,
                                {
                                    Tabs(1049, 2, 2, 156),
                                    List(1000, 2, 18, 156, 90, LVS_REPORT | LVS_SHOWSELALWAYS),
                                    Push(1002, L"Add", 2, 112, 38, 12),
                                    Push(1003, L"Edit", 41, 112, 38, 12),
                                    Push(1004, L"Delete", 80, 112, 38, 12),
                                    Push(1005, L"Up", 119, 112, 15, 12),
                                    Push(1006, L"Down", 135, 112, 23, 12),
                                    Push(1009, L"Cut", 2, 126, 38, 12),
                                    Push(1010, L"Copy", 41, 126, 38, 12),
                                    Push(1011, L"Paste", 80, 126, 38, 12),
                                    Push(1036, L"Select all", 119, 126, 39, 12),
                                    Check(1048, L"Select multiple", 2, 142, 90),
                                    Push(1099, L"Settings", 2, 156, 50, 14),
                                    Push(1008, L"Options", 55, 156, 50, 14),
                                    Push(IDCANCEL, L"Cancel", 108, 156, 50, 14),
                                })));

  d.push_back(FullScreen(Dialog(IDD_TODAY_ITEM_EDIT, L"File", 160, 178,
                                {
                                    Label(IDC_TODAY_EDIT_NAME_LABEL, L"Name", 2, 4, 150),
                                    EditBox(1003, 2, 14, 156),
                                    Label(IDC_TODAY_EDIT_PATH_LABEL, L"File path", 2, 30, 150),
                                    EditBox(1004, 2, 40, 136),
                                    Push(1012, L"...", 140, 40, 18, 12),
                                    Label(IDC_TODAY_EDIT_COMMAND_LABEL, L"Command line", 2, 56, 150),
                                    EditBox(1005, 2, 66, 136),
                                    Push(1013, L"...", 140, 66, 18, 12),
                                    Push(1099, L"Change icon", 2, 84, 74),
                                    Push(IDCANCEL, L"Cancel", 84, 84, 74),
                                })));

  // The number box 1015 has no up-down control here. The template test accepts that because it
  // asks for one on child pages only.
  d.push_back(FullScreen(Dialog(IDD_TODAY_ICON_SCAN, L"Scan icon", 160, 178,
                                {
                                    Label(IDC_TODAY_SCAN_PATH_LABEL, L"Icon path", 2, 4, 150),
                                    EditBox(1006, 2, 14, 136),
                                    Push(1014, L"...", 140, 14, 18, 12),
                                    Label(IDC_TODAY_SCAN_HINT, L"*.exe, *.dll, *.cpl, *.bmp", 2, 28, 156),
                                    EditBox(1015, 2, 110, 50, ES_NUMBER),
                                    Push(IDC_TODAY_SCAN_NEXT, L"Next", 2, 126, 37),
                                    Push(IDC_TODAY_SCAN_PREVIOUS, L"Previous", 41, 126, 37),
                                    Push(IDC_TODAY_SCAN_ZERO, L"Zero", 80, 126, 37),
                                    Push(IDC_TODAY_SCAN_CHECK, L"Check", 119, 126, 39),
                                    Push(IDCANCEL, L"Cancel", 2, 144, 50),
                                })));

  // The list 1000, the button 1005 and the drop list 1014 have the same numbers as in the folder
  // browser below.
  d.push_back(
      FullScreen(Dialog(IDD_TODAY_FILE_BROWSER, L"Select file", 160, 178,
                        {
                            Label(1079, L"File", 2, 4, 20),
                            EditBox(1003, 24, 2, 134),
                            Push(1005, L"..", 2, 18, 20, 12),
                            DropList(1014, 24, 18, 134),
                            // Cancel above the input panel, which the file-name box raises.
                            List(1000, 2, 34, 156, 106, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS),
                            Push(IDCANCEL, L"Cancel", 108, 144, 50),
                        })));

  // Of the templates built here, this is the one that has IDOK as a control. It has no name row,
  // so its list starts at 18 instead of 34.
  d.push_back(
      FullScreen(Dialog(IDD_TODAY_FOLDER_BROWSER, L"Select folder", 160, 178,
                        {
                            Push(1005, L"..", 2, 2, 20, 12),
                            DropList(1014, 24, 2, 134),
                            List(1000, 2, 18, 156, 136, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS),
                            Push(IDOK, L"OK", 56, 158, 50),
                            Push(IDCANCEL, L"Cancel", 108, 158, 50),
                        })));

  d.push_back(FullScreen(Dialog(IDD_TODAY_OPTIONS_SHEET, L"Options", 160, 178, {Tabs(1053, 2, 2, 156)})));
  d.push_back(FullScreen(Dialog(IDD_TODAY_SETTINGS_SHEET, L"Settings", 160, 178,
                                {
                                    Label(IDC_TODAY_SETTINGS_HEADER, L"Tab:", 2, 2, 156),
                                    Tabs(1094, 2, 14, 156),
                                })));

  d.push_back(ChildPage(
      Dialog(IDD_TODAY_PAGE_ABOUT, L"About", 157, 157,
             {Label(IDC_TODAY_ABOUT_TEXT, L"Is used only for Today Plugin settings!!!", 6, 10, 146, 20)})));
  d.push_back(ChildPage(Dialog(IDD_TODAY_PAGE_LANGUAGE, L"Language", 157, 157, {})));
  d.push_back(MainPage());
  d.push_back(SystemPage());
  d.push_back(TabPage());
  d.push_back(SettingsIconPage());
  d.push_back(IconPage());
  d.push_back(MarginsPage());
  d.push_back(SkinPage());
  d.push_back(Skin2Page());
  d.push_back(ImportPage());

  // The bubble is neither full-screen nor a page, so its flags are set directly. That has to
  // happen before push_back, which stores a copy.
  DialogTemplate bubble = Dialog(IDD_TODAY_NAME_BUBBLE, L"", 40, 12, {});
  bubble.popup = true;
  bubble.okButton = false;
  d.push_back(bubble);
  return d;
}

// The table is built on the first call and kept until the program ends, so references and pointers
// into it stay valid. It is const: templates added with RegisterDialog do not appear in it.
const std::vector<DialogTemplate>& BuiltInDialogs() {
  static const std::vector<DialogTemplate> dialogs = [] {
    std::vector<DialogTemplate> all = OmbrelDialogs();
    // The loop keeps the temporary list alive until it ends, so its templates can be moved out
    // instead of copied.
    for (DialogTemplate& t : TodayDialogs()) all.push_back(std::move(t));
    return all;
  }();
  return dialogs;
}

}  // namespace resources
