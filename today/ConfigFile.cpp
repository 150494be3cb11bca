// ReadConfigFile and WriteConfigFile: the configuration file on the device file system.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/DeviceFileSystem.h"
#include "today/AtomicFile.h"
#include "today/ConfigFileFormat.h"
#include "today/LauncherConfigStore.h"

bool ReadConfigFile(LauncherConfig& config) {
  std::optional<std::filesystem::path> path = platform::ToHostPath(today::kConfigFilePath);
  std::error_code error;
  if (!path || !std::filesystem::is_regular_file(*path, error)) return false;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return false;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  return today::ParseConfigFileBytes(bytes, config);
}

bool WriteConfigFile(const LauncherConfig& config) {
  std::optional<std::filesystem::path> path = platform::ToHostPath(today::kConfigFilePath);
  if (!path) return false;
  // The device always has its \Windows folder; a fresh device root may not yet.
  std::error_code error;
  if (!std::filesystem::is_directory(path->parent_path(), error)) platform::DeviceCreateFolder(L"\\Windows");
  return today::ReplaceFileAtomically(*path, today::FormatConfigFileBytes(config));
}
