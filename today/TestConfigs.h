/*
 * Builds one configuration by hand: the global settings, then group 0 in full, then a few values
 * of groups 2 and 5. Whatever it doesn't assign keeps the defaults of LauncherConfig, so changing
 * a default changes the result too, and the data file has to be kept in step.
 */
#pragma once
// Configurations the tests share; Fixture1204Config is what testdata/Ombrel-1204.dat
// holds.
#include "today/LauncherConfig.h"

namespace today {

inline LauncherConfig Fixture1204Config() {
  LauncherConfig c;
  c.ItemHeight = 120;
  c.IconDelay = 3;
  c.ReverseArrows = 1;
  c.Language = 0;
  c.MenuBarEnable = 1;
  c.FixedTabWidth = 0;
  c.TabWidth = 40;
  c.TabBorder = 1;
  c.TabBorder3d = 1;
  c.TabLineExtend = 0;
  c.MenuAtBottom = 1;
  c.SettingsShortcut = L"\\Windows\\ctlpnl.exe";
  c.SettingsShortcutArgs = L"cplmain.cpl,4";
  c.SettingsIconEnable = 1;
  c.ArrowIconsEnable = 0;
  c.MenuBarMargin = 2;
  c.TabLineWrapAround = 0;
  c.TapEmptyAdvances = 0;

  // A reference, so the assignments below land in `c`.
  LauncherGroup& main = c.Groups[0];
  main.HMargin = 2;
  main.VMargin = 3;
  main.WinLeftMargin = 4;
  main.WinTopMargin = 5;
  main.WinRightMargin = 6;
  main.WinBottomMargin = 7;
  main.IconSize = 32;
  main.IconNameEnable = 1;
  main.IconNameWidth = 60;
  main.IconNameBottom = 1;
  main.IconNameHeight = 12;
  main.BackBmpFile = L"\\My Documents\\bg.bmp";
  main.StretchBackBmp = 1;
  main.SettingBmpFile = L"\\My Documents\\gear.bmp";
  main.ArrowBmpFile = L"\\My Documents\\right.bmp";
  main.ArrowBmpFile2 = L"\\My Documents\\down.bmp";
  main.ArrowBmpFile3 = L"\\My Documents\\up.bmp";
  main.ImportPath = L"\\Windows\\Start Menu\\Programs";
  // The second command line contains quotes and spaces, which must come through unchanged.
  main.Items = {{L"Notes", L"\\Windows\\notes.exe", L"", L"", 0, 0},
                {L"Field Map", L"\\Program Files\\Field Map\\map.exe", L"-open \"site 4\" -x",
                 L"\\Program Files\\Field Map\\map.dll", 3, 0}};
  // The last character lies beyond U+FFFF and takes two units in UTF-16.
  c.Groups[2].Name = L"B\u00fcro \U0001F6F0";
  c.Groups[2].Items = {{L"Explorer", L"\\", L"", L"", 0, 0}};
  c.Groups[5].Enabled = 0;
  return c;
}

}  // namespace today
