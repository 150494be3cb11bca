#include "today/ConfigFileFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "today/TestConfigs.h"

namespace today {
namespace {

// A file that can't be opened is recorded as a failure but still gives an empty string, because
// the ASSERT macros can't be used in a function that returns a value.
std::string ReadBytes(const std::string& name) {
  // Binary mode keeps the CR LF pairs as they are on disk, which the byte comparison needs.
  std::ifstream in(std::string(TODAY_TESTDATA_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Splits at CR LF only, so a lone LF stays inside its line. A text that ends with CR LF gives no
// extra empty line, which makes JoinLines its exact inverse for such texts.
std::vector<std::wstring> SplitLines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::wstring JoinLines(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const auto& line : lines) text += line + L"\r\n";
  return text;
}

// A file of the given version as an older writer laid it out: each global setting is
// its line number plus 10, every later-version setting 5 and every ImportPath "\X".
std::wstring FileOfVersion(int version) {
  std::vector<std::wstring> lines = {L"\uFEFF", L"Ombrel", std::to_wstring(version), L"1855"};
  for (int i = 1; i <= 15; ++i) lines.push_back(i == 12 || i == 13 ? L"text" : std::to_wstring(i + 10));
  for (int since : {1202, 1203, 1204})
    if (version >= since) lines.push_back(L"5");
  for (const wchar_t* line : {L"1855", L"8", L"19"}) lines.push_back(line);
  for (int g = 0; g < LauncherConfig::kGroupCount; ++g) {
    lines.push_back(L"G" + std::to_wstring(g));
    // These 18 lines fill number and text settings alike; a text setting simply takes "3" as its
    // text.
    for (int i = 0; i < 18; ++i) lines.push_back(L"3");
    if (version >= 1201) lines.push_back(L"\\X");
    lines.push_back(L"0");
  }
  return JoinLines(lines);
}

TEST(ConfigFileFormat, WritesTheHandMadeFixtureByteForByteAndReadsItBack) {
  const std::string fixture = ReadBytes("Ombrel-1204.dat");
  const LauncherConfig expected = Fixture1204Config();
  // Comparing with stored bytes catches a mistake that writer and reader share, which a round trip
  // alone would pass.
  EXPECT_EQ(FormatConfigFileBytes(expected), fixture);

  LauncherConfig read;
  ASSERT_TRUE(ParseConfigFileBytes(fixture, read));
  EXPECT_EQ(read, expected);
}

TEST(ConfigFileFormat, ReadsOnlyWhatEachVersionHolds) {
  // The flags after accepted tell whether that setting must come from the file. Version 9999 is
  // accepted and read with the 1204 layout, as the reader sets no upper limit.
  struct Case {
    int version;
    bool accepted, importPath, menuBarMargin, wrapAround, tapEmpty;
  } cases[] = {
      {1199, false, false, false, false, false}, {1200, true, false, false, false, false},
      {1201, true, true, false, false, false},   {1202, true, true, true, false, false},
      {1203, true, true, true, true, false},     {1204, true, true, true, true, true},
      {9999, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // Values a setting that is not read must keep.
    LauncherConfig config;
    // Neither -7 nor "kept" is a default or occurs in the file, so a setting that was wrongly read
    // or reset shows up.
    config.MenuBarMargin = -7;
    config.TabLineWrapAround = -7;
    config.TapEmptyAdvances = -7;
    for (auto& group : config.Groups) group.ImportPath = L"kept";

    EXPECT_EQ(ParseConfigFileText(FileOfVersion(c.version), config), c.accepted);
    EXPECT_EQ(config.ItemHeight, c.accepted ? 11 : 100);
    // ItemHeight and ArrowIconsEnable are the first and last of the 15 settings that version 1200
    // holds, so together they show that the whole run was read in step.
    EXPECT_EQ(config.ArrowIconsEnable, c.accepted ? 25 : 1);
    EXPECT_EQ(config.MenuBarMargin, c.menuBarMargin ? 5 : -7);
    EXPECT_EQ(config.TabLineWrapAround, c.wrapAround ? 5 : -7);
    EXPECT_EQ(config.TapEmptyAdvances, c.tapEmpty ? 5 : -7);
    // The last group's name is right only if the optional lines before it were counted correctly
    // for this version.
    EXPECT_EQ(config.Groups[7].Name, c.accepted ? L"G7" : L"Misc");
    EXPECT_EQ(config.Groups[7].ImportPath, c.importPath ? L"\\X" : L"kept");
  }
}

TEST(ConfigFileFormat, VersionOf1200KeepsTheLaterSettingsAtTheirDefaults) {
  LauncherConfig config;
  ASSERT_TRUE(ParseConfigFileBytes(ReadBytes("Ombrel-1200.dat"), config));
  EXPECT_EQ(config.ItemHeight, 90);
  EXPECT_EQ(config.SettingsShortcut, L"\\Windows\\calc.exe");
  EXPECT_EQ(config.Groups[0].Name, L"Office");
  ASSERT_EQ(config.Groups[0].Items.size(), 1u);
  EXPECT_EQ(config.Groups[0].Items[0].FileName, L"\\Windows\\calc.exe");
  const LauncherConfig defaults;
  EXPECT_EQ(config.MenuBarMargin, defaults.MenuBarMargin);
  EXPECT_EQ(config.TabLineWrapAround, defaults.TabLineWrapAround);
  EXPECT_EQ(config.TapEmptyAdvances, defaults.TapEmptyAdvances);
  for (const auto& group : config.Groups) EXPECT_EQ(group.ImportPath, L"\\Windows\\Start Menu");
}

// Each case changes one line (1-based) of the fixture; the read must fail and keep
// exactly what came before the fault.
TEST(ConfigFileFormat, RejectsBrokenFilesKeepingWhatWasReadBeforeTheFault) {
  const std::vector<std::wstring> good = SplitLines(FormatConfigFileText(Fixture1204Config()));
  // The marker lines are compared whole, so one trailing blank in "1855 " is enough to refuse the
  // file. "v1204" has no leading digits and reads as version 0, which is too old.
  struct Case {
    const char* what;
    size_t line;
    std::wstring text;
    bool globalsTaken;   // the fault lies after the global settings
    bool itemsReleased;  // the fault lies at group 0's item count
  } cases[] = {
      {"title in other case", 2, L"ombrel", false, false},
      {"version too old", 3, L"1199", false, false},
      {"no version digits", 3, L"v1204", false, false},
      {"first section marker", 4, L"1856", false, false},
      {"second section marker", 23, L"1855 ", true, false},
      {"group count 7", 24, L"7", true, false},
      {"group lines 20", 25, L"20", true, false},
      {"item count beyond the file", 26 + 20, L"2000000000", true, true},
      {"negative item count", 26 + 20, L"-1", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::wstring> lines = good;
    lines[c.line - 1] = c.text;
    LauncherConfig config;
    config.Groups[0].Items.resize(3);  // a previous list
    EXPECT_FALSE(ParseConfigFileText(JoinLines(lines), config));
    // The first and the last global setting are checked, and the fixture's 120 and 0 differ from
    // the defaults 100 and 1.
    EXPECT_EQ(config.ItemHeight, c.globalsTaken ? 120 : 100);
    EXPECT_EQ(config.TapEmptyAdvances, c.globalsTaken ? 0 : 1);
    EXPECT_EQ(config.Groups[0].IconSize, c.itemsReleased ? 32 : 16);
    // The reader empties the item list before it judges the count, so a bad count leaves no items,
    // while an earlier fault leaves the three from before.
    EXPECT_EQ(config.Groups[0].Items.size(), c.itemsReleased ? 0u : 3u);
    // Group 2 lies after the fault in every case and so keeps its default name.
    EXPECT_EQ(config.Groups[2].Name, L"Comm");
  }
}

TEST(ConfigFileFormat, RejectsFilesThatEndEarly) {
  const std::wstring good = FormatConfigFileText(Fixture1204Config());
  const std::vector<std::wstring> lines = SplitLines(good);
  // Cut inside the second item of group 0 (lines 47 to 56 are its two items).
  std::vector<std::wstring> cut(lines.begin(), lines.begin() + 53);
  LauncherConfig config;
  // Seven lines follow the item count, and 7 / 5 leaves room for one item where the count says
  // two.
  EXPECT_FALSE(ParseConfigFileText(JoinLines(cut), config));
  EXPECT_EQ(config.Groups[0].IconSize, 32);
  EXPECT_TRUE(config.Groups[0].Items.empty());  // the rest of the file cannot hold two items

  // An unfinished last line would still be accepted, so good.size() - 3 is needed to take away its
  // single character along with the CR LF.
  for (size_t length : {size_t{0}, size_t{1}, good.size() / 2, good.size() - 3}) {
    SCOPED_TRACE(length);
    LauncherConfig partial;
    EXPECT_FALSE(ParseConfigFileText(std::wstring_view(good).substr(0, length), partial));
  }
  // The last line without its CR LF is still a whole line.
  LauncherConfig whole;
  EXPECT_TRUE(ParseConfigFileText(std::wstring_view(good).substr(0, good.size() - 2), whole));
  EXPECT_EQ(whole, Fixture1204Config());
}

TEST(ConfigFileFormat, WritesAGroupWithoutItemsAsItsSettingLinesAndZero) {
  const std::vector<std::wstring> lines = SplitLines(FormatConfigFileText(LauncherConfig()));
  // A group without items takes 21 lines, 20 settings and the count, so group 0 covers indexes 25
  // to 45 and the next one starts at 46.
  ASSERT_EQ(lines.size(), 25u + 8 * 21);
  EXPECT_EQ(lines[0], L"\uFEFF");
  EXPECT_EQ(lines[2], L"1204");
  const std::vector<std::wstring> group0(lines.begin() + 25, lines.begin() + 46);
  const std::vector<std::wstring> expected = {
      L"Main", L"1", L"1",  L"1", L"1", L"1", L"1", L"1", L"16", L"0",
      L"70",   L"0", L"14", L"",  L"0", L"",  L"",  L"",  L"",   L"\\Windows\\Start Menu",
      L"0"};
  EXPECT_EQ(group0, expected);
  EXPECT_EQ(lines[46], L"Tools");
}

TEST(ConfigFileFormat, DataLinesAreCutAndTheirLineEndsRemoved) {
  std::vector<std::wstring> lines = SplitLines(FormatConfigFileText(Fixture1204Config()));
  lines[15] = std::wstring(300, L'x');  // settings-icon shortcut, longer than any text holds
  std::wstring text = JoinLines(lines);
  // The settings-icon arguments line ends with LF alone.
  const size_t argsLine = text.find(L"cplmain.cpl,4\r\n");
  // "cplmain.cpl,4" has 13 characters, so this removes just the CR and leaves the LF.
  text.erase(argsLine + 13, 1);

  LauncherConfig config;
  ASSERT_TRUE(ParseConfigFileText(text, config));
  EXPECT_EQ(config.SettingsShortcut, std::wstring(255, L'x'));
  EXPECT_EQ(config.SettingsShortcutArgs, L"cplmain.cpl,4");
  EXPECT_EQ(config.SettingsIconEnable, 1);  // the lines after stay in step
  EXPECT_EQ(config.Groups[2].Name, L"B\u00fcro \U0001F6F0");
}

TEST(ConfigFileFormat, ATextWithALineBreakCannotShiftTheLinesAfterIt) {
  LauncherConfig config = Fixture1204Config();
  config.Groups[0].Items[0].CommandLine = L"one\ntwo";
  // Here the writer does the cutting: the 400 characters are already down to 255 in the formatted
  // text.
  config.Groups[0].Items[1].Name = std::wstring(400, L'n');
  LauncherConfig read;
  ASSERT_TRUE(ParseConfigFileText(FormatConfigFileText(config), read));
  EXPECT_EQ(read.Groups[0].Items[0].CommandLine, L"one two");
  EXPECT_EQ(read.Groups[0].Items[1].Name, std::wstring(255, L'n'));
  // Group 7 comes last, so its equality shows that neither text moved the lines after it.
  EXPECT_EQ(read.Groups[7], config.Groups[7]);
}

TEST(ConfigFileFormat, NegativeNumbersTheWriterWritesReadBackAsThemselves) {
  // The writer writes every number with its sign, so the reader takes the sign too: a
  // negative value (a hand-edited file, a registry value above 0x7FFFFFFF) reads back as
  // written instead of as 0.
  LauncherConfig config = Fixture1204Config();
  config.ItemHeight = -5;
  config.MenuBarMargin = -3;
  config.Groups[1].HMargin = -1;
  config.Groups[7].WinBottomMargin = INT_MIN;
  config.Groups[0].Items[0].IconResource = -101;
  const std::wstring text = FormatConfigFileText(config);
  EXPECT_NE(text.find(L"\r\n-5\r\n"), std::wstring::npos);
  LauncherConfig read;
  ASSERT_TRUE(ParseConfigFileText(text, read));
  EXPECT_EQ(read.ItemHeight, -5);
  EXPECT_EQ(read, config);
}

TEST(ConfigFileFormat, ParsesLeadingIntegers) {
  // Digits count up to the first other character. The last case reaches INT_MIN because the
  // magnitude is capped at INT_MAX + 1 before the sign is applied.
  struct Case {
    const wchar_t* line;
    int value;
  } cases[] = {{L"42", 42},
               {L"12abc", 12},
               {L"abc", 0},
               {L"", 0},
               {L"-5", -5},
               {L" 7", 7},
               {L"+3", 3},
               {L"-", 0},
               {L"2147483647", INT_MAX},
               {L"99999999999", INT_MAX},
               {L"-99999999999", INT_MIN}};
  for (const Case& c : cases) EXPECT_EQ(ParseLeadingInt(c.line), c.value) << c.line;
}

}  // namespace
}  // namespace today
