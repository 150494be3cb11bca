// ReadConfigFile and WriteConfigFile: the configuration file on the device file system.
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/DeviceFileSystem.h"
#include "platform/SettingsFiles.h"
#include "today/ConfigFileFormat.h"
#include "today/LauncherConfigStore.h"

namespace {
// A configuration file written for the first time; an existing one keeps its mode.
constexpr int kNewConfigFileMode = 0644;
}  // namespace

bool ReadConfigFile(LauncherConfig& config, std::string* whyNotUsed) {
  std::optional<std::filesystem::path> path = platform::ToHostPath(today::kConfigFilePath);
  if (!path) return false;
  std::string reason;
  std::optional<std::string> bytes = platform::ReadRegularFile(*path, today::kMaxConfigFileBytes, &reason);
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
  return today::WriteConfigFileBytes(today::FormatConfigFileBytes(config));
}

namespace today {

bool WriteConfigFileBytes(const std::string& bytes) {
  // What the reader would refuse is never written: the file there stays readable.
  if (bytes.size() > kMaxConfigFileBytes) return false;
  std::optional<std::filesystem::path> path = platform::ToHostPath(kConfigFilePath);
  if (!path) return false;
  // The device always has its \Windows folder; a fresh device root may not yet.
  std::error_code error;
  if (!std::filesystem::is_directory(path->parent_path(), error)) platform::DeviceCreateFolder(L"\\Windows");
  // Under the lock every save takes, the temporaries of saves killed before their rename
  // are removed.
  const platform::WriterLock lock(*path);
  return platform::ReplaceLockedFile(lock, *path, bytes, kNewConfigFileMode, nullptr);
}

}  // namespace today
