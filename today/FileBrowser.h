#pragma once
// The file and folder browsers of the item's dialogs: small full-screen dialogs over the
// device file system ("\" is the device root). Both open in the folder the last one
// ended in; neither shows or returns a path outside the root.
#include <string>

#include "ui/WinApi.h"

// Runs the file browser; on success `path` is the current folder + "\" + the chosen
// name (the file need not exist).
bool BrowseForFile(HWND owner, std::wstring& path);
// Runs the folder browser; on success `folder` is the folder chosen ("" for the root).
bool BrowseForFolder(HWND owner, std::wstring& folder);

namespace today {
// The folder both browsers share; "" (the root) when the library is loaded.
std::wstring& BrowserCurrentFolder();
}  // namespace today
