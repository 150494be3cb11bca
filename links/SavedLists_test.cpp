/*
 * Checks the text format of the saved link lists and the list classes that keep them in files,
 * both against literal bytes. The format tests run FormatSavedList and ParseSavedList in memory;
 * the others prepare a file, build a list, change it and look at the file again. A list holds its
 * file while it lives and writes it back when it is destroyed, so the inner blocks in the tests
 * mark the moment of writing. Every test starts with an OwnDeviceRoot, which must exist before a
 * value is protected or a list is opened.
 */
#include "links/SavedLists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "links/LinksTestSupport.h"
#include "links/SavedListFormat.h"
#include "platform/DataProtection.h"
#include "platform/Text.h"

namespace links {
namespace {

// Binary mode keeps CR LF as two bytes, which the expected strings spell out. A file that cannot
// be opened also reads as an empty string, so a test that needs the file to exist asks for that
// separately.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The unnamed stream is closed at the end of the statement, so a list
// built next finds complete bytes and no handle still open on them.
void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Sealed(const std::string& clear) {
  return platform::WideToUtf8(*platform::ProtectText(platform::Utf8ToWide(clear)));
}

TEST(SavedListFormat, WritesOneLinePerFieldWithCrLfBetweenAndNoneAfterTheLast) {
  testing::OwnDeviceRoot keys;  // the key of the protected fields
  struct Case {
    const char* name;
    std::vector<FieldSpec> fields;
    std::vector<SavedRecord> records;
    std::string file;
  };
  const Case cases[] = {
      {"empty list", DipListTraits::Fields(), {}, ""},
      {"two hosts", DipListTraits::Fields(), {{"a.example", "2101"}, {"b", "-1"}}, "a.example;b\r\n2101;-1"},
      {"one caster", NtripListTraits::Fields(), {{"h", "80", "me", "", "ST"}}, "h\r\n80\r\nme\r\n\r\nST"},
      {"empty PIN", GsmListTraits::Fields(), {{"", "0123"}, {"", "0456"}}, ";\r\n0123;0456"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The formatter's result can be absent. Comparing it directly with the text tells that from
    // the empty list, whose file is present but has no bytes.
    EXPECT_EQ(FormatSavedList(c.records, c.fields), c.file);
    EXPECT_EQ(ParseSavedList(c.file, c.fields), c.records);
  }

  // One GPRS record with an empty PIN: four lines, the first empty apart from its CR LF;
  // the password protected.
  const std::vector<SavedRecord> gprs = {{"", "internet", "me", "pw"}};
  const auto file = FormatSavedList(gprs, GprsListTraits::Fields());
  ASSERT_TRUE(file);
  const std::string head = "\r\ninternet\r\nme\r\n#OMP1#";
  ASSERT_EQ(file->substr(0, head.size()), head);
  EXPECT_EQ(file->find("pw"), std::string::npos);
  // With a single record no semicolon is due, so this search also shows that the protected text
  // brings in no separator of its own.
  EXPECT_EQ(file->find_first_of(";\r\n", head.size()), std::string::npos) << "no line end after the last";
  EXPECT_EQ(ParseSavedList(*file, GprsListTraits::Fields()), gprs);
}

TEST(SavedListFormat, ReadsOlderAndDamagedFilesWithinTheRecordBounds) {
  testing::OwnDeviceRoot keys;
  const std::string longPhone(30, '7');
  // Two bytes to a character: a cut at the 21 bytes a phone may have would split the eleventh, so
  // 20 bytes are kept.
  const std::string accents =
      "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
  std::string hundredAndOne, zeros;
  for (int i = 0; i < 101; ++i) hundredAndOne += (i ? ";h" : "h") + std::to_string(i);
  struct Case {
    const char* name;
    std::vector<FieldSpec> fields;
    std::string file;
    std::vector<SavedRecord> records;
  };
  // The last line present sets the number of records, and the other lines are fitted to it. With
  // "a;b" over "1" that gives one record and b is dropped; "a" over "1;2" gives two, the second
  // with an empty host. If the port line is missing, the host line is the last, and its two hosts
  // get port 0.
  const Case cases[] = {
      {"missing port line", DipListTraits::Fields(), "h1;h2", {{"h1", "0"}, {"h2", "0"}}},
      {"first line only CR LF", GsmListTraits::Fields(), "\r\n0123", {{"", "0123"}}},
      {"clear PIN of an older file",
       GsmListTraits::Fields(),
       "1234;\r\n0123;0456",
       {{"1234", "0123"}, {"", "0456"}}},
      {"protected PIN", GsmListTraits::Fields(), Sealed("4321") + "\r\n0123", {{"4321", "0123"}}},
      {"count follows the last line", DipListTraits::Fields(), "a;b\r\n1", {{"a", "1"}}},
      {"shorter last line", DipListTraits::Fields(), "a\r\n1;2", {{"a", "1"}, {"", "2"}}},
      {"ports without digits", DipListTraits::Fields(), "a;b\r\nx;12x", {{"a", "0"}, {"b", "12"}}},
      {"lines beyond the fields", DipListTraits::Fields(), "a\r\n1\r\nextra;more", {{"a", "1"}}},
      {"LF alone ends the values", DipListTraits::Fields(), "a;b\nc;d\r\n1;2", {{"a", "1"}, {"b", "2"}}},
      {"empty last value",
       NtripListTraits::Fields(),
       "a;b\r\n1;2\r\n;\r\n;\r\nS;",
       {{"a", "1", "", "", "S"}, {"b", "2", "", "", ""}}},
      {"over-long phone", GsmListTraits::Fields(), "\r\n" + longPhone, {{"", std::string(21, '7')}}},
      {"cut on a character boundary",
       GsmListTraits::Fields(),
       "\r\n" + accents,
       {{"", accents.substr(0, 20)}}},
      {"PIN that does not open", GsmListTraits::Fields(), "#OMP1#AAAA\r\n0123", {{"", "0123"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseSavedList(c.file, c.fields), c.records);
  }
  const auto many = ParseSavedList(hundredAndOne, DipListTraits::Fields());
  ASSERT_EQ(many.size(), kSavedListCapacity);
  EXPECT_EQ(many.back()[0], "h99");
}

TEST(SavedLists, SameNumberTwiceKeepsOneRecordAtItsPlaceWithTheSecondPin) {
  testing::OwnDeviceRoot root;
  {
    // The third add has the number of the first, so it replaces 1111 by 2222 at place 0 instead of
    // moving the record behind 0456.
    CGsmList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.AddOrUpdate({"1111", "0123"}));
    EXPECT_TRUE(list.AddOrUpdate({"", "0456"}));
    EXPECT_TRUE(list.AddOrUpdate({"2222", "0123"}));
    EXPECT_FALSE(list.AddOrUpdate({"3333", ""})) << "no key, nothing stored";
    EXPECT_EQ(list.Entries(), (std::vector<GsmEntry>{{"2222", "0123"}, {"", "0456"}}));
  }
  const std::string file = Read(root / "gsm_data.txt");
  EXPECT_EQ(file.find("2222"), std::string::npos) << "no clear PIN in the file";
  // The first line holds the protected PIN, whose bytes the test cannot spell out, so the
  // comparison starts at the first line end.
  EXPECT_EQ(file.substr(file.find("\r\n")), "\r\n0123;0456");
  EXPECT_FALSE(std::filesystem::exists(root / "gsm_data.txt.new"));
  CGsmList again;
  EXPECT_EQ(again.Entries(), (std::vector<GsmEntry>{{"2222", "0123"}, {"", "0456"}}));
}

TEST(SavedLists, AnAddFindsRoomOnlyBelowNinetyNineRecords) {
  testing::OwnDeviceRoot root;
  // Loading takes up to 100 records while adding stops at 99: from 98 the new host makes 99, from
  // 99 or 100 it is refused and the count stays.
  for (size_t stored : {size_t(98), size_t(99), size_t(100)}) {
    SCOPED_TRACE(stored);
    std::string hosts, ports;
    for (size_t i = 0; i < stored; ++i) {
      hosts += (i ? ";h" : "h") + std::to_string(i);
      ports += (i ? ";" : "") + std::to_string(i);
    }
    Write(root / "dip_data.txt", hosts + "\r\n" + ports);
    CDipList list;
    ASSERT_EQ(list.Count(), int(stored));
    const auto outcome = list.Save({"new", 1});
    EXPECT_EQ(outcome.result,
              stored < 99 ? SavedListFile::SaveResult::kSaved : SavedListFile::SaveResult::kFull)
        << "a full list says so, for the page to tell";
    EXPECT_TRUE(list.AddOrUpdate({"h0", 7})) << "an update always finds its record";
    EXPECT_EQ(list.Entries()[0], (DipEntry{"h0", 7}));
    EXPECT_EQ(list.Count(), int(stored < 99 ? stored + 1 : stored));
  }
}

TEST(SavedLists, AClearValueTheFileCannotHoldIsNotStoredAndLongOnesAreCut) {
  testing::OwnDeviceRoot root;
  CNtripList list;
  ASSERT_TRUE(list.AddOrUpdate({"caster", 2101, "me", "pw", "MP1"}));
  for (const char* bad : {"a;b", "a\rb", "a\nb"}) {
    EXPECT_FALSE(list.AddOrUpdate({"caster", 80, bad, "pw", "MP2"})) << bad;
    EXPECT_FALSE(list.AddOrUpdate({bad, 80, "me", "pw", "MP2"})) << bad;
    // The outcome names the first field the file cannot hold, for the page to tell.
    const auto outcome = list.Save({"caster", 80, "me", "pw", bad});
    EXPECT_EQ(outcome.result, SavedListFile::SaveResult::kUnsavableValue) << bad;
    EXPECT_EQ(outcome.field, 4u) << bad;
  }
  EXPECT_EQ(list.Save({"", 80, "me", "pw", "MP2"}).result, SavedListFile::SaveResult::kNoKey);
  EXPECT_TRUE(list.AddOrUpdate({"other", 80, "me", "p;w\r\n", "MP2"})) << "a protected field holds anything";
  EXPECT_TRUE(list.AddOrUpdate({std::string(40, 'x'), 1, "", "", ""}));
  // The refused saves must have left neither a record nor a change behind: the first entry still
  // has port 2101, not the 80 they carried.
  const auto entries = list.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0], (NtripEntry{"caster", 2101, "me", "pw", "MP1"}));
  EXPECT_EQ(entries[1].password, "p;w\r\n");
  EXPECT_EQ(entries[2].host, std::string(32, 'x'));
}

TEST(SavedLists, AFileHeldByAnotherListOrUnreadableIsLeftAsItIs) {
  testing::OwnDeviceRoot root;
  Write(root / "gsm_data.txt", "1234\r\n0123");
  {
    CGsmList owner;
    ASSERT_EQ(owner.Count(), 1);
    {
      // The second list takes the add in memory, but it did not get the file and so must not write
      // on its way out; otherwise the owner's record would be lost.
      CGsmList second;
      EXPECT_EQ(second.Count(), 0) << "the file is locked by the first";
      EXPECT_TRUE(second.AddOrUpdate({"9", "0999"}));
    }
    EXPECT_EQ(Read(root / "gsm_data.txt"), "1234\r\n0123");
  }
  // Loading a clear PIN and closing the list is enough to have it rewritten protected; no edit is
  // needed.
  EXPECT_NE(Read(root / "gsm_data.txt").find("\r\n0123"), std::string::npos);
  EXPECT_EQ(Read(root / "gsm_data.txt").find("1234"), std::string::npos) << "written back protected";

  std::filesystem::create_directory(root / "dip_data.txt");  // cannot be opened as a file
  {
    CDipList list;
    EXPECT_EQ(list.Count(), 0);
    list.AddOrUpdate({"h", 1});
  }
  EXPECT_TRUE(std::filesystem::is_directory(root / "dip_data.txt"));
}

TEST(SavedLists, AMissingFileIsCreatedEmptyAndAFailedRewriteKeepsTheOldList) {
  testing::OwnDeviceRoot root;
  { CGprsList list; }
  EXPECT_TRUE(std::filesystem::exists(root / "gprs_data.txt"));
  EXPECT_EQ(Read(root / "gprs_data.txt"), "");

  Write(root / "ntrip_data.txt", "h\r\n1\r\n\r\n\r\nS");
  std::filesystem::create_directory(root / "ntrip_data.txt.new");  // the temporary file cannot be made
  {
    CNtripList list;
    list.AddOrUpdate({"h2", 2, "", "", ""});
  }
  EXPECT_EQ(Read(root / "ntrip_data.txt"), "h\r\n1\r\n\r\n\r\nS");
}

}  // namespace
}  // namespace links
