#pragma once
// The text of the configuration file (UTF-16LE on disk, CR LF line ends), read and
// written on wide strings so that the layout can be tested without a file.
#include <string>
#include <string_view>

#include "today/LauncherConfig.h"

namespace today {

inline constexpr int kConfigFileVersion = 1204;  // what the writer writes
inline constexpr int kOldestConfigFileVersion = 1200;

// Reads the text over `config`. On failure every value read before the fault stays in
// place, as the registry is then read over it; `reason` says where and why it stopped.
bool ParseConfigFileText(std::wstring_view text, LauncherConfig& config, std::string* reason = nullptr);
// The same, from the file's bytes.
bool ParseConfigFileBytes(std::string_view utf16leBytes, LauncherConfig& config,
                          std::string* reason = nullptr);

std::wstring FormatConfigFileText(const LauncherConfig& config);
std::string FormatConfigFileBytes(const LauncherConfig& config);

// Leading decimal digits with an optional sign (blanks before them are skipped); no
// digits gives 0, values beyond the int range saturate.
int ParseLeadingInt(std::wstring_view line);

}  // namespace today
