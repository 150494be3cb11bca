#pragma once
// Starting an entry on this machine, never through a shell:
// - a folder (a device path such as "\My Documents", or a Linux path), or "\": the file
//   explorer, the command line of the setting HKEY_CURRENT_USER\Software\Ombrel
//   "FileExplorer" (default "xdg-open"), with the folder's Linux path after it;
// - a .desktop file: its application, as the desktop starts it (GIO), the arguments
//   passed as its files;
// - an executable file: that program, the arguments split as a shell splits them;
// - any other file: its default application (GIO).
// A start that fails is written to standard error, prefixed with the program's name.
#include <string>
#include <vector>

namespace today {

constexpr const wchar_t* kFileExplorerValue = L"FileExplorer";
constexpr const char* kDefaultFileExplorer = "xdg-open";

// True when the entry was started; false (and a line on stderr) when not.
bool LaunchEntryOnDesktop(const std::wstring& file, const std::wstring& arguments);

// The arguments split as a POSIX shell would split them (quotes, backslashes), with no
// expansion of any kind; nullopt-like false for unbalanced quotes.
bool SplitArguments(const std::string& text, std::vector<std::string>& arguments);

}  // namespace today
