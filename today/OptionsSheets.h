#pragma once
// The two sheets the list dialog opens: OptionsSheet (the item's look and the group
// names) and SettingsSheet (the look of the current group). Their pages write into the
// configuration when the sheet closes, by Done or Cancel alike.
#include "ui/WinApi.h"

namespace today {

// Command the Import page sends through the settings sheet to the list dialog.
constexpr int kImportCommand = 1012;

void RunOptionsSheet(HWND owner);
// The sheet passes the Import page's request to `owner` as WM_COMMAND kImportCommand,
// then collects its pages and closes.
void RunSettingsSheet(HWND owner);

}  // namespace today
