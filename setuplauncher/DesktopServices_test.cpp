// The launcher's view of the desktop without other processes: the manager's
// registration, and a display that is not there.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/Registry.h"
#include "setuplauncher/ManagerLookup.h"
#include "setuplauncher/X11MessageBox.h"
#include "setuplauncher/X11WindowSystem.h"

namespace setuplauncher {
namespace {

namespace fs = std::filesystem;

TEST(ManagerLookup, TheManagerIsTheTextDefaultValueOfItsAppPathsKeyWhenItFits) {
  std::string folder = (fs::temp_directory_path() / "setuplauncher-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  platform::SetHiveFile(platform::Hive::LocalMachine, folder + "/machine.reg");
  // Nothing has been written to the hive file yet, so this is the case of a missing key.
  EXPECT_EQ(FindApplicationManager(), std::nullopt);
  struct Case {
    platform::RegistryValue value;
    std::optional<std::string> found;
  } cases[] = {
      {{platform::RegistryValue::Type::String, L"/opt/sync/CEAPPMGR", 0, {}}, "/opt/sync/CEAPPMGR"},
      {{platform::RegistryValue::Type::String, std::wstring(259, L'a'), 0, {}}, std::string(259, 'a')},
      {{platform::RegistryValue::Type::String, std::wstring(260, L'a'), 0, {}}, std::nullopt},
      {{platform::RegistryValue::Type::String, std::wstring(130, L'\u00e9'), 0, {}},
       std::nullopt},  // 260 bytes
      {{platform::RegistryValue::Type::Dword, L"", 7, {}}, std::nullopt},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same default value. The number case therefore replaces an existing
    // text, and its nullopt comes from the value's type, not from a missing key.
    ASSERT_TRUE(platform::RegSetValue(platform::Hive::LocalMachine, kManagerAppPathsKey, L"", c.value));
    EXPECT_EQ(FindApplicationManager(), c.found);
  }
  platform::SetHiveFile(platform::Hive::LocalMachine, "");
  fs::remove_all(folder);
}

TEST(ManagerLookup, TheRegisteredValueIsReadAsACommandLine) {
  // Just one path counts as an existing file, so the results do not depend on the disk of the
  // machine that runs the test.
  const auto isFile = [](const std::string& path) { return path == "/opt/Sync Tools/CEAPPMGR.EXE"; };
  struct Case {
    const char* value;
    const char* program;
    std::vector<std::string> arguments;
  } cases[] = {
      {"/opt/sync/CEAPPMGR", "/opt/sync/CEAPPMGR", {}},
      {"\"/opt/sync/CEAPPMGR\" -x", "/opt/sync/CEAPPMGR", {"-x"}},
      {"\"/opt/Sync Tools/CEAPPMGR.EXE\"", "/opt/Sync Tools/CEAPPMGR.EXE", {}},
      {"  \"/opt/Sync Tools/CEAPPMGR.EXE\"  -a  \"b c\" d\\\"e  ",
       "/opt/Sync Tools/CEAPPMGR.EXE",
       {"-a", "b c", "d\"e"}},
      {"/opt/Sync Tools/CEAPPMGR.EXE", "/opt/Sync Tools/CEAPPMGR.EXE", {}},  // one existing path with blanks
      {"/opt/sync/CEAPPMGR -x \"\"", "/opt/sync/CEAPPMGR", {"-x", ""}},
      {"\"/opt/sync/CEAPPMGR", "/opt/sync/CEAPPMGR", {}},  // an unclosed quote ends with the value
      {"\"\" -x", "", {"-x"}},
      {"   ", "", {}},
  };
  for (const Case& c : cases) {
    const ManagerCommand command = ParseManagerCommand(c.value, isFile);
    EXPECT_EQ(command.program, c.program) << c.value;
    EXPECT_EQ(command.arguments, c.arguments) << c.value;
  }
}

TEST(X11Desktop, WithoutADisplayNoWindowIsFoundAndNoBoxShown) {
  // Both calls have to report the failed connection through their return values, null and false.
  EXPECT_EQ(X11WindowSystem::Connect(":9999"), nullptr);
  EXPECT_FALSE(ShowX11ErrorBox("text", "caption", ":9999"));
}

}  // namespace
}  // namespace setuplauncher
