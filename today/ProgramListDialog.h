#pragma once
// The options dialog of the item (template 500, procedure CustomItemOptionsDlgProc) and
// the dialogs it opens for one entry.
#include <string>

#include "ui/WinApi.h"

namespace today {

// Edits row `row` of the list (-1: a new row, appended on Done); true when Done closed it.
bool ItemEditDialog(HWND owner, HWND list, int row);

// The icon choice of an entry: the file that supplies the icon (empty: the entry's own
// file `filePath`) and the icon's resource number. True when Done closed the dialog;
// Cancel keeps the number, and a path chosen with "..." stays chosen.
bool IconScanDialog(HWND owner, const std::wstring& filePath, std::wstring& iconPath, int& number);

// Asks, then appends every file under `folder` (recursively, hidden files left out) to
// the list as a selected row, asking again before the 200th, 400th, ... file.
void ImportShortcuts(HWND owner, HWND list, const std::wstring& folder);

// The largest number of candidates one Next or Previous tries, and the last number.
constexpr int kIconScanCandidates = 1000;
constexpr int kLastIconNumber = 65535;

}  // namespace today
