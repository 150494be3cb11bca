#pragma once
// For tests of the item's dialogs: a device root in a fresh temporary folder, files put
// on it by device path, and readers of the list views in the driver's snapshot.
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/DeviceFileSystem.h"
#include "platform/TestFolder.h"
#include "platform/Text.h"
#include "ui/Snapshot.h"
#include "ui/testing/Driver.h"

namespace today {

class TestDevice {
 public:
  TestDevice() { platform::SetDeviceRoot(folder_.Path()); }
  ~TestDevice() { platform::SetDeviceRoot({}); }

  // A file of `bytes` zero bytes (or the given content) at a device path such as
  // L"\\Windows\\calc.exe"; its folders are made as needed.
  void File(const std::wstring& devicePath, size_t bytes, std::time_t written = 0) const {
    File(devicePath, std::string(bytes, '\0'), written);
  }
  void File(const std::wstring& devicePath, const std::string& content, std::time_t written = 0) const {
    std::filesystem::path host = Host(devicePath);
    std::filesystem::create_directories(host.parent_path());
    platform::TestFolder::Write(host, content);
    if (written) {
      struct timespec times[2] = {{written, 0}, {written, 0}};
      utimensat(AT_FDCWD, host.c_str(), times, 0);
    }
  }
  void Folder(const std::wstring& devicePath) const { std::filesystem::create_directories(Host(devicePath)); }
  std::filesystem::path Host(const std::wstring& devicePath) const {
    std::filesystem::path host = folder_.Path();
    for (const std::wstring& part : Split(devicePath)) host /= platform::WideToUtf8(part);
    return host;
  }

 private:
  static std::vector<std::wstring> Split(const std::wstring& path) {
    std::vector<std::wstring> parts;
    std::wstring part;
    for (wchar_t c : path + L"\\") {
      if (c != L'\\') {
        part += c;
      } else if (!part.empty()) {
        parts.push_back(part);
        part.clear();
      }
    }
    return parts;
  }
  platform::TestFolder folder_;
};

// Column `column` of every row of list view `id` in the window on top.
inline std::vector<std::wstring> ListColumn(const ui::testing::Driver& d, int id, int column = 0) {
  std::vector<std::wstring> texts;
  const ui::WindowState list = d.Control(id);
  if (const auto* state = ui::StateOf<ui::ListViewState>(list))
    for (const ui::ListItemState& item : state->items)
      texts.push_back(size_t(column) < item.texts.size() ? item.texts[size_t(column)] : L"");
  return texts;
}

inline std::vector<std::wstring> ComboItems(const ui::testing::Driver& d, int id) {
  const ui::WindowState combo = d.Control(id);
  const auto* state = ui::StateOf<ui::ComboState>(combo);
  return state ? state->items : std::vector<std::wstring>{};
}

}  // namespace today
