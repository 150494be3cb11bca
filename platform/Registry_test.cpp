/*
 * Checks the registry calls against real files, and the text parser on its own. Most tests use the
 * RegistryTest fixture, which points the current user's hive at user.reg in a folder of its own,
 * with no such file there at first. They either write through the API and look at the file, or put
 * a file there by hand and query it. Failures are checked by return value and RegistryLastError,
 * and often by the file as well, which a refused write must leave as it was.
 */
#include "platform/Registry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/RegistryDocument.h"
#include "platform/TestFolder.h"
#include "platform/Text.h"

namespace platform {
namespace {

using Type = RegistryValue::Type;

class RegistryTest : public testing::Test {
 protected:
  void SetUp() override { SetHiveFile(Hive::CurrentUser, hive.string()); }
  // The hive path outlives the fixture, so it is set again after each test; RegistryHiveFiles
  // expects paths from the environment, not from here.
  void TearDown() override { SetHiveFile(Hive::CurrentUser, ""); }
  std::string FileText() const { return TestFolder::Read(hive); }

  TestFolder folder;
  // Built from folder, so it must be declared after it.
  std::filesystem::path hive = folder / "user.reg";
};

// Has no root name: Hive::CurrentUser supplies it, and in the file the key appears under
// HKEY_CURRENT_USER.
const std::wstring kKey = L"Software\\Veltaro\\GNSS Ombrel\\Settings";

TEST_F(RegistryTest, ValuesOfEveryTypeRoundTripThroughTheFile) {
  std::vector<uint8_t> longBinary;
  // The cast wraps from i = 37 on (259 becomes 3), so high and low byte values both occur. A
  // hundred bytes are far more than one line of hex data takes.
  for (int i = 0; i < 100; ++i) longBinary.push_back(static_cast<uint8_t>(i * 7));
  // The "Lines" case holds CR and LF, which would break a quoted string across lines; it must come
  // out as UTF-16LE bytes with a closing 00,00.
  struct Case {
    std::wstring name;
    RegistryValue value;
    std::string fileLine;  // how an export writes it (empty: not checked)
  } cases[] = {
      {L"Name", {Type::String, L"Ombrel", 0, {}}, "\"Name\"=\"Ombrel\""},
      {L"", {Type::String, L"default", 0, {}}, "@=\"default\""},
      {L"Quoted \"x\"",
       {Type::String, L"C:\\Path \"here\"", 0, {}},
       "\"Quoted \\\"x\\\"\"=\"C:\\\\Path \\\"here\\\"\""},
      {L"Unicode",
       {Type::String, L"Gr\u00FC\u00DFe \u20AC", 0, {}},
       "\"Unicode\"=\"Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC\""},
      {L"Lines",
       {Type::String, L"one\r\ntwo", 0, {}},
       "\"Lines\"=hex(1):6f,00,6e,00,65,00,0d,00,0a,00,74,00,77,00,6f,00,00,00"},
      {L"Empty", {Type::String, L"", 0, {}}, "\"Empty\"=\"\""},
      {L"Baud", {Type::Dword, L"", 0x0001C200, {}}, "\"Baud\"=dword:0001c200"},
      {L"Max", {Type::Dword, L"", 0xFFFFFFFF, {}}, "\"Max\"=dword:ffffffff"},
      {L"Pin", {Type::Binary, L"", 0, {0x01, 0xAB, 0x00}}, "\"Pin\"=hex:01,ab,00"},
      {L"NoBytes", {Type::Binary, L"", 0, {}}, "\"NoBytes\"=hex:"},
      {L"Long", {Type::Binary, L"", 0, longBinary}, ""},
  };
  for (const auto& c : cases)
    ASSERT_TRUE(RegSetValue(Hive::CurrentUser, kKey, c.name, c.value)) << RegistryLastError();
  const std::string text = FileText();
  // rfind from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\n", 0), 0u);
  EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Veltaro\\GNSS Ombrel\\Settings]\n"), std::string::npos);
  for (const auto& c : cases) {
    if (!c.fileLine.empty()) {
      // The added newline makes sure that the value ends there: "hex:" for NoBytes must not be
      // followed by data.
      EXPECT_NE(text.find(c.fileLine + "\n"), std::string::npos) << c.fileLine;
    }
    const auto got = RegQueryValue(Hive::CurrentUser, kKey, c.name);
    ASSERT_TRUE(got) << WideToUtf8(c.name) << ": " << RegistryLastError();
    // All four fields are compared, so those that the type does not use must come back empty or
    // zero too.
    EXPECT_EQ(got->type, c.value.type);
    EXPECT_EQ(got->text, c.value.text);
    EXPECT_EQ(got->dword, c.value.dword);
    EXPECT_EQ(got->binary, c.value.binary);
  }
  EXPECT_NE(text.find(",\\\n  "), std::string::npos) << "long binary data wraps onto continuation lines";
  struct stat info {};
  ASSERT_EQ(stat(hive.c_str(), &info), 0);
  // Read and write for the owner, nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2)
      << "only the hive and its lock file: no temporary file is left behind";
}

TEST_F(RegistryTest, KeysAreCreatedEnumeratedAndDeletedAsATree) {
  // Creates the missing parents as well, which the check for "Software" below relies on.
  ASSERT_TRUE(RegCreateKey(Hive::CurrentUser, L"Software\\Ombrel\\GroupSetting0\\Items"));
  ASSERT_TRUE(RegSetDword(Hive::CurrentUser, L"Software\\Ombrel\\GroupSetting1", L"Count", 3));
  ASSERT_TRUE(RegSetDword(Hive::CurrentUser, L"Software\\Ombrel", L"Groups", 2));
  ASSERT_TRUE(RegSetDword(Hive::CurrentUser, L"Software\\Ombrel", L"Version", 1));
  ASSERT_TRUE(RegCreateKey(Hive::CurrentUser, L"Software\\OmbrelOther"));

  EXPECT_TRUE(RegKeyExists(Hive::CurrentUser, L"Software"));
  EXPECT_TRUE(RegKeyExists(Hive::CurrentUser, L"software\\OMBREL")) << "names ignore case";
  // The start of a name is not a key: whole path parts must match.
  EXPECT_FALSE(RegKeyExists(Hive::CurrentUser, L"Software\\Omb"));
  EXPECT_EQ(RegEnumSubkeys(Hive::CurrentUser, L"Software\\Ombrel"),
            (std::vector<std::wstring>{L"GroupSetting0", L"GroupSetting1"}));
  const auto values = RegEnumValues(Hive::CurrentUser, L"Software\\Ombrel");
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].first, L"Groups");
  EXPECT_EQ(values[1].second.dword, 1u);

  // Setting under another case replaces the value and does not add a second one, so the count
  // stays 2.
  EXPECT_TRUE(RegSetDword(Hive::CurrentUser, L"Software\\Ombrel", L"GROUPS", 5));
  EXPECT_EQ(RegEnumValues(Hive::CurrentUser, L"Software\\Ombrel").size(), 2u) << "same name in another case";
  EXPECT_TRUE(RegDeleteValue(Hive::CurrentUser, L"Software\\Ombrel", L"groups"));
  // Deleting what is no longer there reports false, and so does the second RegDeleteTree at the
  // end.
  EXPECT_FALSE(RegDeleteValue(Hive::CurrentUser, L"Software\\Ombrel", L"groups"));
  EXPECT_FALSE(RegQueryValue(Hive::CurrentUser, L"Software\\Ombrel", L"Groups"));

  EXPECT_TRUE(RegDeleteTree(Hive::CurrentUser, L"Software\\Ombrel"));
  EXPECT_FALSE(RegKeyExists(Hive::CurrentUser, L"Software\\Ombrel\\GroupSetting0\\Items"));
  EXPECT_TRUE(RegKeyExists(Hive::CurrentUser, L"Software\\OmbrelOther"))
      << "a sibling with the same prefix stays";
  EXPECT_FALSE(RegDeleteTree(Hive::CurrentUser, L"Software\\Ombrel"));
}

// A line break in a name would let the rest of it start a line of its own in the file, and KeyLine
// refuses an empty path part when reading. Both must be stopped before writing.
TEST_F(RegistryTest, RefusesNamesTheFileCannotHold) {
  EXPECT_FALSE(RegSetDword(Hive::CurrentUser, L"Software\\\\Empty", L"x", 1));
  EXPECT_FALSE(RegSetDword(Hive::CurrentUser, L"Software\nInjected", L"x", 1));
  EXPECT_FALSE(RegSetDword(Hive::CurrentUser, L"Software", L"line\nbreak", 1));
  EXPECT_FALSE(RegistryLastError().empty());
  // The fixture starts without a hive, so this shows that refused writes do not even create one.
  EXPECT_FALSE(std::filesystem::exists(hive));
}

// A real export: UTF-16LE with BOM and CR LF, with comments, continuation lines and
// value types the API does not model.
TEST_F(RegistryTest, ReadsAnExportAndKeepsWhatItDoesNotModel) {
  const std::wstring exportText =
      L"Windows Registry Editor Version 5.00\r\n"
      L"\r\n"
      L"; exported from the handheld\r\n"
      L"[HKEY_CURRENT_USER\\Software\\Veltaro\\GNSS Ombrel\\Settings]\r\n"
      L"\"DeviceType\"=dword:00000002\r\n"
      L"@=\"Ombrel \\\"GNSS\\\"\"\r\n"
      L"\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\\\r\n"
      L"  17,18,19\r\n"
      L"\"Path\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,00,00\r\n"
      L"\"List\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
      L"\"Old\"=hex(4):0a,00,00,00\r\n"
      L"\r\n"
      L"[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n"
      L"\"Kept\"=\"yes\"\r\n";
  ASSERT_TRUE(WriteUtf16LeFile(hive, exportText, true));

  auto value = RegQueryValue(Hive::CurrentUser, kKey, L"DeviceType");
  ASSERT_TRUE(value) << RegistryLastError();
  EXPECT_EQ(value->dword, 2u);
  EXPECT_EQ(RegQueryValue(Hive::CurrentUser, kKey, L"")->text, L"Ombrel \"GNSS\"");
  // The first line holds 00 to 16, which is 23 bytes, and the continuation three more.
  EXPECT_EQ(RegQueryValue(Hive::CurrentUser, kKey, L"Blob")->binary.size(), 26u);
  // An expandable string reads as text up to its NUL; the %TEMP% in it is not expanded.
  EXPECT_EQ(RegQueryValue(Hive::CurrentUser, kKey, L"Path")->text, L"%TEMP%");
  EXPECT_EQ(RegQueryValue(Hive::CurrentUser, kKey, L"List")->type, Type::Binary);
  // The hex(4) form gives its bytes lowest first, so 0a,00,00,00 is 10.
  EXPECT_EQ(RegQueryValue(Hive::CurrentUser, kKey, L"Old")->dword, 10u);

  // Adding one value writes the whole file anew, so everything below has been through
  // SerializeRegistry.
  ASSERT_TRUE(RegSetString(Hive::CurrentUser, kKey, L"Added", L"x"));
  const std::string rewritten = FileText();
  // The type number and the bytes must both survive, although a query sees just a string.
  EXPECT_NE(rewritten.find("\"Path\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,00,00\n"), std::string::npos);
  EXPECT_NE(rewritten.find("\"List\"=hex(7):61,00,00,00,62,00,00,00,00,00\n"), std::string::npos);
  EXPECT_NE(rewritten.find("[HKEY_LOCAL_MACHINE\\Software\\Other]\n\"Kept\"=\"yes\"\n"), std::string::npos)
      << "keys of another root are kept as they are";
  EXPECT_EQ(RegQueryValue(Hive::CurrentUser, kKey, L"Blob")->binary.size(), 26u);
}

TEST_F(RegistryTest, ReadsAnOldEightBitExportWithDeletions) {
  // The lone byte E9 is not valid UTF-8, so the file is read one character per byte. The deletion
  // lines come after what they delete, as they act in file order.
  TestFolder::Write(hive,
                    "REGEDIT4\r\n\r\n"
                    "[HKEY_CURRENT_USER\\Software\\Ombrel]\r\n"
                    "\"Title\"=\"Caf\xE9\"\r\n"
                    "\"Gone\"=\"soon\"\r\n"
                    "\"Gone\"=-\r\n"
                    "\"Exp\"=hex(2):25,54,25,00\r\n"
                    "[HKEY_CURRENT_USER\\Software\\Ombrel\\Old]\r\n"
                    "\"x\"=dword:1\r\n"
                    "[-HKEY_CURRENT_USER\\Software\\Ombrel\\Old]\r\n");
  EXPECT_EQ(RegQueryValue(Hive::CurrentUser, L"Software\\Ombrel", L"Title")->text, L"Caf\u00E9");
  EXPECT_FALSE(RegQueryValue(Hive::CurrentUser, L"Software\\Ombrel", L"Gone"));
  EXPECT_FALSE(RegKeyExists(Hive::CurrentUser, L"Software\\Ombrel\\Old"));
  EXPECT_EQ(RegQueryValue(Hive::CurrentUser, L"Software\\Ombrel", L"Exp")->text, L"%T%");
  // The 8-bit bytes of "Exp" must be widened here. Left as 25,54,25,00 under a version 5 header
  // they would read as the two UTF-16 units 5425 and 0025, not as "%T%".
  ASSERT_TRUE(RegSetDword(Hive::CurrentUser, L"Software\\Ombrel", L"New", 1));  // rewrites as version 5
  EXPECT_EQ(RegQueryValue(Hive::CurrentUser, L"Software\\Ombrel", L"Exp")->text, L"%T%");
  EXPECT_EQ(RegQueryValue(Hive::CurrentUser, L"Software\\Ombrel", L"Title")->text, L"Caf\u00E9");
}

TEST(RegistryText, MalformedFilesAreReportedWithTheirLineNumber) {
  struct Case {
    std::string text;
    int line;
  } cases[] = {
      {"[HKEY_CURRENT_USER\\A]\n", 1},
      {"\n\nREGEDIT5\n", 3},
      {"REGEDIT4\n\"x\"=dword:1\n", 2},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\A\n", 2},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\\\A]\n", 2},
      {"REGEDIT4\n[A]\n\"x\"=dword:123456789\n", 3},
      {"REGEDIT4\n[A]\n\"x\"=dword:12g4\n", 3},
      {"REGEDIT4\n[A]\n\"x\"=\"open\n", 3},
      {"REGEDIT4\n[A]\n\"x\"=\"a\" b\n", 3},
      {"REGEDIT4\n[A]\nx=\"a\"\n", 3},
      {"REGEDIT4\n[A]\n\"x\" \"a\"\n", 3},
      {"REGEDIT4\n[A]\n\"x\"=qword:1\n", 3},
      {"REGEDIT4\n[A]\n\"x\"=hex:01,2\n", 3},
      {"REGEDIT4\n[A]\n\"x\"=hex:01,\\\n  02,zz\n", 4},
      {"REGEDIT4\n[A]\n\"x\"=hex:01,\\\n", 3},
      {"REGEDIT4\n[A]\n\"x\"=hex(zz):01\n", 3},
      {"REGEDIT4\n[A]\n\"x\"=hex(123456789):01\n", 3},
  };
  for (const auto& c : cases) {
    const auto result = ParseRegistryText(c.text);
    // No partial document: the good lines before the error are dropped as well.
    EXPECT_FALSE(result.document) << c.text;
    EXPECT_EQ(result.error.line, c.line) << c.text;
    EXPECT_FALSE(result.error.reason.empty());
  }
  EXPECT_TRUE(ParseRegistryText("").document) << "an empty file is an empty hive";
}

TEST_F(RegistryTest, AMalformedFileIsNeverRewritten) {
  const std::string broken =
      "Windows Registry Editor Version "
      "5.00\n\n[HKEY_CURRENT_USER\\Software\\Ombrel]\n\"A\"=dword:1\n\"B\"=oops\n";
  TestFolder::Write(hive, broken);
  EXPECT_FALSE(RegSetDword(Hive::CurrentUser, L"Software\\Ombrel", L"C", 3));
  EXPECT_EQ(RegistryLastError(), "user.reg line 5: unknown value type");
  // "A" is well formed and comes before the error, yet it is not returned, because the parse fails
  // as a whole.
  EXPECT_FALSE(RegQueryValue(Hive::CurrentUser, L"Software\\Ombrel", L"A"));
  EXPECT_EQ(RegistryLastError(), "user.reg line 5: unknown value type");
  EXPECT_FALSE(RegDeleteTree(Hive::CurrentUser, L"Software\\Ombrel"));
  // Compared byte for byte after a refused set and a refused delete. Writing what had been
  // understood so far would lose the rest of the user's file.
  EXPECT_EQ(FileText(), broken);
  // An unreadable hive looks like one without subkeys here; the list itself carries no error.
  EXPECT_TRUE(RegEnumSubkeys(Hive::CurrentUser, L"Software").empty());

  // An empty file is valid, so the same write now succeeds, and success clears the last error.
  TestFolder::Write(hive, "");
  EXPECT_TRUE(RegSetDword(Hive::CurrentUser, L"Software\\Ombrel", L"C", 3));
  EXPECT_TRUE(RegistryLastError().empty());
}

// Each write reads the hive, changes it and replaces the file. If two processes did this without a
// lock, both could start from the same contents and the later replace would drop the other's
// value.
TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kWrites = 40;
  pid_t children[2];
  for (int child = 0; child < 2; ++child) {
    children[child] = fork();
    ASSERT_GE(children[child], 0);
    if (children[child] == 0) {
      bool ok = true;
      // Goes on after a failed write, and &= keeps the failure for the exit code.
      for (int i = 0; i < kWrites; ++i)
        ok &= RegSetDword(Hive::CurrentUser, L"Software\\Writer" + std::to_wstring(child),
                          L"Value" + std::to_wstring(i), static_cast<uint32_t>(i));
      // Leaves at once: a normal return would run the fixture's teardown and the remaining tests
      // in the child too.
      _exit(ok ? 0 : 1);
    }
  }
  // Both writers must have finished before the counts below mean anything.
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int child = 0; child < 2; ++child) {
    const auto values = RegEnumValues(Hive::CurrentUser, L"Software\\Writer" + std::to_wstring(child));
    ASSERT_EQ(values.size(), static_cast<size_t>(kWrites)) << RegistryLastError();
    // Relies on values being listed in the order they were set; sorted by name, Value10 would come
    // before Value2.
    for (int i = 0; i < kWrites; ++i) EXPECT_EQ(values[i].second.dword, static_cast<uint32_t>(i));
  }
}

TEST_F(RegistryTest, OnlyARegularFileOfBoundedSizeIsReadAndNothingElseIsOverwritten) {
  // make puts the object where the hive should be, and reason is the tail of the expected message.
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;
  };
  // The size case writes an empty file first, since resize_file needs an existing one; (64 << 20)
  // + 1 is 67108865, one byte over the limit.
  const Case cases[] = {
      {"a link to /dev/zero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "not a regular file (a character device)"},
      {"a FIFO", [](const auto& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "not a regular file (a FIFO)"},
      {"a folder", [](const auto& p) { std::filesystem::create_directory(p); },
       "not a regular file (a folder)"},
      {"a file over 64 MiB",
       [](const auto& p) { std::filesystem::resize_file((TestFolder::Write(p, ""), p), (64 << 20) + 1); },
       "larger than 67108864 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the object of the previous case. For the link this takes away the link itself, not
    // /dev/zero.
    std::filesystem::remove_all(hive);
    c.make(hive);
    // A plain blocking open of a FIFO waits for a writer and /dev/zero has no end, so a missing
    // check could show up as a test that hangs.
    EXPECT_FALSE(RegQueryValue(Hive::CurrentUser, kKey, L"A"));
    EXPECT_EQ(RegistryLastError(), hive.string() + " is not used: " + c.reason);
    // A write must refuse as well, or it would put a regular file in place of whatever is there.
    EXPECT_FALSE(RegSetDword(Hive::CurrentUser, kKey, L"A", 1));
    EXPECT_EQ(RegistryLastError(), hive.string() + " is not used: " + c.reason);
  }
  // Depends on the oversized file being the last case in the table.
  EXPECT_EQ(std::filesystem::file_size(hive), (64u << 20) + 1);  // not rewritten
}

TEST_F(RegistryTest, AHandEditIsSeenByTheNextRead) {
  const std::string head = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Ombrel]\n";
  TestFolder::Write(hive, head + "\"A\"=dword:00000001\n");
  ASSERT_EQ(RegQueryValue(Hive::CurrentUser, L"Software\\Ombrel", L"A")->dword, 1u);
  // The second read finds the file unchanged, so it may be answered without a parse; the edit
  // below must then not be hidden by what was kept.
  ASSERT_EQ(RegQueryValue(Hive::CurrentUser, L"Software\\Ombrel", L"A")->dword, 1u);
  // The same size, the same inode, the modification time put back: still seen.
  struct stat before {};
  ASSERT_EQ(stat(hive.c_str(), &before), 0);
  // One digit differs, so the length stays the same.
  TestFolder::Write(hive, head + "\"A\"=dword:00000002\n");
  const timespec times[2] = {before.st_atim, before.st_mtim};
  // Puts back the access and modification times. The inode's change time cannot be set this way
  // and moves on.
  ASSERT_EQ(utimensat(AT_FDCWD, hive.c_str(), times, 0), 0);
  EXPECT_EQ(RegQueryValue(Hive::CurrentUser, L"Software\\Ombrel", L"A")->dword, 2u);
  // Our own writes are seen by our reads.
  ASSERT_TRUE(RegSetDword(Hive::CurrentUser, L"Software\\Ombrel", L"A", 3));
  // A kept parse of the old contents must not outlive our own write either.
  EXPECT_EQ(RegQueryValue(Hive::CurrentUser, L"Software\\Ombrel", L"A")->dword, 3u);
}

TEST_F(RegistryTest, SeveralValuesAreSetInOneReplaceOrNotAtAll) {
  ASSERT_TRUE(RegSetDword(Hive::CurrentUser, kKey, L"Old", 1));
  // Created after the first write, so that it counts the replaces of the batch alone.
  ReplaceWatch replaces(folder.Path());
  std::vector<std::pair<std::wstring, RegistryValue>> values;
  for (int i = 0; i < 12; ++i)
    values.push_back({L"V" + std::to_wstring(i), {Type::Dword, L"", uint32_t(i), {}}});
  ASSERT_TRUE(RegSetValues(Hive::CurrentUser, kKey, values)) << RegistryLastError();
  EXPECT_EQ(replaces.ReplacesOf("user.reg"), 1);
  // The twelve new values and "Old": a batch adds to the key and does not clear it.
  EXPECT_EQ(RegEnumValues(Hive::CurrentUser, kKey).size(), 13u);

  // One bad name at the end refuses the whole batch, the twelve good values included.
  values.push_back({L"bad\nname", {}});
  const std::string before = FileText();
  EXPECT_FALSE(RegSetValues(Hive::CurrentUser, kKey, values));
  EXPECT_EQ(FileText(), before);
}

TEST_F(RegistryTest, ManyKeysAreWrittenAndDeletedInOneReplaceEach) {
  ASSERT_TRUE(RegSetDword(Hive::CurrentUser, kKey, L"Kept", 1));
  // Tells whether the file was replaced: a new file renamed into place has another inode, while a
  // write into the old one would keep it.
  auto inode = [&] {
    struct stat info {};
    stat(hive.c_str(), &info);
    return info.st_ino;
  };
  std::vector<RegistryKeyValues> keys;
  for (int i = 0; i < 50; ++i)
    keys.push_back({L"Software\\Ombrel\\FileList\\Item " + std::to_wstring(i),
                    {{L"FileName", {Type::String, L"f" + std::to_wstring(i), 0, {}}},
                     {L"Index", {Type::Dword, L"", uint32_t(i), {}}}}});
  keys.push_back({L"Software\\Ombrel\\Empty", {}});
  keys.push_back({L"Software\\Ombrel\\Bad\\\\Name", {{L"x", {}}}});  // a doubled separator
  keys.push_back({L"Software\\Ombrel\\BadValue", {{L"line\nbreak", {}}}});
  const auto before = inode();
  // Unlike RegSetValues, a bad key here does not hold back the others: the call returns false but
  // the good keys are written.
  EXPECT_FALSE(RegSetKeys(Hive::CurrentUser, keys));  // two keys were left out...
  EXPECT_NE(RegistryLastError().find("Bad"), std::string::npos) << RegistryLastError();
  EXPECT_NE(inode(), before);
  EXPECT_EQ(RegEnumSubkeys(Hive::CurrentUser, L"Software\\Ombrel\\FileList").size(),
            50u);  // ...the rest is there
  EXPECT_EQ(RegQueryValue(Hive::CurrentUser, L"Software\\Ombrel\\FileList\\Item 7", L"FileName")->text,
            L"f7");
  EXPECT_EQ(RegQueryValue(Hive::CurrentUser, L"Software\\Ombrel\\FileList\\Item 49", L"Index")->dword, 49u);
  EXPECT_TRUE(RegKeyExists(Hive::CurrentUser, L"Software\\Ombrel\\Empty"));
  // The bad value name keeps out its whole key, which is not created empty.
  EXPECT_FALSE(RegKeyExists(Hive::CurrentUser, L"Software\\Ombrel\\BadValue"));

  // Cuts off the three keys added after the loop, leaving the 50 good ones. The same call then
  // succeeds and clears the error.
  keys.resize(50);
  EXPECT_TRUE(RegSetKeys(Hive::CurrentUser, keys));
  EXPECT_TRUE(RegistryLastError().empty());

  // A missing tree in the list is no failure, whereas RegDeleteTree reports false for one.
  EXPECT_TRUE(RegDeleteTrees(Hive::CurrentUser, {L"Software\\Ombrel\\FileList", L"Software\\Ombrel\\Missing",
                                                 L"Software\\Ombrel\\Empty"}));
  EXPECT_EQ(RegEnumSubkeys(Hive::CurrentUser, L"Software\\Ombrel"), std::vector<std::wstring>{});
  EXPECT_EQ(RegQueryValue(Hive::CurrentUser, kKey, L"Kept")->dword, 1u);
  EXPECT_FALSE(RegDeleteTrees(Hive::CurrentUser, {L""}));  // never the root
  EXPECT_EQ(RegQueryValue(Hive::CurrentUser, kKey, L"Kept")->dword, 1u);
}

TEST_F(RegistryTest, AWriteRemovesOnlyTheTemporariesAKilledWriterLeft) {
  // Creates the hive and its lock file before the strays are laid beside them.
  ASSERT_TRUE(RegSetDword(Hive::CurrentUser, kKey, L"A", 1));
  // A temporary is named after the hive, with a leading dot and a suffix of six letters or digits.
  const std::vector<std::string> stale = {".user.reg.Ab12Cd", ".user.reg.zzzzzz"};
  // Near misses that must stay: a four-letter suffix, no leading dot, five characters, a trailing
  // "~", another hive's name, and a hyphen in the suffix.
  const std::vector<std::string> others = {".user.reg.lock",    "user.reg.lock",     ".user.reg.Ab12C",
                                           ".user.reg.Ab12Cd~", ".other.reg.Ab12Cd", ".user.reg.Ab-2Cd"};
  for (const auto& name : stale) TestFolder::Write(folder / name, "[half a hive");
  for (const auto& name : others) TestFolder::Write(folder / name, "keep");
  // The sweep is part of an ordinary write; no separate call is needed.
  ASSERT_TRUE(RegSetDword(Hive::CurrentUser, kKey, L"A", 2));
  for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
  for (const auto& name : others) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
  // Nothing of ours is left beside the hive either.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    EXPECT_TRUE(entry.path().filename() == "user.reg" ||
                entry.path().filename().string().find("lock") != std::string::npos ||
                std::find(others.begin(), others.end(), entry.path().filename()) != others.end())
        << entry.path();
}

TEST_F(RegistryTest, AHiveThatIsALinkKeepsItsLinkAndItsTargetIsReplacedBesideIt) {
  std::filesystem::create_directory(folder / "real");
  const auto target = folder / "real" / "settings.reg";
  TestFolder::Write(target, "Windows Registry Editor Version 5.00\n");
  // A relative target is resolved from the link's own folder, so it points at target whatever the
  // working directory is.
  std::filesystem::create_symlink("real/settings.reg", hive);
  // Named after the target, not after user.reg, because temporaries are made and swept beside the
  // file that is really replaced.
  TestFolder::Write(folder / "real" / ".settings.reg.Xy12Zw", "stale");
  ASSERT_TRUE(RegSetString(Hive::CurrentUser, kKey, L"Name", L"linked")) << RegistryLastError();
  // Renaming a new file onto the link's path would have replaced the link and left the target with
  // its old contents.
  EXPECT_TRUE(std::filesystem::is_symlink(hive));
  EXPECT_NE(TestFolder::Read(target).find("\"Name\"=\"linked\""), std::string::npos);
  EXPECT_EQ(RegQueryValue(Hive::CurrentUser, kKey, L"Name")->text, L"linked");
  std::vector<std::string> beside;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "real"))
    beside.push_back(entry.path().filename());
  // The stale temporary is gone, and neither a new one nor a lock file was put in the target's
  // folder.
  EXPECT_EQ(beside, std::vector<std::string>{"settings.reg"});
}

// From weakest to strongest: the default path, where XDG_CONFIG_HOME moves just the user's hive,
// then the OMBREL_ variables, then SetHiveFile. The paths change between calls, so HiveFile must
// look at the environment each time and not remember its first answer.
TEST(RegistryHiveFiles, FollowTheEnvironmentAndOverrides) {
  setenv("XDG_CONFIG_HOME", "/tmp/xdg-config", 1);
  // Variables set in the shell that runs the tests would otherwise hide the default paths.
  unsetenv("OMBREL_HKCU");
  unsetenv("OMBREL_HKLM");
  EXPECT_EQ(HiveFile(Hive::CurrentUser), "/tmp/xdg-config/ombrel/user.reg");
  EXPECT_EQ(HiveFile(Hive::LocalMachine), "/etc/ombrel/machine.reg");
  setenv("OMBREL_HKCU", "/tmp/elsewhere.reg", 1);
  setenv("OMBREL_HKLM", "/tmp/machine.reg", 1);
  EXPECT_EQ(HiveFile(Hive::CurrentUser), "/tmp/elsewhere.reg");
  EXPECT_EQ(HiveFile(Hive::LocalMachine), "/tmp/machine.reg");
  SetHiveFile(Hive::CurrentUser, "/tmp/set.reg");
  EXPECT_EQ(HiveFile(Hive::CurrentUser), "/tmp/set.reg");
  SetHiveFile(Hive::CurrentUser, "");
  // The environment belongs to the whole process, so these are removed for the tests that follow.
  unsetenv("OMBREL_HKCU");
  unsetenv("OMBREL_HKLM");
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(RegistryTest, ProfileReadsAndWritesBySection) {
  Profile profile(L"Veltaro", L"GNSS Ombrel");
  EXPECT_EQ(profile.SectionKey(L"Settings"), kKey);
  // There is no hive file yet: reads give the caller's default, or nothing for binary data, and do
  // not fail.
  EXPECT_EQ(profile.GetInt(L"Settings", L"DeviceType", 2), 2);
  EXPECT_EQ(profile.GetString(L"Settings", L"Port", L"COM3"), L"COM3");
  EXPECT_FALSE(profile.GetBinary(L"Settings", L"Pin"));

  // A negative number must keep its sign through the file.
  ASSERT_TRUE(profile.WriteInt(L"Settings", L"DeviceType", -1));
  ASSERT_TRUE(profile.WriteString(L"Settings", L"Port", L"COM1"));
  ASSERT_TRUE(profile.WriteBinary(L"Settings", L"Pin", {1, 2, 3}));
  EXPECT_EQ(profile.GetInt(L"Settings", L"DeviceType", 2), -1);
  EXPECT_EQ(profile.GetString(L"Settings", L"Port", L""), L"COM1");
  EXPECT_EQ(profile.GetBinary(L"Settings", L"Pin"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(profile.GetValue(L"Settings", L"Port")->type, Type::String);
  // A value of another type reads as the default.
  EXPECT_EQ(profile.GetInt(L"Settings", L"Port", 7), 7);
  EXPECT_EQ(profile.GetString(L"Settings", L"DeviceType", L"d"), L"d");
  EXPECT_NE(FileText().find("[HKEY_CURRENT_USER\\Software\\Veltaro\\GNSS Ombrel\\Settings]"),
            std::string::npos);
}

}  // namespace
}  // namespace platform
