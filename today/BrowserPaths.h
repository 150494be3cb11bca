#pragma once
// Folder paths of the file and folder browsers. A folder is a device path without a
// trailing "\" ("\Windows\Start Menu"); the empty text is the root. Every path these
// functions give stays inside the device root, whatever ".." parts they were given.
#include <string>
#include <vector>

namespace today {

// "\", "/", empty and "." parts are dropped and ".." goes up one folder, never above the
// root: "\Windows\..\..\etc" gives "\etc", "\.." and "" give "".
std::wstring NormalizeFolder(const std::wstring& path);
// The folder cut at its last "\"; the root when that is its first character.
std::wstring ParentFolder(const std::wstring& folder);
// folder + "\" + name, normalised: a typed "..\x" or "\x" never leads outside the root.
std::wstring JoinDevicePath(const std::wstring& folder, const std::wstring& name);
// The drop-down of the path's folders: "\" and then each folder name in order.
std::vector<std::wstring> FolderCrumbs(const std::wstring& folder);
// The folder that the drop-down entry `chosen` stands for: "\" joined with the entries
// from the second up to the chosen one; entry 0 is the root.
std::wstring FolderFromCrumbs(const std::vector<std::wstring>& crumbs, int chosen);

}  // namespace today
