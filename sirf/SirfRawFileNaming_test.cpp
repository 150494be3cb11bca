/*
 * Checks the naming functions on fixed inputs, piece by piece: folder, site, base name with
 * sequence number, and the search for a free number. A set of strings stands in for the file
 * system, so no file is created.
 */
#include "sirf/SirfRawFileNaming.h"

#include <gtest/gtest.h>

#include <set>

namespace sirf {
namespace {

// Only the value 1 selects the card; 2 and -1 fall back to internal memory like 0.
TEST(SirfRawFileNaming, FolderOfEachStorage) {
  EXPECT_EQ(RawDataFolder(0), L"\\My Documents\\GPS Raw Data\\");
  EXPECT_EQ(RawDataFolder(1), L"\\Storage Card\\GPS Raw Data\\");
  EXPECT_EQ(RawDataFolder(2), L"\\My Documents\\GPS Raw Data\\");
  EXPECT_EQ(RawDataFolder(-1), L"\\My Documents\\GPS Raw Data\\");
}

// The last four characters are taken before anything is replaced. "0204\a/b" is cut to "\a/b" and
// becomes "_a_b"; "0143..\." is cut to "..\.", where the separator goes first and then the two
// dots, giving "___." with its single dot kept.
TEST(SirfRawFileNaming, SiteFromTheDeviceIdentity) {
  struct Case {
    const wchar_t* identity;
    const wchar_t* site;
  } cases[] = {
      {L"0204-5511-ZK7Q", L"ZK7Q"},
      {L"K7Q", L"K7Q"},         // shorter: the whole string
      {L"", L"XXXX"},           // not readable
      {L"0204\\a/b", L"_a_b"},  // no path separators
      {L"0143..\\.", L"___."},  // no ".."
      {L"0143x..", L"3x__"},
      {L"0204....", L"____"},
      {L"01:Z", L"01_Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(RawFileSite(c.identity), c.site) << c.identity;
}

// The number is padded to two digits but not limited to them, so names grow by a character at 100
// and again at 1000.
TEST(SirfRawFileNaming, NameOfTheDayAndSequence) {
  std::wstring base = RawFileBaseName(RawDataFolder(0), L"ZK7Q", 2009, 12, 21);
  EXPECT_EQ(base, L"\\My Documents\\GPS Raw Data\\ZK7Q091221");
  EXPECT_EQ(RawFilePath(base, 0), L"\\My Documents\\GPS Raw Data\\ZK7Q09122100.grw");
  EXPECT_EQ(RawFilePath(base, 1), L"\\My Documents\\GPS Raw Data\\ZK7Q09122101.grw");
  EXPECT_EQ(RawFilePath(base, 99), L"\\My Documents\\GPS Raw Data\\ZK7Q09122199.grw");
  EXPECT_EQ(RawFilePath(base, 100), L"\\My Documents\\GPS Raw Data\\ZK7Q091221100.grw");
  EXPECT_EQ(RawFilePath(base, 9999), L"\\My Documents\\GPS Raw Data\\ZK7Q0912219999.grw");
  EXPECT_EQ(RawFileBaseName(L"\\F\\", L"S", 2031, 1, 2), L"\\F\\S310102");
}

TEST(SirfRawFileNaming, FirstFreeSequenceNumber) {
  std::set<std::wstring> existing;
  // Captures the set by reference, so that later insertions are seen by the same function.
  auto exists = [&existing](const std::wstring& p) { return existing.count(p) != 0; };
  std::wstring base = L"\\My Documents\\GPS Raw Data\\ZK7Q091221";
  EXPECT_EQ(FirstFreeRawFilePath(base, exists), RawFilePath(base, 0));
  existing.insert(RawFilePath(base, 0));
  EXPECT_EQ(FirstFreeRawFilePath(base, exists), RawFilePath(base, 1));
  // Inserts number 0 a second time, which a set ignores.
  for (int n = 0; n < 100; ++n) existing.insert(RawFilePath(base, n));
  EXPECT_EQ(FirstFreeRawFilePath(base, exists), L"\\My Documents\\GPS Raw Data\\ZK7Q091221100.grw");
  // With 0 to 9999 all taken the search must give up rather than return a name in use.
  for (int n = 0; n <= kMaxRawSequence; ++n) existing.insert(RawFilePath(base, n));
  EXPECT_EQ(FirstFreeRawFilePath(base, exists), std::nullopt);
}

}  // namespace
}  // namespace sirf
