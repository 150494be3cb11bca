/*
 * Checks the path functions and the column texts of the browsers against fixed inputs and expected
 * texts. The path tests concentrate on ".." and stray separators, the size test on the values
 * where the rounding changes. The date test works out its expected text at run time, as that
 * depends on the locale and time zone.
 */
#include "today/BrowserPaths.h"

#include <gtest/gtest.h>

#include "today/BrowserEntry.h"

namespace {

using today::BrowserEntry;

TEST(BrowserPaths, NoPathLeavesTheRoot) {
  struct Case {
    const wchar_t* path;
    const wchar_t* folder;
  } cases[] = {
      {L"", L""},
      {L"\\", L""},
      {L"\\Windows\\", L"\\Windows"},
      {L"Windows\\Start Menu", L"\\Windows\\Start Menu"},
      {L"\\Windows\\\\.\\Start Menu\\", L"\\Windows\\Start Menu"},
      {L"\\Windows\\Start Menu\\..", L"\\Windows"},
      {L"\\..", L""},
      {L"\\..\\..\\etc\\passwd", L"\\etc\\passwd"},
      {L"\\Windows\\..\\..\\..\\Windows", L"\\Windows"},
      {L"/My Documents/../Windows", L"\\Windows"},
  };
  for (const Case& c : cases) EXPECT_EQ(today::NormalizeFolder(c.path), c.folder) << c.path;
  // One ".." removes Windows and the other two find nothing left to remove, so x.exe lands in the
  // root.
  EXPECT_EQ(today::JoinDevicePath(L"\\Windows", L"..\\..\\..\\x.exe"), L"\\x.exe");
  EXPECT_EQ(today::JoinDevicePath(L"", L"calc.exe"), L"\\calc.exe");
  // The joined text is "\Windows\\..\": the empty part is dropped and ".." then takes Windows
  // away.
  EXPECT_EQ(today::JoinDevicePath(L"\\Windows", L"\\..\\"), L"");
}

TEST(BrowserPaths, UpOneFolderAndTheDropDownOfThePath) {
  EXPECT_EQ(today::ParentFolder(L"\\Windows\\Start Menu"), L"\\Windows");
  EXPECT_EQ(today::ParentFolder(L"\\Windows"), L"");
  EXPECT_EQ(today::ParentFolder(L""), L"");

  const std::vector<std::wstring> crumbs = today::FolderCrumbs(L"\\Windows\\Start Menu\\Programs");
  EXPECT_EQ(crumbs, (std::vector<std::wstring>{L"\\", L"Windows", L"Start Menu", L"Programs"}));
  EXPECT_EQ(today::FolderCrumbs(L""), std::vector<std::wstring>{L"\\"});
  EXPECT_EQ(today::FolderFromCrumbs(crumbs, 0), L"");
  EXPECT_EQ(today::FolderFromCrumbs(crumbs, 1), L"\\Windows");
  EXPECT_EQ(today::FolderFromCrumbs(crumbs, 2), L"\\Windows\\Start Menu");
  // These crumbs join to "\..\..", which only the final normalising turns into the root.
  EXPECT_EQ(today::FolderFromCrumbs({L"\\", L"..", L".."}, 2), L"");
}

TEST(BrowserEntry, SizesInWholeKilobytesWithSmallFilesShownAsOne) {
  // The pair 2047 and 2048 surrounds the step from 1 to 2, and the largest uint32_t gives
  // 4294967295 / 1024 = 4194303 after truncation.
  struct Case {
    uint32_t size;
    const wchar_t* text;
  } cases[] = {{0, L"0 KB"},    {1, L"1 KB"},    {1024, L"1 KB"},   {1025, L"1 KB"},
               {2047, L"1 KB"}, {2048, L"2 KB"}, {10240, L"10 KB"}, {4294967295u, L"4194303 KB"}};
  for (const Case& c : cases) {
    BrowserEntry file;
    file.size = c.size;
    EXPECT_EQ(today::SizeText(file), c.text) << c.size;
  }
  BrowserEntry folder;
  folder.isFolder = true;
  EXPECT_EQ(today::SizeText(folder), L"");
}

TEST(BrowserEntry, DatesInTheLocaleFormatsOfDateAndTime) {
  std::time_t t = 86400 * 365;
  std::tm local{};
  localtime_r(&t, &local);
  wchar_t date[64], time[64];
  std::wcsftime(date, 64, L"%x", &local);
  std::wcsftime(time, 64, L"%X", &local);
  EXPECT_EQ(today::DateText(t), std::wstring(date) + L" " + time);
}

}  // namespace
