#pragma once
// A settings store of its own for each test: the user hive and the key file in a
// temporary folder, restored to the defaults afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/SettingsStore.h"
#include "platform/Registry.h"
#include "platform/TestFolder.h"

namespace app::testing {

class TemporaryStore {
 public:
  TemporaryStore() {
    unsetenv("OMBREL_KEY_FILE");  // the key then lives beside the hive, in the folder
    platform::SetHiveFile(platform::Hive::CurrentUser, Hive().string());
  }
  ~TemporaryStore() { platform::SetHiveFile(platform::Hive::CurrentUser, ""); }
  std::filesystem::path Hive() const { return folder_ / "user.reg"; }
  std::string Text() const { return platform::TestFolder::Read(Hive()); }
  void WriteText(const std::string& text) const { platform::TestFolder::Write(Hive(), text); }
  static std::wstring SectionKey() { return L"Software\\Veltaro\\GNSS Ombrel\\Settings"; }
  static std::optional<platform::RegistryValue> Value(const std::wstring& name) {
    return platform::RegQueryValue(platform::Hive::CurrentUser, SectionKey(), name);
  }
  // A hive file holding the settings section with the given value lines.
  void WriteSection(const std::string& lines) const {
    WriteText(
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\Software\\Veltaro\\GNSS Ombrel\\Settings]\n" +
        lines);
  }
  const platform::TestFolder& Folder() const { return folder_; }

 private:
  platform::TestFolder folder_;
};

}  // namespace app::testing
