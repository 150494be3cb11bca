#pragma once
// The GNSS service program of the board handheld: "Lumisect.exe" in the folder
// "GNSS Lumisect" of the program-files folder, started with "-f" when it is not running.
#include <string>
#include <vector>

namespace app {

inline constexpr const wchar_t* kGnssServiceExecutable = L"Lumisect.exe";
inline constexpr const wchar_t* kGnssServiceArguments = L"-f";
inline constexpr unsigned kGnssServiceStartWaitMs = 5000;

// A process whose executable name, after its last backslash, is "Lumisect.exe" in any case.
bool IsGnssServiceRunning(const std::vector<std::wstring>& processNames);
// The device path of the program inside the program-files folder.
std::wstring GnssServicePath(const std::wstring& programFilesFolder);

}  // namespace app
