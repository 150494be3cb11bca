// Starting entries without a shell: programs with shell-style arguments, device and
// Linux paths, .desktop files through GIO, folders in the file explorer setting, and the
// failures that start nothing.
#include "today/EntryLauncher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/DeviceFileSystem.h"
#include "platform/Registry.h"
#include "platform/TestFolder.h"
#include "platform/Text.h"
#include "today/LauncherConfigStore.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own device root and registry file in a temporary folder, plus a script that
// records the arguments it was started with.
class EntryLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetDeviceRoot(folder_.Path() / "device");
    platform::SetHiveFile(platform::Hive::CurrentUser, (folder_.Path() / "user.reg").string());
    fs::create_directories(folder_.Path() / "device" / "Programs");
    fs::create_directories(folder_.Path() / "device" / "My Documents");
    // The test program: one line per argument, in a marker file.
    tool_ = folder_.Path() / "device" / "Programs" / "tool";
    // The script writes to a ".part" file and then renames it. StartedWith polls for the final
    // name, so it can't read a half-written list.
    std::ofstream(tool_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                         << Marker().string() << ".part'\nmv '" << Marker().string() << ".part' '"
                         << Marker().string() << "'\n";
    chmod(tool_.c_str(), 0755);
  }
  // The root and the hive file are set through free functions and would outlast the fixture, so
  // they are put back to empty for later tests.
  void TearDown() override {
    platform::SetDeviceRoot({});
    platform::SetHiveFile(platform::Hive::CurrentUser, "");
  }
  fs::path Marker() const { return folder_.Path() / "started"; }
  // The arguments the test program got, once it has run (up to 5 s); nullopt if it did not.
  std::optional<std::vector<std::string>> StartedWith() {
    // 500 rounds of 10 ms make the 5 seconds. The wait is needed because a launch returns without
    // waiting for the program to finish.
    for (int i = 0; i < 500 && !fs::exists(Marker()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!fs::exists(Marker())) return std::nullopt;
    // A program started without arguments leaves an empty file, which gives an empty list,
    // distinct from the nullopt of a program that never ran.
    std::ifstream in(Marker());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Removing the marker lets the next case in the same test wait for its own start instead of
    // finding this one.
    fs::remove(Marker());
    return lines;
  }
  std::wstring Wide(const fs::path& p) const { return platform::Utf8ToWide(p.string()); }

  platform::TestFolder folder_;
  fs::path tool_;
};

TEST_F(EntryLauncherTest, ProgramsGetTheirArgumentsSplitAsAShellWouldWithoutOne) {
  struct Case {
    std::wstring file;
    std::wstring arguments;
    std::vector<std::string> expected;
  };
  // In the second case 'it', an escaped quote and 's' join into the single word it's, and the
  // escaped space keeps "a b" together. In the last case a shell would run touch and expand the
  // star. Here the text is only cut at blanks, so "$(touch" and "pwned)" arrive as two plain
  // words.
  const Case cases[] = {
      {Wide(tool_), L"", {}},
      {Wide(tool_), L"one \"two three\" 'it'\\''s' a\\ b", {"one", "two three", "it's", "a b"}},
      {L"\\Programs\\tool", L"--device-path", {"--device-path"}},
      {L"\\programs\\TOOL", L"x", {"x"}},  // device paths ignore case, as the handheld's do
      {Wide(tool_), L"$(touch pwned) `id` ;rm *", {"$(touch", "pwned)", "`id`", ";rm", "*"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.file + L" " + c.arguments));
    ASSERT_TRUE(today::LaunchEntryOnDesktop(c.file, c.arguments));
    EXPECT_EQ(StartedWith(), c.expected);
  }
  // A command that did run could have left its file in the device root or in the working
  // directory, so both are checked.
  EXPECT_FALSE(fs::exists(folder_.Path() / "device" / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(EntryLauncherTest, DesktopFilesStartTheirApplication) {
  const fs::path desktop = folder_.Path() / "device" / "Programs" / "Tool.desktop";
  // GIO puts the launched files in place of %F, after the fixed argument. The file /tmp/a.txt need
  // not exist, since making a GFile does not touch the disk.
  std::ofstream(desktop) << "[Desktop Entry]\nType=Application\nName=Tool\nExec=" << tool_.string()
                         << " --from-desktop %F\n";
  ASSERT_TRUE(today::LaunchEntryOnDesktop(L"\\Programs\\Tool.desktop", L"/tmp/a.txt"));
  EXPECT_EQ(StartedWith(), (std::vector<std::string>{"--from-desktop", "/tmp/a.txt"}));
}

TEST_F(EntryLauncherTest, FoldersOpenInTheFileExplorerSetting) {
  // The test program stands as the explorer, with an argument of its own to show that the setting
  // is split and the folder comes last.
  ASSERT_TRUE(platform::RegSetString(platform::Hive::CurrentUser, today::kRegistryRoot,
                                     today::kFileExplorerValue, Wide(tool_) + L" --explore"));
  const fs::path root = platform::DeviceRoot();
  struct Case {
    std::wstring file;
    fs::path opened;
  };
  // The cases cover a device folder, the device root written as a lone backslash, and an absolute
  // Linux path.
  for (const Case& c : {Case{L"\\My Documents", root / "My Documents"}, Case{L"\\", root},
                        Case{Wide(folder_.Path()), folder_.Path()}}) {
    SCOPED_TRACE(platform::WideToUtf8(c.file));
    // The entry's own arguments must not reach the explorer, which the exact list below confirms.
    ASSERT_TRUE(today::LaunchEntryOnDesktop(c.file, L"ignored"));
    EXPECT_EQ(StartedWith(), (std::vector<std::string>{"--explore", c.opened.string()}));
  }
}

TEST_F(EntryLauncherTest, FailuresStartNothingAndSaySo) {
  struct Case {
    std::wstring file, arguments;
  };
  // These fail at different points: a file that does not exist, quotes that do not close, a path
  // that leaves the device root, and an empty text.
  for (const Case& c : {Case{L"\\Programs\\missing", L""}, Case{Wide(tool_), L"\"unbalanced"},
                        Case{L"..\\..\\etc\\passwd", L""}, Case{L"", L""}}) {
    SCOPED_TRACE(platform::WideToUtf8(c.file));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(today::LaunchEntryOnDesktop(c.file, c.arguments));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot start"), std::string::npos) << said;
  }
  // The setting is a well-formed command line whose program does not exist, so splitting succeeds
  // and the start itself fails.
  ASSERT_TRUE(platform::RegSetString(platform::Hive::CurrentUser, today::kRegistryRoot,
                                     today::kFileExplorerValue, (folder_.Path() / "no-explorer").wstring()));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(today::LaunchEntryOnDesktop(L"\\My Documents", L""));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("file explorer"), std::string::npos);
  // One check at the end covers all the cases above, since nothing in this test removes the
  // marker.
  EXPECT_FALSE(fs::exists(Marker()));
}

}  // namespace
