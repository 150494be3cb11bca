/*
 * Checks both protected forms against real key files in a temporary folder: round trips, rejection
 * of altered or foreign values, and how the key file is created and kept. The fixture points
 * OMBREL_KEY_FILE at its own path for each test, and the tests count on that variable being read
 * again on every call.
 */
#include "platform/DataProtection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/Registry.h"
#include "platform/TestFolder.h"

namespace platform {
namespace {

class DataProtectionTest : public testing::Test {
 protected:
  void SetUp() override { setenv("OMBREL_KEY_FILE", keyFile.c_str(), 1); }
  void TearDown() override { unsetenv("OMBREL_KEY_FILE"); }
  TestFolder folder;
  // Built from folder, so it must stay declared after it: members are initialised in declaration
  // order.
  std::string keyFile = (folder / "config" / "key").string();
};

TEST_F(DataProtectionTest, BinaryValuesRoundTripWithAKeyCreatedOnFirstUse) {
  EXPECT_FALSE(Unprotect(std::vector<uint8_t>(40, 0))) << "nothing opens before a key exists";
  EXPECT_FALSE(std::filesystem::exists(keyFile)) << "unprotecting creates no key";
  // The empty secret is included because it yields the shortest value that IsProtectedBinary
  // accepts.
  for (const std::vector<uint8_t>& clear :
       {std::vector<uint8_t>{}, std::vector<uint8_t>{'1', '2', '3', '4'}}) {
    const auto sealed = Protect(clear);
    ASSERT_TRUE(sealed);
    EXPECT_TRUE(IsProtectedBinary(*sealed));
    EXPECT_EQ(Unprotect(*sealed), clear);
    EXPECT_NE(Protect(clear), sealed) << "a fresh nonce every time";
  }
  struct stat info {};
  ASSERT_EQ(stat(keyFile.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Exactly the secretbox key size, with no header or line end; ReadKey accepts no other length.
  EXPECT_EQ(info.st_size, 32);
  EXPECT_FALSE(IsProtectedBinary({'1', '2', '3', '4'}));
}

TEST_F(DataProtectionTest, ATamperedOrForeignValueNeverOpens) {
  const auto sealed = Protect({'s', 'e', 'c', 'r', 'e', 't'});
  ASSERT_TRUE(sealed);
  // One flipped bit anywhere: marker, nonce, tag or sealed bytes.
  for (size_t i = 0; i < sealed->size(); ++i) {
    auto damaged = *sealed;
    // Damage in the first 8 bytes fails the marker comparison, and damage further on fails
    // authentication.
    damaged[i] ^= 0x01;
    EXPECT_FALSE(Unprotect(damaged)) << "byte " << i;
  }
  auto cut = *sealed;
  // The cut value has 53 bytes, still above the 48-byte minimum, so it is the authentication that
  // rejects it.
  cut.pop_back();
  EXPECT_FALSE(Unprotect(cut));

  const std::string otherKey = (folder / "other-user-key").string();
  setenv("OMBREL_KEY_FILE", otherKey.c_str(), 1);
  EXPECT_FALSE(Unprotect(*sealed)) << "sealed with another user's key";
  // Sealing here creates the second key file. The path is then switched back, so the text is
  // opened with the first key and must fail.
  const auto foreignText = ProtectText(L"pin");
  setenv("OMBREL_KEY_FILE", keyFile.c_str(), 1);
  ASSERT_TRUE(foreignText);
  EXPECT_EQ(UnprotectText(*foreignText), std::nullopt);
}

TEST_F(DataProtectionTest, TextFormIsMarkedAndFitsALineOfSemicolonFields) {
  // The samples cover no text, plain digits, a non-ASCII letter together with the separators
  // themselves, and a longer value.
  for (const std::wstring& clear :
       std::vector<std::wstring>{L"", L"1234", L"p\u00E4ss;word\r\n", std::wstring(200, L'x')}) {
    const auto text = ProtectText(clear);
    ASSERT_TRUE(text);
    EXPECT_TRUE(IsProtectedText(*text));
    EXPECT_EQ(text->find_first_of(L";\r\n"), std::wstring::npos);
    EXPECT_EQ(UnprotectText(*text), clear);
  }
  // Unmarked values come back unchanged, whereas the marker commits a value to opening properly:
  // alone, it decodes to nothing and falls short of the minimum length.
  struct Case {
    std::wstring stored;
    std::optional<std::wstring> read;
  } cases[] = {
      {L"plain-old-password", L"plain-old-password"},  // written by an older version
      {L"", L""},
      {L"#OMP1#", std::nullopt},
      {L"#OMP1#not base64!", std::nullopt},
      {L"#OMP1#AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(UnprotectText(c.stored), c.read);
}

TEST_F(DataProtectionTest, ADamagedKeyFileIsNeverReplaced) {
  std::filesystem::create_directories(std::filesystem::path(keyFile).parent_path());
  // Five bytes end the read early, which is reported as a damaged key rather than a missing one,
  // so no new key is made.
  TestFolder::Write(keyFile, "short");
  EXPECT_FALSE(Protect({1, 2, 3}));
  EXPECT_FALSE(ProtectText(L"x"));
  EXPECT_EQ(TestFolder::Read(keyFile), "short");
}

TEST(DataProtectionKey, LivesBesideTheUserHiveByDefault) {
  // This test runs without the fixture and has to clear the override itself. KeyFilePath only
  // builds a path, so no file is needed there.
  unsetenv("OMBREL_KEY_FILE");
  SetHiveFile(Hive::CurrentUser, "/tmp/somewhere/user.reg");
  EXPECT_EQ(KeyFilePath(), "/tmp/somewhere/key");
  SetHiveFile(Hive::CurrentUser, "");
}

}  // namespace
}  // namespace platform
