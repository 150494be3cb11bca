/*
 * Checks what SettingsStore reads, writes and reports, with a TemporaryStore set up in each test
 * before the first SettingsStore. The stored values are prepared as raw text or by Save, then
 * compared with what Load returns, what the file holds and what Problems() lists. Reading back
 * through a new SettingsStore shows that a value came from storage and not from the object. The
 * password is followed through its forms: clear text, sealed text, sealed binary, and sealed with
 * a key that is gone.
 */
#include "app/SettingsStore.h"

#include <gtest/gtest.h>

#include "app/ShellTestStore.h"
#include "platform/DataProtection.h"
#include "platform/Text.h"

namespace app {
namespace {

using testing::TemporaryStore;
using Type = platform::RegistryValue::Type;

CorrectionLinkSettings Sample() {
  CorrectionLinkSettings s;
  s.ntripPort = 2101;
  s.ntripAddress = L"caster.example.net";
  s.ntripUser = L"surveyor";
  // The accented letter, the quote and the separators would show a loss in the conversion to UTF-8
  // and back.
  s.ntripPassword = L"s3cr\u00e9t;=\"";
  s.ntripMountPoint = L"MOUNT01";
  s.ipPort = 9000;
  s.ipAddress = L"10.1.2.3";
  s.dialGsm = true;
  s.connectNtrip = true;
  // Left off so that Save writes both flag values, 1 and 0.
  s.connectIp = false;
  s.networkProtocol = 1;
  return s;
}

TEST(SettingsStore, EmptyStoreGivesTheDefaults) {
  TemporaryStore temporary;
  SettingsStore store;
  EXPECT_EQ(store.Load(), CorrectionLinkSettings{});
  // Absent values are normal on a first run and must not be reported.
  EXPECT_TRUE(store.Problems().empty());
}

TEST(SettingsStore, SaveWritesTheExitKeysUnderTheirStoredNamesAndLoadReadsThemBack) {
  TemporaryStore temporary;
  CorrectionLinkSettings saved = Sample();
  saved.isExternalGps = true;  // read only: never written
  SettingsStore().Load();      // the key file exists before the watch starts
  platform::ReplaceWatch replaces(temporary.Folder().Path());
  ASSERT_TRUE(SettingsStore().Save(saved));
  EXPECT_EQ(replaces.ReplacesOf("user.reg"), 1) << "one replace for the whole save";

  const std::string text = temporary.Text();
  // Numbers are stored as eight hex digits: 2101 is 0x835 (2048 + 53) and 9000 is 0x2328.
  for (const char* line :
       {"\"NtripAddress\"=\"caster.example.net\"", "\"NtripPort\"=dword:00000835",
        "\"NtripUser\"=\"surveyor\"", "\"NtripMountPoit\"=\"MOUNT01\"", "\"IpAddress\"=\"10.1.2.3\"",
        "\"IpPort\"=dword:00002328", "\"DialGsm\"=dword:00000001", "\"ConnectNtrip\"=dword:00000001",
        "\"ConnectIp\"=dword:00000000", "\"NetworkProtocol\"=dword:00000001"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_EQ(text.find("IsExternalGps"), std::string::npos);
  // The stored name is NtripMountPoit and has to stay so: under another spelling, mount points
  // already saved would no longer be found.
  EXPECT_EQ(text.find("NtripMountPoint"), std::string::npos);
  // Only the plain start of the password is searched for, so the check does not depend on how the
  // accented letter is written.
  EXPECT_EQ(text.find("s3cr"), std::string::npos) << "the password must not be stored in clear";
  const auto password = TemporaryStore::Value(L"NtripPassword");
  ASSERT_TRUE(password);
  EXPECT_EQ(password->type, Type::Binary);
  EXPECT_TRUE(platform::IsProtectedBinary(password->binary));

  CorrectionLinkSettings expected = saved;
  expected.dialGsm = expected.connectNtrip = expected.connectIp = false;  // never read back
  expected.isExternalGps = false;
  SettingsStore store;
  EXPECT_EQ(store.Load(), expected);
  EXPECT_TRUE(store.Problems().empty());
}

TEST(SettingsStore, ExternalGpsIsTrueOnlyForTheIntegerOne) {
  // Load compares with 1, not with zero, so 2 and ffffffff give false though they are nonzero. The
  // text "1" and an absent value give false as well.
  const struct {
    const char* line;
    bool external;
  } cases[] = {
      {"\"IsExternalGps\"=dword:00000001\n", true},  {"\"IsExternalGps\"=dword:00000000\n", false},
      {"\"IsExternalGps\"=dword:00000002\n", false}, {"\"IsExternalGps\"=dword:ffffffff\n", false},
      {"\"IsExternalGps\"=\"1\"\n", false},          {"", false},
  };
  for (const auto& c : cases) {
    // A store for each case keeps the previous case's value away from the last one, which writes
    // none.
    TemporaryStore temporary;
    temporary.WriteSection(c.line);
    EXPECT_EQ(SettingsStore().Load().isExternalGps, c.external) << c.line;
  }
}

TEST(SettingsStore, ClearPasswordIsReadAndWrittenBackProtected) {
  TemporaryStore temporary;
  temporary.WriteSection("\"NtripPassword\"=\"plainpass\"\n\"NtripUser\"=\"u\"\n");
  SettingsStore store;
  const CorrectionLinkSettings loaded = store.Load();
  EXPECT_EQ(loaded.ntripPassword, L"plainpass");
  // A Load and a Save are enough to move the password: a String value before, a Binary one under
  // the same name after.
  ASSERT_TRUE(store.Save(loaded));

  EXPECT_EQ(temporary.Text().find("plainpass"), std::string::npos);
  const auto stored = TemporaryStore::Value(L"NtripPassword");
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->type, Type::Binary);
  const auto clear = platform::Unprotect(stored->binary);
  ASSERT_TRUE(clear);
  EXPECT_EQ(std::string(clear->begin(), clear->end()), "plainpass");
  EXPECT_EQ(SettingsStore().Load().ntripPassword, L"plainpass");
}

TEST(SettingsStore, PasswordInTheProtectedTextFormIsRead) {
  TemporaryStore temporary;
  const auto sealed = platform::ProtectText(L"textform");
  ASSERT_TRUE(sealed);
  // This form is a String value like a clear password, so Load has to tell the two apart and
  // unseal this one.
  temporary.WriteSection("\"NtripPassword\"=\"" + platform::WideToUtf8(*sealed) + "\"\n");
  EXPECT_EQ(SettingsStore().Load().ntripPassword, L"textform");
}

TEST(SettingsStore, PasswordSealedWithAnotherKeyIsKeptUnlessReplaced) {
  TemporaryStore temporary;
  ASSERT_TRUE(SettingsStore().Save(Sample()));
  const auto sealed = TemporaryStore::Value(L"NtripPassword");
  ASSERT_TRUE(sealed);
  // Another user's key: the stored value cannot be opened here.
  std::filesystem::remove(temporary.Folder() / "key");

  // The same object serves Load and Save from here on, because Load notes in it that the password
  // could not be unsealed. An object without that note would seal the empty password over the
  // stored one.
  SettingsStore store;
  CorrectionLinkSettings loaded = store.Load();
  EXPECT_EQ(loaded.ntripPassword, L"");
  ASSERT_EQ(store.Problems().size(), 1u);
  EXPECT_NE(store.Problems()[0].find("NtripPassword"), std::string::npos);
  ASSERT_TRUE(store.Save(loaded));
  EXPECT_EQ(TemporaryStore::Value(L"NtripPassword")->binary, sealed->binary);

  // A password that is not empty counts as a new one, so Save seals it and replaces the unreadable
  // value.
  loaded.ntripPassword = L"new";
  ASSERT_TRUE(store.Save(loaded));
  EXPECT_EQ(SettingsStore().Load().ntripPassword, L"new");
}

TEST(SettingsStore, MalformedHiveIsReportedAndNeverOverwritten) {
  TemporaryStore temporary;
  // The section header lacks its closing bracket, so the file cannot be parsed.
  const std::string broken = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\n\"x\"=\n";
  temporary.WriteText(broken);
  SettingsStore store;
  EXPECT_EQ(store.Load(), CorrectionLinkSettings{});
  ASSERT_FALSE(store.Problems().empty());
  // The parse error comes first because Load probes the hive before it reads a value.
  EXPECT_NE(store.Problems()[0].find("line"), std::string::npos) << store.Problems()[0];
  EXPECT_FALSE(store.Save(Sample()));
  // Writing defaults or new values over a file that could not be read would lose what the user
  // still has in it.
  EXPECT_EQ(temporary.Text(), broken);
}

}  // namespace
}  // namespace app
