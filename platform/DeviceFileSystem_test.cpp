/*
 * Checks the mapping of device paths against real folders, files and links on disk. The fixture
 * makes a TestFolder the device root for each test and afterwards returns to the default, because
 * the root is shared by the whole process. Tables of cases cover path syntax and symbolic links;
 * further tests cover letter case, the optional folders and listings. The last test does without
 * the fixture, as it is about how the root is chosen.
 */
#include "platform/DeviceFileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/TestFolder.h"

namespace platform {
namespace {

class DeviceFileSystemTest : public testing::Test {
 protected:
  void SetUp() override { SetDeviceRoot(folder.Path()); }
  // An override left behind would reach later tests, and DeviceRoot would not look at the
  // environment at all.
  void TearDown() override { SetDeviceRoot({}); }
  TestFolder folder;
};

TEST_F(DeviceFileSystemTest, DevicePathsMapUnderTheRootAndNeverLeaveIt) {
  struct Case {
    std::wstring device;
    // nullopt stands for a path that must be refused, an empty string for the root itself.
    std::optional<std::string> host;  // relative to the root
  } cases[] = {
      {L"\\My Documents\\GPS Raw Data\\x.grw", "My Documents/GPS Raw Data/x.grw"},
      {L"gsm_data.txt", "gsm_data.txt"},
      {L"\\", ""},
      {L"\\Windows\\.\\Ombrel.dat", "Windows/Ombrel.dat"},
      {L"\\\\Windows//Ombrel.dat", "Windows/Ombrel.dat"},
      {L"..\\etc\\passwd", std::nullopt},
      {L"\\My Documents\\..\\..\\x", std::nullopt},
      {L"\\a\\..", std::nullopt},
      {L"C:\\Windows\\x", std::nullopt},
      {L"\\Storage Card\\file.txt:stream", std::nullopt},
      {std::wstring(L"a\0b", 3), std::nullopt},
      {L"../../etc", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto host = ToHostPath(c.device);
    if (!c.host) {
      EXPECT_FALSE(host) << std::string(c.device.begin(), c.device.end());
    } else {
      ASSERT_TRUE(host);
      // Joining an empty path would add a trailing separator and make the paths unequal, so the
      // root is compared directly.
      EXPECT_EQ(*host, c.host->empty() ? folder.Path() : folder.Path() / *c.host);
    }
  }
  EXPECT_EQ(ToDevicePath(folder.Path() / "My Documents" / "a.txt"), L"\\My Documents\\a.txt");
  EXPECT_EQ(ToDevicePath(folder.Path()), L"\\");
  // As text this starts with the root; only after normalizing does it show as a neighbour.
  EXPECT_EQ(ToDevicePath(folder.Path() / ".." / "outside"), std::nullopt);
  EXPECT_EQ(ToDevicePath("/etc/passwd"), std::nullopt);
}

TEST_F(DeviceFileSystemTest, LinksThatLeadOutsideTheRootAreRefusedWhereverTheyAre) {
  namespace fs = std::filesystem;
  // Beside the test's folder (every TestFolder of a test is the same folder).
  const fs::path outside = folder.Path().string() + "-outside";
  // The folder's name begins with the root's whole name, so a check that compared characters
  // instead of path parts would take it for inside.
  fs::create_directories(outside);
  TestFolder::Write(outside / "secret", "host file");
  fs::create_directories(folder / "Windows");
  fs::create_directories(folder / "My Documents");
  fs::create_symlink(outside, folder / "Windows" / "outlink");
  // From Windows, one step up is the root and two steps are the folder above it.
  fs::create_symlink("../..", folder / "Windows" / "uplink");
  // This one climbs as well but comes down again inside the root, so ".." in a link is no reason
  // to refuse it.
  fs::create_symlink("../My Documents", folder / "Windows" / "inlink");
  // The target does not exist, yet a file created through the link would land outside, so the link
  // must be refused.
  fs::create_symlink(outside / "not-there", folder / "Windows" / "dangling-out");
  fs::create_symlink("missing.txt", folder / "Windows" / "dangling-in");
  // Two links that name each other lead nowhere; the limit on followed links ends the search.
  fs::create_symlink("loop-b", folder / "Windows" / "loop-a");
  fs::create_symlink("loop-a", folder / "Windows" / "loop-b");
  fs::create_symlink(outside / "secret", folder / "Windows" / "file-out");
  struct Case {
    std::wstring device;
    bool inside;
  } cases[] = {
      {L"\\", true},
      {L"\\Windows", true},
      {L"\\Windows\\new file.txt", true},  // need not exist
      {L"\\Windows\\outlink", false},
      {L"\\Windows\\outlink\\secret", false},
      {L"\\Windows\\outlink\\new", false},
      {L"\\Windows\\file-out", false},
      {L"\\Windows\\uplink", false},
      {L"\\Windows\\uplink\\x", false},
      {L"\\Windows\\inlink", true},
      {L"\\Windows\\inlink\\notes.txt", true},
      {L"\\Windows\\dangling-out", false},
      {L"\\Windows\\dangling-in", true},
      {L"\\Windows\\loop-a", false},
      {L"..\\etc", false},
  };
  for (const auto& c : cases) {
    const auto host = ToHostPathInsideRoot(c.device);
    EXPECT_EQ(host.has_value(), c.inside) << std::string(c.device.begin(), c.device.end());
    if (host) {
      EXPECT_EQ(*host, *ToHostPath(c.device));  // the links themselves stay in the path
    }
  }

  // A root that is itself a link: what lies inside it is inside.
  fs::create_symlink(folder.Path(), outside / "root");
  // Now the root's own name lies in the outside folder. The first link must still count as inside
  // and the second as outside, which holds only if the root is resolved like the path.
  SetDeviceRoot(outside / "root");
  EXPECT_TRUE(ToHostPathInsideRoot(L"\\Windows\\inlink"));
  EXPECT_FALSE(ToHostPathInsideRoot(L"\\Windows\\outlink"));
  // The folder lies beside the TestFolder, not in it, so it is removed here.
  fs::remove_all(outside);
}

TEST_F(DeviceFileSystemTest, NamesIgnoreCaseLikeTheDevice) {
  ASSERT_TRUE(DeviceCreateFolder(L"\\Windows"));
  TestFolder::Write(folder / "Windows" / "Ombrel.dat", "x");
  // Both the folder and the file come back in their spelling on disk, not in the one asked for.
  EXPECT_EQ(ToHostPath(L"\\windows\\ombrel.DAT"), folder.Path() / "Windows" / "Ombrel.dat");
  EXPECT_TRUE(DeviceExists(L"\\WINDOWS\\Ombrel.dat"));
  // Without a match the name is used as given, and no such file exists.
  EXPECT_FALSE(DeviceExists(L"\\Windows\\Other.dat"));
}

TEST_F(DeviceFileSystemTest, StorageCardAndProgramFilesExistOnlyWithTheirFolders) {
  EXPECT_FALSE(StorageCardPresent());
  // With no folder there is no value at all, rather than a path that leads nowhere.
  EXPECT_EQ(ProgramFilesFolder(), std::nullopt);
  ASSERT_TRUE(DeviceCreateFolder(L"\\Storage Card"));
  ASSERT_TRUE(DeviceCreateFolder(L"\\Program Files"));
  EXPECT_TRUE(StorageCardPresent());
  EXPECT_EQ(ProgramFilesFolder(), L"\\Program Files");
  // The longer name must not pass for the card, and as a plain file it blocks the folder of that
  // name below.
  TestFolder::Write(folder / "Storage Card2", "a file, not the card");
  EXPECT_FALSE(DeviceCreateFolder(L"\\Storage Card2")) << "a file is in the way";
  EXPECT_FALSE(DeviceCreateFolder(L"\\..\\escape"));
}

TEST_F(DeviceFileSystemTest, ListsAFolderWithSizesTimesAndHiddenEntries) {
  ASSERT_TRUE(DeviceCreateFolder(L"\\My Documents\\GPS Raw Data"));
  TestFolder::Write(folder / "My Documents" / "notes.txt", "12345");
  TestFolder::Write(folder / "My Documents" / ".hidden", "");
  const auto entries = DeviceListFolder(L"\\My Documents");
  ASSERT_TRUE(entries);
  // The inner folder is listed but not entered: it, notes.txt and .hidden make three.
  ASSERT_EQ(entries->size(), 3u);
  // The order is fixed by character code: "." is 46, "G" 71 and "n" 110.
  EXPECT_EQ((*entries)[0].name, L".hidden");
  EXPECT_TRUE((*entries)[0].hidden);
  EXPECT_EQ((*entries)[1].name, L"GPS Raw Data");
  EXPECT_TRUE((*entries)[1].isFolder);
  EXPECT_EQ((*entries)[2].name, L"notes.txt");
  EXPECT_EQ((*entries)[2].size, 5u);
  EXPECT_FALSE((*entries)[2].hidden);
  // The time must be within a minute of now, which leaves room for a slow machine or a coarse file
  // clock.
  EXPECT_LE(std::abs(static_cast<long>((*entries)[2].lastWrite - std::time(nullptr))), 60);
  // A file and a missing folder both give nullopt, which differs from the empty list of an empty
  // folder.
  EXPECT_FALSE(DeviceListFolder(L"\\My Documents\\notes.txt"));
  EXPECT_FALSE(DeviceListFolder(L"\\Missing"));
}

// Each step adds a source that outranks the one before: the data folder, then OMBREL_DEVICE_ROOT,
// then SetDeviceRoot. Lower sources stay set meanwhile, so each check also shows which one wins.
TEST(DeviceRoot, FollowsTheEnvironment) {
  setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
  unsetenv("OMBREL_DEVICE_ROOT");
  EXPECT_EQ(DeviceRoot(), "/tmp/xdg-data/ombrel/device");
  setenv("OMBREL_DEVICE_ROOT", "/tmp/device-root", 1);
  EXPECT_EQ(DeviceRoot(), "/tmp/device-root");
  SetDeviceRoot("/tmp/set-root");
  EXPECT_EQ(DeviceRoot(), "/tmp/set-root");
  SetDeviceRoot({});
  unsetenv("OMBREL_DEVICE_ROOT");
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace platform
