#pragma once
#include <optional>
#include <string>

namespace setuplauncher {

// The application manager's registration: the default value of this key under
// HKEY_LOCAL_MACHINE names the program.
inline constexpr const wchar_t* kManagerAppPathsKey =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE";
inline constexpr size_t kManagerPathBufferBytes = 260;  // with its terminator

// The manager's path, or nullopt when the key or its text value is missing or the text
// does not fit the buffer.
std::optional<std::string> FindApplicationManager();

}  // namespace setuplauncher
