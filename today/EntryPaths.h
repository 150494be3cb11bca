#pragma once
// Where an entry's file lies on this machine: a device path ("\Windows\x.exe", or a
// name in the device root) maps under the device root; an absolute Linux path stands as
// it is.
#include <filesystem>
#include <optional>
#include <string>

namespace today {

// nullopt for an empty text or a device path that would leave the device root.
std::optional<std::filesystem::path> EntryHostPath(const std::wstring& file);
bool EntryIsFolder(const std::wstring& file);
bool EntryExists(const std::wstring& file);

}  // namespace today
