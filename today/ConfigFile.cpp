// ReadConfigFile and WriteConfigFile: the configuration file on the device file system.
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/DeviceFileSystem.h"
#include "platform/SettingsFiles.h"
#include "today/ConfigFileFormat.h"
#include "today/LauncherConfigStore.h"

namespace {
// The file of eight groups of items is a few hundred kilobytes at most (README.md).
constexpr size_t kMaxConfigFileBytes = 1024 * 1024;
// A configuration file written for the first time; an existing one keeps its mode.
constexpr int kNewConfigFileMode = 0644;
}  // namespace

bool ReadConfigFile(LauncherConfig& config, std::string* whyNotUsed) {
  std::optional<std::filesystem::path> path = platform::ToHostPath(today::kConfigFilePath);
  if (!path) return false;
  std::string reason;
  std::optional<std::string> bytes = platform::ReadRegularFile(*path, kMaxConfigFileBytes, &reason);
  if (!bytes) {
    // A missing file is the usual case on a fresh device: nothing to say.
    if (errno != ENOENT && whyNotUsed) *whyNotUsed = path->string() + " is not used: " + reason;
    return false;
  }
  if (today::ParseConfigFileBytes(*bytes, config, &reason)) return true;
  if (whyNotUsed) *whyNotUsed = path->string() + " is not used: " + reason;
  return false;
}

bool WriteConfigFile(const LauncherConfig& config) {
  std::optional<std::filesystem::path> path = platform::ToHostPath(today::kConfigFilePath);
  if (!path) return false;
  // The device always has its \Windows folder; a fresh device root may not yet.
  std::error_code error;
  if (!std::filesystem::is_directory(path->parent_path(), error)) platform::DeviceCreateFolder(L"\\Windows");
  const std::string bytes = today::FormatConfigFileBytes(config);
  return platform::ReplaceFileAtomically(*path, bytes, kNewConfigFileMode, nullptr);
}
