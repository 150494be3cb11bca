#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace setuplauncher {

// The application manager's registration: the default value of this key under
// HKEY_LOCAL_MACHINE names the program.
inline constexpr const wchar_t* kManagerAppPathsKey =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE";
inline constexpr size_t kManagerPathBufferBytes = 260;  // with its terminator

// The manager's path, or nullopt when the key or its text value is missing or the text
// does not fit the buffer.
std::optional<std::string> FindApplicationManager();

// The registered value read as a command line, as Windows reads App Paths values: a
// quoted program ("\"/opt/sync/CEAPPMGR\" -x") or, unquoted, the whole value when it
// names an existing file (a path with blanks), else the text up to the first blank; the
// rest are arguments, split at blanks outside double quotes (\" is a quote character).
// An empty program means there is none.
struct ManagerCommand {
  std::string program;
  std::vector<std::string> arguments;
};
ManagerCommand ParseManagerCommand(const std::string& value,
                                   const std::function<bool(const std::string&)>& isFile);

}  // namespace setuplauncher
