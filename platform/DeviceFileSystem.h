#pragma once
// Device paths ("\My Documents\GPS Raw Data\x.grw", "\Storage Card", "gsm_data.txt")
// mapped under one device root: $OMBREL_DEVICE_ROOT, default
// $XDG_DATA_HOME/ombrel/device. No device path maps outside the root.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

void SetDeviceRoot(const std::filesystem::path& root);  // empty: back to the default
std::filesystem::path DeviceRoot();

// nullopt when the device path would leave the root ("..", a drive prefix, NUL).
std::optional<std::filesystem::path> ToHostPath(const std::wstring& devicePath);
std::optional<std::wstring> ToDevicePath(const std::filesystem::path& hostPath);
// ToHostPath, and nullopt as well when the path's symbolic links, followed to the end,
// lead outside the root ("\Windows\outlink" naming /etc). Parts that do not exist yet
// are taken as they stand; a dangling link is followed to where it points.
std::optional<std::filesystem::path> ToHostPathInsideRoot(const std::wstring& devicePath);

bool StorageCardPresent();                         // "\Storage Card" exists
std::optional<std::wstring> ProgramFilesFolder();  // "\Program Files" when it exists

bool DeviceCreateFolder(const std::wstring& devicePath);
bool DeviceExists(const std::wstring& devicePath);

struct DeviceFileEntry {
  std::wstring name;
  bool isFolder = false;
  uint64_t size = 0;
  std::time_t lastWrite = 0;
  bool hidden = false;  // name starts with "."
};
std::optional<std::vector<DeviceFileEntry>> DeviceListFolder(const std::wstring& devicePath);

}  // namespace platform
