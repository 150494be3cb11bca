/*
 * Checks the text table through both lookups: sample texts at their indexes, the answers for other
 * languages and for bad indexes, and the lookup that follows the configuration. Only the last test
 * changes shared state, and it puts the old value back.
 */
#include "today/UiTextTable.h"

#include <gtest/gtest.h>

#include "today/LauncherConfig.h"

namespace {

TEST(UiTextTable, HoldsEveryTextAtItsIndex) {
  struct Case {
    int index;
    const wchar_t* text;
  } cases[] = {
      {0, L"Margins"},
      {4, L"Please uninstall from setting. Ombrel can't uninstall from TODAY screen."},
      {6, L"Delete Ombrel information?"},
      {9, L"The information was deleted. Please uninstall."},
      {18, L"Delete"},
      {22, L"Lines of icons"},
      {34, L"Settings icon (18x18 bitmap)"},
      {40, L"Delete"},
      {53, L"Added files reach more than 200, Do you want to continue?"},
      {62, L"Settings icon short cut (tap and hold)"},
      {66, L"Ombrel height"},
      {68, L"Tab border 3D"},
      {80, L"Help and credit"},
      {83, L"Tap empty space advance to next group"},
  };
  for (const Case& c : cases) EXPECT_EQ(UiTextTable::Text(0, c.index), c.text) << c.index;
  // Covers the indexes the samples above leave out.
  for (int i = 0; i < UiTextTable::kTextCount; ++i) EXPECT_FALSE(UiTextTable::Text(0, i).empty()) << i;
}

TEST(UiTextTable, LanguagesWithoutATableReadTableZeroAndBadIndexesGiveNothing) {
  for (int language : {1, 7, -1, 1000})
    for (int i = 0; i < UiTextTable::kTextCount; ++i)
      EXPECT_EQ(UiTextTable::Text(language, i), UiTextTable::Text(0, i)) << language << " " << i;
  // The nearest bad index on each side, -1 and 84, and one far outside.
  for (int index : {-1, 84, 1000}) EXPECT_TRUE(UiTextTable::Text(0, index).empty()) << index;
}

TEST(UiTextTable, FollowsTheLanguageOfTheLibraryConfiguration) {
  // The configuration is one object shared with other tests in the process. EXPECT_EQ carries on
  // after a mismatch, so the restoring line below is still reached.
  const int saved = TheLauncherConfig().Language;
  TheLauncherConfig().Language = 3;
  EXPECT_EQ(UiTextTable::Text(66), L"Ombrel height");
  TheLauncherConfig().Language = saved;
  EXPECT_EQ(UiTextTable::Text(83), L"Tap empty space advance to next group");
}

}  // namespace
