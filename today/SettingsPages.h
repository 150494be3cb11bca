#pragma once
// The pages of the options and settings sheets: which template each one is, which
// controls edit which setting, the texts they show, and how their controls are filled
// from the configuration and copied back into it.
#include <array>

#include "today/LauncherConfig.h"
#include "ui/WinApi.h"

namespace today {

enum class SheetPage {
  About,
  Language,
  Groups,
  System,
  Tab,
  SettingsIcon,
  Icon,
  Margins,
  Skin,
  Skin2,
  Import
};
constexpr int kSheetPageCount = 11;

struct SheetTab {
  int textIndex;   // the tab's label in UiTextTable
  int templateId;  // 0: a tab without a page
  SheetPage page;
};

// The window of each page while its sheet is open: empty until the page is first shown.
// Both sheets share them; they are cleared whenever a sheet opens or closes.
std::array<HWND, kSheetPageCount>& SheetPageWindows();

// Creates the page as a child of the sheet, filled from the configuration (the settings
// pages edit group `group`), with its texts set.
HWND CreateSheetPage(HWND sheet, SheetPage page);

// Copies the controls of every page that exists into the configuration: texts up to 255
// characters, numbers as unsigned decimals (an empty or invalid box gives 0), check boxes
// as 0/1. An icon size below 8 becomes 16 and one above 72 becomes 72; the item height is
// raised to the item's minimum.
void CollectPageValues(LauncherConfig& config = TheLauncherConfig());

// Destroys the pages and clears their windows.
void DestroySheetPages();

// The group the settings pages edit: the current group of the item and the list dialog.
int SettingsGroup();

}  // namespace today
