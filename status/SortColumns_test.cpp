/*
 * Checks parsing, numeric detection and ordering with tables of inputs and expected results. The
 * parser cases rely on the defaulted operator== of SortColumn, so a difference in title, alignment
 * or width fails them. The ordering cases go through a stable sort as well as direct calls, so
 * both the sign and the resulting row order are checked.
 */
#include "status/SortColumns.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace status {
namespace {

TEST(SortColumns, ParsesTheColumnSpecification) {
  struct Case {
    const wchar_t* specification;
    std::vector<SortColumn> columns;
  };
  // The second case mixes blanks and formats: 1 centres, 2 right-aligns and 7 falls back to left.
  // In the third, "wide" converts to 0, so its width becomes 1.
  const Case cases[] = {
      {L"Station, 80; Name, 80; Distance, 60",
       {{L"Station", ColumnAlign::kLeft, 80},
        {L"Name", ColumnAlign::kLeft, 80},
        {L"Distance", ColumnAlign::kLeft, 60}}},
      {L"A, 1, 50;B,2,  40;C, 7, 30",
       {{L"A", ColumnAlign::kCentre, 50}, {L"B", ColumnAlign::kRight, 40}, {L"C", ColumnAlign::kLeft, 30}}},
      {L"Zero, 0; Negative, -5; Text, wide",
       {{L"Zero", ColumnAlign::kLeft, 1},
        {L"Negative", ColumnAlign::kLeft, 1},
        {L"Text", ColumnAlign::kLeft, 1}}},
      {L"Name, 90; ", {{L"Name", ColumnAlign::kLeft, 90}}},
      {L"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseColumnSpecification(c.specification), c.columns) << c.specification;
}

TEST(SortColumns, TellsNumericTexts) {
  struct Case {
    const wchar_t* text;
    bool numeric;
  };
  // "1e5" fails on the "e" although wcstod could read it; "3-" fails because a minus is accepted
  // at index 0 alone.
  const Case cases[] = {{L"100", true}, {L"12.5", true}, {L"-3", true},       {L"+4", true},
                        {L"1+2", true}, {L"", false},    {L"-", false},       {L"1.2.3", false},
                        {L"3-", false}, {L"abc", false}, {L"  12 km", false}, {L"1e5", false}};
  for (const Case& c : cases) EXPECT_EQ(IsNumericText(c.text), c.numeric) << c.text;
}

std::vector<std::wstring> Sorted(std::vector<std::wstring> texts) {
  std::stable_sort(texts.begin(), texts.end(),
                   [](const std::wstring& a, const std::wstring& b) { return CompareSortTexts(a, b) < 0; });
  return texts;
}

TEST(SortColumns, NumbersCompareAsNumbersAndEverythingElseAsText) {
  struct Case {
    std::vector<std::wstring> texts, sorted;
  };
  // The distances are not numeric because of their blanks and "km", yet padding to eight
  // characters makes text order equal numeric order: a blank sorts before a digit.
  const Case cases[] = {
      {{L"100", L"9", L"10"}, {L"9", L"10", L"100"}},
      {{L"12.5", L"3.25"}, {L"3.25", L"12.5"}},
      {{L"b", L"B", L"a"}, {L"B", L"a", L"b"}},  // code units, case-sensitive
      {{L"  123 km", L"   12 km", L" 1234 km"}, {L"   12 km", L"  123 km", L" 1234 km"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Sorted(c.texts), c.sorted);
  // Which text comes first decides: "abc" first compares the pair as texts, a number
  // first compares them as numbers, with "abc" counting as 0.
  EXPECT_EQ(CompareSortTexts(L"abc", L"10"), 1);
  EXPECT_EQ(CompareSortTexts(L"10", L"abc"), 1);
  EXPECT_EQ(CompareSortTexts(L"abc", L"abd"), -1);
  EXPECT_EQ(CompareSortTexts(L"", L"5"), -1);  // an empty text compares as text
  EXPECT_EQ(CompareSortTexts(L"2.0", L"2"), 0);
}

}  // namespace
}  // namespace status
