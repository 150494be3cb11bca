#pragma once
// The two entry points of libombrel-today.so, with C linkage so that the Today screen
// finds them by name (dlsym): ELF has no ordinals.
#include "today/TodayScreen.h"

extern "C" {

// The item's window for the Today screen: none when the item is disabled. Loads the
// configuration and creates the (zero-size) child window "Ombrel" of class
// "cOmbrelWndClass" under `parent`; the screen positions and sizes it.
HWND InitializeCustomItem(TODAYLISTITEM* item, HWND parent);

// The dialog procedure of the item's options dialog (template IDD_TODAY_PROGRAM_LIST,
// 500). The screen's settings run it modally; the item opens it modeless, owned by its
// window. Implemented by the options dialog (ProgramListDialog).
INT_PTR CustomItemOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// For the host's --print-config: loads the configuration as the item does and prints it
// as JSON on standard output. 0 on success.
int OmbrelTodayPrintConfig();
}
