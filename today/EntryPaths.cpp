/*
 * Turns an entry's text into a host path by its first character. Both checks go through that
 * mapping, so text without a host path counts as neither a folder nor existing.
 */
#include "today/EntryPaths.h"

#include "platform/DeviceFileSystem.h"
#include "platform/Text.h"

namespace today {

std::optional<std::filesystem::path> EntryHostPath(const std::wstring& file) {
  if (file.empty()) return std::nullopt;
  if (file.front() == L'/') return std::filesystem::path(platform::WideToUtf8(file));
  return platform::ToHostPath(file);
}

bool EntryIsFolder(const std::wstring& file) {
  auto path = EntryHostPath(file);
  std::error_code error;
  return path && std::filesystem::is_directory(*path, error);
}

bool EntryExists(const std::wstring& file) {
  auto path = EntryHostPath(file);
  std::error_code error;
  return path && std::filesystem::exists(*path, error);
}

}  // namespace today
