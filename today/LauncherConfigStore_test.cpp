/*
 * Runs the configuration's loading and saving against real files: a temporary folder serves as the
 * device's file system and holds the registry file beside it. The tests cover which store wins on
 * loading, what a refused file leaves behind, and what a save writes, removes or keeps when the
 * file, the registry or the size limit gets in the way. Expected results come from
 * Fixture1204Config and from stored data files that are compared byte for byte. Most tests load
 * into a configuration of their own, so that the shared one does not carry values from test to
 * test.
 */
#include "today/LauncherConfigStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <tuple>
#include <vector>

#include "platform/DeviceFileSystem.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "today/ConfigFileFormat.h"
#include "today/TestConfigs.h"

namespace today {
namespace {

namespace fs = std::filesystem;
using platform::Hive;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Makes missing parent folders and replaces an existing file. The stream is a temporary, so the
// bytes are flushed and the file closed before the function returns.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Keeps the messages in the order they were shown, so that tests can check their number, wording
// and icon without a dialog.
struct RecordingSink : MessageSink {
  std::vector<std::tuple<std::wstring, std::wstring, MessageIcon>> shown;
  void ShowMessage(const std::wstring& text, const std::wstring& caption, MessageIcon icon) override {
    shown.emplace_back(text, caption, icon);
  }
};

// The fixture file with one line (1-based) replaced.
std::string FixtureWithLine(size_t line, const std::wstring& text) {
  std::wstring all = FormatConfigFileText(Fixture1204Config());
  size_t start = 0;
  for (size_t i = 1; i < line; ++i) start = all.find(L"\r\n", start) + 2;
  // The line end stays, so the lines after it keep their numbers and the reader's messages can be
  // checked against them.
  all.replace(start, all.find(L"\r\n", start) - start, text);
  return platform::ToUtf16Le(all);
}

// Gives each test an empty device folder and a registry file that does not exist yet, both under
// one temporary root.
class LauncherConfigStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "today-store-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, which is why the pattern is a
    // modifiable string.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "device");
    platform::SetDeviceRoot(root_ / "device");
    // UserHivePath is built from root_, so root_ has to be set first.
    platform::SetHiveFile(Hive::CurrentUser, UserHivePath());
  }
  void TearDown() override {
    // The paths are process-wide settings and are reset before the folder they point into is
    // removed.
    platform::SetDeviceRoot({});
    platform::SetHiveFile(Hive::CurrentUser, "");
    fs::remove_all(root_);
  }
  std::string UserHivePath() const { return (root_ / "user.reg").string(); }
  // Where the device path \Windows\Ombrel.dat ends up on the host.
  fs::path DataFile() const { return root_ / "device" / "Windows" / "Ombrel.dat"; }

  // Writes an item as the registry form holds it: the name is the subkey, the rest are its values.
  // The command line is derived from the name, so a mix-up between items would show.
  static void PutItem(int group, const std::wstring& name, const std::wstring& file, uint32_t index) {
    const std::wstring key = FileListKey(group) + L"\\" + name;
    ASSERT_TRUE(platform::RegSetString(Hive::CurrentUser, key, L"FileName", file));
    // The value name has to be spelled exactly like this: the index order test expects it to come
    // back as the item's CommandLine.
    ASSERT_TRUE(platform::RegSetString(Hive::CurrentUser, key, L"CommnadLine", L"-a " + name));
    ASSERT_TRUE(platform::RegSetString(Hive::CurrentUser, key, L"IconPath", L""));
    ASSERT_TRUE(platform::RegSetDword(Hive::CurrentUser, key, L"IconResource", 7));
    ASSERT_TRUE(platform::RegSetDword(Hive::CurrentUser, key, L"Index", index));
  }

  fs::path root_;
};

TEST_F(LauncherConfigStoreTest, WithNeitherFileNorRegistryTheDefaultsStandAndNothingIsWritten) {
  LauncherConfig& config = TheLauncherConfig();
  // Called without arguments to cover the defaults: the shared configuration is the target and no
  // reason is asked for.
  LoadLauncherConfig();
  EXPECT_EQ(config, LauncherConfig());
  const wchar_t* names[] = {L"Main", L"Tools", L"Comm", L"Web", L"Utilities", L"Work", L"Nav", L"Misc"};
  for (int g = 0; g < LauncherConfig::kGroupCount; ++g) {
    EXPECT_EQ(config.Groups[g].Name, names[g]);
    EXPECT_EQ(config.Groups[g].Enabled, 1);
    EXPECT_TRUE(config.Groups[g].Items.empty());
  }
  // Loading has no side effects: it creates neither the registry file nor the data file.
  EXPECT_FALSE(fs::exists(UserHivePath()));
  EXPECT_FALSE(fs::exists(DataFile()));
}

TEST_F(LauncherConfigStoreTest, AReadableFileIsUsedAndTheRegistryIsNotRead) {
  WriteBytes(DataFile(), ReadBytes(std::string(TODAY_TESTDATA_DIR) + "/Ombrel-1200.dat"));
  // This height and the item below are decoys. If the registry were read at all, 77 would replace
  // the file's 90 and group 0 would hold \r.exe.
  ASSERT_TRUE(platform::RegSetDword(Hive::CurrentUser, kRegistryRoot, L"system_height", 77));
  PutItem(0, L"Registry", L"\\r.exe", 0);
  LauncherConfig config;
  LoadLauncherConfig(config);
  EXPECT_EQ(config.ItemHeight, 90);
  ASSERT_EQ(config.Groups[0].Items.size(), 1u);
  EXPECT_EQ(config.Groups[0].Items[0].Name, L"Calc");
  // This and the next value equal the LauncherConfig defaults.
  EXPECT_EQ(config.MenuBarMargin, 0);
  EXPECT_EQ(config.TapEmptyAdvances, 1);
}

// A refused file is not rolled back: values read before the refusal stay in the configuration and
// the registry is laid over them. Each case spoils one line of a valid file, so how far reading
// got depends on where that line stands.
TEST_F(LauncherConfigStoreTest, ARejectedFileLeavesItsEarlierValuesUnderTheRegistry) {
  struct Case {
    const char* what;
    size_t line;
    const wchar_t* text;
    int iconDelay;  // from the file when its globals were taken, else the default
    const char* why;
  } cases[] = {
      {"version 1199", 3, L"1199", 2, "line 3: version 1199 is older than 1200"},
      {"group count 7", 24, L"7", 3, "line 24: not the group count line 8"},
      {"title", 2, L"Ombre", 2, "line 2: not the title line \"Ombrel\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(DataFile(), FixtureWithLine(c.line, c.text));
    ASSERT_TRUE(platform::RegSetDword(Hive::CurrentUser, kRegistryRoot, L"system_height", 77));
    ASSERT_TRUE(platform::RegSetString(Hive::CurrentUser, GroupSettingKey(0), L"groupname", L"Registry"));
    // Repeated for each case under the same key, so it overwrites the earlier entry and the group
    // still ends up with one item.
    PutItem(0, L"Notes", L"\\n.exe", 0);

    LauncherConfig config;
    std::string whyNotUsed;
    LoadLauncherConfig(config, &whyNotUsed);
    // The reason carries the host path of the file and then the line at fault.
    EXPECT_EQ(whyNotUsed, DataFile().string() + " is not used: " + c.why);
    EXPECT_EQ(config.ItemHeight, 77);  // the registry value wins over the file's 120
    EXPECT_EQ(config.IconDelay, c.iconDelay);
    EXPECT_EQ(config.Groups[0].Name, L"Registry");
    ASSERT_EQ(config.Groups[0].Items.size(), 1u);
    EXPECT_EQ(config.Groups[0].Items[0].FileName, L"\\n.exe");
    EXPECT_TRUE(config.Groups[2].Items.empty());  // the file's groups were never read
  }
}

// Covers what may stand at the file's path without being read. Opening a FIFO that has no writer
// would block, and /dev/zero has no end, so a reader that did not check the kind of file first
// would hang here.
TEST_F(LauncherConfigStoreTest, OnlyARegularFileOfBoundedSizeIsReadAndAMissingOneIsNoProblem) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* why;  // "" when nothing is to be said
  } cases[] = {
      {"missing", [](const fs::path&) {}, ""},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "not a regular file (a FIFO)"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "not a regular file (a character device)"},
      {"over 1 MiB",
       [](const fs::path& p) {
         // Starts as a valid file, then grows to 1048577 bytes, one more than the limit.
         WriteBytes(p, platform::ToUtf16Le(FormatConfigFileText(Fixture1204Config())));
         fs::resize_file(p, (1 << 20) + 1);
       },
       "larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case made. For the link this removes the link itself, not its
    // target.
    fs::remove_all(DataFile());
    fs::create_directories(DataFile().parent_path());
    c.make(DataFile());
    LauncherConfig config;
    std::string whyNotUsed;
    EXPECT_FALSE(ReadConfigFile(config, &whyNotUsed));
    // An empty reason in the table means that none may be given at all, not even the path.
    EXPECT_EQ(whyNotUsed, *c.why ? DataFile().string() + " is not used: " + c.why : "");
    // Unlike a file refused in the middle, these leave the configuration untouched.
    EXPECT_EQ(config, LauncherConfig{});
  }
}

// The names sort as Alpha, Bravo, Charlie but the indexes are 2, 0 and 1, so the expected order
// Bravo, Charlie, Alpha can only come from Index.
TEST_F(LauncherConfigStoreTest, RegistryItemsLoadInIndexOrderWithTheirGroupSettings) {
  PutItem(3, L"Alpha", L"\\a.exe", 2);
  PutItem(3, L"Bravo", L"\\b.exe", 0);
  PutItem(3, L"Charlie", L"\\c.exe", 1);
  const std::wstring settings = GroupSettingKey(3);
  ASSERT_TRUE(platform::RegSetString(Hive::CurrentUser, settings, L"groupname", L"Survey"));
  ASSERT_TRUE(platform::RegSetDword(Hive::CurrentUser, settings, L"IconSize", 24));
  // groupcheck is the registry's name for the group's Enabled setting.
  ASSERT_TRUE(platform::RegSetDword(Hive::CurrentUser, settings, L"groupcheck", 0));
  ASSERT_TRUE(platform::RegSetString(Hive::CurrentUser, settings, L"HMargin", L"9"));  // wrong type

  LauncherConfig config;
  LoadLauncherConfig(config);
  const LauncherGroup& group = config.Groups[3];
  ASSERT_EQ(group.Items.size(), 3u);
  EXPECT_EQ(group.Items[0].Name, L"Bravo");
  EXPECT_EQ(group.Items[1].Name, L"Charlie");
  EXPECT_EQ(group.Items[2].Name, L"Alpha");
  EXPECT_EQ(group.Items[1].FileName, L"\\c.exe");
  EXPECT_EQ(group.Items[1].CommandLine, L"-a Charlie");
  EXPECT_EQ(group.Items[1].IconResource, 7);
  EXPECT_EQ(group.Items[1].Index, 1);
  EXPECT_EQ(group.Name, L"Survey");
  EXPECT_EQ(group.IconSize, 24);
  EXPECT_EQ(group.Enabled, 0);
  // HMargin was stored as text although a number is expected, so the 9 is ignored and the default
  // 1 stays.
  EXPECT_EQ(group.HMargin, 1);
  // Nothing was stored for the neighbouring group, so it has to equal its defaults in full.
  EXPECT_EQ(config.Groups[2], LauncherConfig().Groups[2]);
}

TEST_F(LauncherConfigStoreTest, ASaveToTheFileRemovesTheRegistryListsAndKeepsTheGlobalValues) {
  // This value and the next lie directly under Software\Ombrel, outside the list and group setting
  // keys that a save deletes.
  ASSERT_TRUE(platform::RegSetDword(Hive::CurrentUser, kRegistryRoot, L"system_height", 77));
  ASSERT_TRUE(platform::RegSetString(Hive::CurrentUser, kRegistryRoot, L"GearIconPath", L"\\g.exe"));
  // Takes the first, a middle and the last group; group 0 matters because its list key has no
  // number at the end.
  for (int g : {0, 3, 7}) {
    PutItem(g, L"One", L"\\1.exe", 0);
    PutItem(g, L"Two", L"\\2.exe", 1);
    ASSERT_TRUE(platform::RegSetString(Hive::CurrentUser, GroupSettingKey(g), L"groupname", L"X"));
  }
  RecordingSink sink;
  SaveLauncherConfig(sink, Fixture1204Config());

  EXPECT_TRUE(sink.shown.empty());
  for (int g = 0; g < LauncherConfig::kGroupCount; ++g) {
    // Checked for the groups that never had keys as well: deleting what is absent must neither
    // fail nor create anything.
    EXPECT_FALSE(platform::RegKeyExists(Hive::CurrentUser, FileListKey(g))) << g;
    EXPECT_FALSE(platform::RegKeyExists(Hive::CurrentUser, GroupSettingKey(g))) << g;
  }
  auto height = platform::RegQueryValue(Hive::CurrentUser, kRegistryRoot, L"system_height");
  ASSERT_TRUE(height);
  EXPECT_EQ(height->dword, 77u);
  auto gear = platform::RegQueryValue(Hive::CurrentUser, kRegistryRoot, L"GearIconPath");
  ASSERT_TRUE(gear);
  EXPECT_EQ(gear->text, L"\\g.exe");

  // Comparing with the stored file pins the format itself; the load below would also accept a
  // matching mistake in writer and reader.
  EXPECT_EQ(ReadBytes(DataFile()), ReadBytes(std::string(TODAY_TESTDATA_DIR) + "/Ombrel-1204.dat"));
  LauncherConfig loaded;
  LoadLauncherConfig(loaded);
  EXPECT_EQ(loaded, Fixture1204Config());
}

TEST_F(LauncherConfigStoreTest, WhenTheFileCannotBeCreatedTheRegistryKeepsEverythingItHasNamesFor) {
  // A plain file takes the place of the Windows folder, so the data file cannot be created and the
  // save falls back to the registry.
  WriteBytes(root_ / "device" / "Windows", "not a folder");
  RecordingSink sink;
  const LauncherConfig saved = Fixture1204Config();
  SaveLauncherConfig(sink, saved);
  // The fallback is silent: the user sees no message when the registry takes over.
  EXPECT_TRUE(sink.shown.empty());

  // Only the settings without registry values fall back to their defaults; the list
  // order comes back through Index.
  LauncherConfig expected = saved;
  const LauncherConfig defaults;
  // These three are the global settings without registry values, 18 in the file against 15 in the
  // registry.
  expected.MenuBarMargin = defaults.MenuBarMargin;
  expected.TabLineWrapAround = defaults.TabLineWrapAround;
  expected.TapEmptyAdvances = defaults.TapEmptyAdvances;
  for (auto& group : expected.Groups) {
    // The default import path is the same for each group, so group 0's stands for all of them.
    group.ImportPath = defaults.Groups[0].ImportPath;
    // The registry has no order of its own, so the position in the list is written as Index: the
    // third item comes back with 2.
    for (size_t i = 0; i < group.Items.size(); ++i) group.Items[i].Index = static_cast<int>(i);
  }
  LauncherConfig loaded;
  LoadLauncherConfig(loaded);
  EXPECT_EQ(loaded, expected);
}

TEST_F(LauncherConfigStoreTest, TheFileIsReplacedWholeOrNotAtAll) {
  const std::string fixture = ReadBytes(std::string(TODAY_TESTDATA_DIR) + "/Ombrel-1204.dat");
  WriteBytes(DataFile(), "old");
  // An unusual mode (0640) that the replacement has to take over from the old file.
  fs::permissions(DataFile(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(WriteConfigFile(Fixture1204Config()));
  EXPECT_EQ(ReadBytes(DataFile()), fixture);
  EXPECT_EQ(fs::status(DataFile()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // A disk that fills up half way: the write fails and the old file stays whole.
  LauncherConfig bigger = Fixture1204Config();
  // 50 file names of 200 characters at two bytes each make at least 20,000 bytes, far beyond the
  // 4096 allowed below.
  bigger.Groups[4].Items.assign(50, LauncherItem{L"Item", std::wstring(200, L'f'), L"", L"", 0, 0});
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  // By default this signal ends the process when a write passes the limit; ignored, it lets the
  // write fail with an error the code can handle.
  auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered, since an unprivileged process could not raise the hard one
  // again.
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool written = WriteConfigFile(bigger);
  // The limit and handler are restored before anything is checked, so that the test's own output
  // is not cut off by them.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(DataFile()), fixture);

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(DataFile().parent_path()))
    names.push_back(entry.path().filename().string());
  // A directory is listed in no particular order.
  std::sort(names.begin(), names.end());
  // No temporary file left behind; the lock every save takes stays.
  EXPECT_EQ(names, (std::vector<std::string>{"Ombrel.dat", "Ombrel.dat.lock"}));
}

// A configuration whose file takes exactly `bytes` bytes (even, and a few kilobytes at
// least): items of 776 to 1031 characters are added to group 3.
LauncherConfig ConfigOfFileSize(size_t bytes) {
  LauncherConfig config = Fixture1204Config();
  // The characters still to be added; the file holds two bytes for each.
  const size_t chars = (bytes - FormatConfigFileBytes(config).size()) / 2;
  // Each item is 3 full texts and the resource line (776 characters with the line ends)
  // and a name of 0 to 255 characters.
  const size_t fixedPart = 3 * 257 + 2 + 3, count = (chars + 1030) / 1031;
  // What is left for the names. For 10,000 characters, count is 10 and the fixed parts take 7,760,
  // leaving 2,240. Above 4,124 characters count is at least 5 and this cannot fall below zero.
  size_t names = chars - count * fixedPart;
  for (size_t i = 0; i < count; ++i) {
    // Fills names from the front: 2,240 characters become eight names of 255, one of 200 and one
    // empty.
    const size_t name = std::min<size_t>(255, names);
    names -= name;
    config.Groups[3].Items.push_back(LauncherItem{std::wstring(name, L'n'), std::wstring(255, L'f'),
                                                  std::wstring(255, L'c'), std::wstring(255, L'i'), 7, 0});
  }
  // The item count line has grown by some digits: names give those characters back.
  long excess = long(FormatConfigFileBytes(config).size() - bytes) / 2;
  // Works back from the last item, whose name may be empty or too short, and goes on to the one
  // before until the excess is gone. A count that grows from one digit to three, for example,
  // leaves 2 characters to cut.
  for (auto item = config.Groups[3].Items.rbegin(); excess > 0; ++item) {
    const long cut = std::min<long>(excess, long(item->Name.size()));
    item->Name.resize(item->Name.size() - size_t(cut));
    excess -= cut;
  }
  return config;
}

TEST_F(LauncherConfigStoreTest, AConfigurationTooLargeToReadBackIsNotSavedAndTheUserIsTold) {
  const LauncherConfig atTheLimit = ConfigOfFileSize(kMaxConfigFileBytes);
  // Checks the helper first: the test means nothing unless the size is exactly the limit, which
  // still has to be accepted.
  ASSERT_EQ(FormatConfigFileBytes(atTheLimit).size(), kMaxConfigFileBytes);
  RecordingSink sink;
  EXPECT_TRUE(SaveLauncherConfig(sink, atTheLimit));
  EXPECT_TRUE(sink.shown.empty());
  ASSERT_EQ(fs::file_size(DataFile()), kMaxConfigFileBytes);
  LauncherConfig loaded;
  std::string why;
  LoadLauncherConfig(loaded, &why);
  // An empty reason together with equal contents shows that the file was read, not replaced by the
  // registry.
  EXPECT_EQ(why, "");
  EXPECT_EQ(loaded, atTheLimit);

  // Two bytes more: neither the file nor the registry is written, and the user is told.
  const std::string lastGood = ReadBytes(DataFile());
  // Set after the good save, which would have deleted it. It has to survive the refused one,
  // because the size is checked before the registry lists are cleared.
  ASSERT_TRUE(platform::RegSetString(Hive::CurrentUser, FileListKey(1) + L"\\Old", L"FileName", L"old.exe"));
  const std::string hive = ReadBytes(UserHivePath());
  // Two bytes are one character, the smallest step past the limit.
  const LauncherConfig over = ConfigOfFileSize(kMaxConfigFileBytes + 2);
  EXPECT_FALSE(SaveLauncherConfig(sink, over));
  ASSERT_EQ(sink.shown.size(), 1u);
  const auto& [text, caption, icon] = sink.shown[0];
  EXPECT_NE(text.find(L"not saved"), std::wstring::npos) << platform::WideToUtf8(text);
  // The message names both sizes, with commas between groups of three digits.
  EXPECT_NE(text.find(L"1,048,578 bytes"), std::wstring::npos) << platform::WideToUtf8(text);
  EXPECT_NE(text.find(L"1,048,576 bytes"), std::wstring::npos) << platform::WideToUtf8(text);
  EXPECT_EQ(icon, MessageIcon::Warning);
  EXPECT_EQ(ReadBytes(DataFile()), lastGood);
  EXPECT_EQ(ReadBytes(UserHivePath()), hive);
  // The lower-level writer refuses the same configuration by itself, without relying on the check
  // in SaveLauncherConfig.
  EXPECT_FALSE(WriteConfigFile(over));
  EXPECT_EQ(ReadBytes(DataFile()), lastGood);
  LoadLauncherConfig(loaded);
  EXPECT_EQ(loaded, atTheLimit);
}

// A save's temporary is named with a leading dot, the file name, another dot and six letters or
// digits. The names to keep each miss one part of that: five characters, no leading dot, another
// file's name, and a dash among the six.
TEST_F(LauncherConfigStoreTest, ASaveRemovesOnlyTheTemporariesOfSavesKilledBeforeTheirRename) {
  const fs::path folder = DataFile().parent_path();
  const std::vector<std::string> stale = {".Ombrel.dat.Ab12Cd", ".Ombrel.dat.zzzzzz"};
  const std::vector<std::string> others = {".Ombrel.dat.Ab12C", "Ombrel.dat.Ab12Cd", ".Other.dat.Ab12Cd",
                                           ".Ombrel.dat.Ab-2Cd"};
  for (const auto& name : stale) WriteBytes(folder / name, "half a file");
  for (const auto& name : others) WriteBytes(folder / name, "keep");
  // "Folder" has six letters, so the name fits the pattern and only the kind of entry protects it.
  fs::create_directory(folder / ".Ombrel.dat.Folder");  // not a file of a save
  RecordingSink sink;
  ASSERT_TRUE(SaveLauncherConfig(sink, Fixture1204Config()));
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const auto& name : others) EXPECT_TRUE(fs::exists(folder / name)) << name;
  EXPECT_TRUE(fs::is_directory(folder / ".Ombrel.dat.Folder"));
  EXPECT_EQ(ReadBytes(DataFile()), ReadBytes(std::string(TODAY_TESTDATA_DIR) + "/Ombrel-1204.dat"));
}

// The registry file cannot be parsed, so clearing the lists fails for each of the eight groups.
// That must not stop the file from being written, since the file is the primary store.
TEST_F(LauncherConfigStoreTest, AnUnreadableRegistryIsReportedOncePerGroupAndTheFileStillSaved) {
  const std::string broken = "this is not a registry file\n[unterminated\n";
  WriteBytes(UserHivePath(), broken);
  RecordingSink sink;
  SaveLauncherConfig(sink, Fixture1204Config());

  ASSERT_EQ(sink.shown.size(), 8u);
  for (const auto& [text, caption, icon] : sink.shown) {
    EXPECT_EQ(text, L"Can't access registry key!!");
    EXPECT_EQ(caption, L"Error!!");
    EXPECT_EQ(icon, MessageIcon::Information);
  }
  // The unreadable registry file is left as it was rather than overwritten with an empty one.
  EXPECT_EQ(ReadBytes(UserHivePath()), broken);
  LauncherConfig loaded;
  // Reads the file directly, because LoadLauncherConfig would turn to the registry if the file
  // were refused.
  EXPECT_TRUE(ReadConfigFile(loaded));
  EXPECT_EQ(loaded, Fixture1204Config());
}

}  // namespace
}  // namespace today
