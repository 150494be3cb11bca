#pragma once
// The Today item's whole configuration: global look, eight groups and their program
// entries. One instance belongs to the library; the item window and the options
// dialogs edit it in place.
#include <array>
#include <string>
#include <vector>

// One program entry of a group.
struct LauncherItem {
  std::wstring Name;         // label; also the name of the item's registry subkey
  std::wstring FileName;     // program, document or folder to open, or a "#" command
  std::wstring CommandLine;  // arguments
  std::wstring IconPath;     // optional file that supplies the icon
  int IconResource = 0;      // icon resource inside IconPath (or FileName); 0 = first icon
  int Index = 0;             // sort key of the registry form; the file keeps the order instead

  bool operator==(const LauncherItem&) const = default;
};

struct LauncherGroup {
  std::wstring Name;  // tab label
  int Enabled = 1;
  int HMargin = 1;  // pixels left and right of each icon cell
  int VMargin = 1;  // pixels above and below each icon cell
  int WinLeftMargin = 1;
  int WinTopMargin = 1;
  int WinRightMargin = 1;
  int WinBottomMargin = 1;
  int IconSize = 16;
  int IconNameEnable = 0;
  int IconNameWidth = 70;
  int IconNameBottom = 0;   // label under the icon instead of beside it
  int IconNameHeight = 14;  // used only with the label under the icon
  std::wstring BackBmpFile;
  int StretchBackBmp = 0;
  std::wstring ArrowBmpFile;    // tab-scroll arrow picture; empty = built-in
  std::wstring ArrowBmpFile2;   // next-page picture; empty = built-in
  std::wstring ArrowBmpFile3;   // previous-page picture; empty = built-in
  std::wstring SettingBmpFile;  // settings icon picture; empty = built-in
  std::wstring ImportPath = L"\\Windows\\Start Menu";
  std::vector<LauncherItem> Items;  // display order

  bool operator==(const LauncherGroup&) const = default;
};

struct LauncherConfig {
  static constexpr int kGroupCount = 8;
  static constexpr size_t kMaxTextLength = 255;  // characters, as the fixed buffers hold

  LauncherConfig();  // every default, groups named "Main" ... "Misc"

  int ItemHeight = 100;  // pixels
  int IconDelay = 2;     // units of 500 ms
  int ReverseArrows = 0;
  int Language = 0;  // text table index; only table 0 exists
  int MenuBarEnable = 1;
  int FixedTabWidth = 1;
  int TabWidth = 35;
  int TabBorder = 1;
  int TabBorder3d = 0;
  int TabLineExtend = 1;
  int MenuAtBottom = 0;
  std::wstring SettingsShortcut;      // program started by tap-and-hold on the settings icon
  std::wstring SettingsShortcutArgs;  // its command line
  int SettingsIconEnable = 1;
  int ArrowIconsEnable = 1;
  int MenuBarMargin = 0;
  int TabLineWrapAround = 1;
  int TapEmptyAdvances = 1;
  std::array<LauncherGroup, kGroupCount> Groups;

  bool operator==(const LauncherConfig&) const = default;
};

// The configuration of this library instance, in its defaults until loaded.
LauncherConfig& TheLauncherConfig();
