#pragma once
// What the sortable report list needs without a window: its column specification
// ("Station, 80; Name, 80; Distance, 2, 60") and how two rows' texts of a column compare.
#include <string>
#include <string_view>
#include <vector>

namespace status {

enum class ColumnAlign { kLeft, kCentre, kRight };

struct SortColumn {
  std::wstring title;
  ColumnAlign align = ColumnAlign::kLeft;
  int width = 1;  // pixels, at least 1
  bool operator==(const SortColumn&) const = default;
};

// Entries are separated by ";"; an entry is "title, width" or "title, format, width"
// (format 1 centres, 2 right-aligns, anything else left-aligns). Numbers are decimal and
// may have blanks before them; a width below 1 becomes 1. Titles lose the blanks
// around them. Empty entries are skipped.
std::vector<SortColumn> ParseColumnSpecification(std::wstring_view specification);

// Not empty, and made of digits, the first "." of the text, "+" signs and a "-" as the
// first character of a text longer than one character.
bool IsNumericText(std::wstring_view text);

// -1, 0 or 1. Two non-empty texts compare as numbers when the first is numeric (a text
// that does not convert counts as 0); otherwise code unit by code unit.
int CompareSortTexts(std::wstring_view first, std::wstring_view second);

}  // namespace status
