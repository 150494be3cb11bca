/*
 * Sets mappings in the process, the environment and the settings store, then runs a table of names
 * through ResolvePortPath and compares the paths.
 */
#include "platform/PortMap.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Registry.h"
#include "platform/TestFolder.h"

namespace {

TEST(PortMap, MapsPortNamesAndLeavesPathsAlone) {
  platform::TestFolder folder;
  // The store is moved to a file in the temporary folder, so the user's own settings are not
  // written.
  platform::SetHiveFile(platform::Hive::CurrentUser, (folder / "user.reg").string());
  ASSERT_TRUE(platform::RegSetString(platform::Hive::CurrentUser, L"Software\\Ombrel\\Ports", L"COM5",
                                     L"/dev/rfcomm0"));
  // COM1 also gets a variable below, and the table expects that one, which shows that the
  // environment goes before the store.
  ASSERT_TRUE(platform::RegSetString(platform::Hive::CurrentUser, L"Software\\Ombrel\\Ports", L"COM1",
                                     L"/dev/ignored"));
  setenv("OMBREL_PORT_COM1", "/dev/ttyUSB7", 1);
  platform::SetPortMapping(L"COM3:", "/tmp/sim-board");
  struct Case {
    std::wstring name;
    std::string path;
  } cases[] = {
      {L"COM3:", "/tmp/sim-board"},                               // this process's mapping
      {L"com3", "/tmp/sim-board"},   {L"COM1:", "/dev/ttyUSB7"},  // the environment
      {L"COM9:", "/dev/ttyS8"},                                   // unmapped: the machine's n-th port
      {L"/dev/pts/4", "/dev/pts/4"}, {L"COMX:", "COMX:"},        {L"COM3:extra", "COM3:extra"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ResolvePortPath(c.name), c.path);
  // ResolvePortPath still finds a path for COM9, but that is its fallback and does not count as a
  // mapping.
  EXPECT_EQ(platform::MappedPortPath(L"COM9:"), std::nullopt);
  platform::SetPortMapping(L"COM3:", "");
  EXPECT_EQ(platform::MappedPortPath(L"COM3:"), std::nullopt);
  unsetenv("OMBREL_PORT_COM1");
  platform::SetHiveFile(platform::Hive::CurrentUser, "");
}

}  // namespace
