#pragma once
// Loading and saving the configuration: the file \Windows\Ombrel.dat on the device file
// system is the primary store; the registry tree HKEY_CURRENT_USER\Software\Ombrel is
// read only when the file is missing or invalid and written only when the file cannot
// be written. Every operation works on the library's configuration unless given another.
#include <cstddef>
#include <string>

#include "today/LauncherConfig.h"
#include "today/MessageSink.h"

namespace today {
inline constexpr const wchar_t* kConfigFilePath = L"\\Windows\\Ombrel.dat";
inline constexpr const wchar_t* kRegistryRoot = L"Software\\Ombrel";
// The largest configuration file that is read, and so the largest that is written.
inline constexpr size_t kMaxConfigFileBytes = 1024 * 1024;

// "Software\Ombrel\FileList" for group 0, "...\FileList1" to "...\FileList7" after it.
std::wstring FileListKey(int group);
std::wstring GroupSettingKey(int group);

// The fifteen global settings that have registry values, read from and written to
// Software\Ombrel. A value that is missing keeps the current setting.
void ReadRegistryGlobals(LauncherConfig& config);
void WriteRegistryGlobals(const LauncherConfig& config);

// Replaces the file with bytes already formatted; false (and the file untouched) when it
// cannot be created or the bytes are more than the reader takes.
bool WriteConfigFileBytes(const std::string& bytes);
}  // namespace today

// The file first; when it is missing or invalid, the registry over what the file gave.
// `whyFileNotUsed`, when given, says why a file that is there was not used.
void LoadLauncherConfig(LauncherConfig& config = TheLauncherConfig(), std::string* whyFileNotUsed = nullptr);
// Clears the registry lists, then writes the file, or the registry when that fails.
// A configuration too large to be read back is not saved at all: the owner is told,
// the stored one stays as it was, and the result is false.
bool SaveLauncherConfig(today::MessageSink& owner, const LauncherConfig& config = TheLauncherConfig());

// Only a regular file of at most 1 MiB is read. `whyNotUsed`, when given, says (with the
// path) why a file that is there was not used; it stays empty for a missing file.
bool ReadConfigFile(LauncherConfig& config = TheLauncherConfig(), std::string* whyNotUsed = nullptr);
// Replaces the file atomically; false (and the old file untouched) when it cannot, or
// when the file would be larger than kMaxConfigFileBytes.
bool WriteConfigFile(const LauncherConfig& config = TheLauncherConfig());

void ReadRegistryConfig(LauncherConfig& config = TheLauncherConfig());
void DeleteRegistryLists(today::MessageSink& owner);
void WriteRegistryLists(const LauncherConfig& config = TheLauncherConfig());
