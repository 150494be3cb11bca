/*
 * Turns a column specification into SortColumn values and decides how two cell texts order. The
 * parser cuts the text twice with the same splitter, first into entries and then into fields, and
 * trims or converts the fields it uses. The comparison asks IsNumericText about the first text to
 * choose between numbers and code units. The functions share no state.
 */
#include "status/SortColumns.h"

#include <cwchar>
#include <cwctype>

namespace status {
namespace {

// n separators give n + 1 parts, so even an empty text gives one part and fields[0] exists below.
// The parts are views into the caller's text.
std::vector<std::wstring_view> Split(std::wstring_view text, wchar_t separator) {
  std::vector<std::wstring_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(
        text.substr(start, end == std::wstring_view::npos ? std::wstring_view::npos : end - start));
    if (end == std::wstring_view::npos) return parts;
    start = end + 1;
  }
}

std::wstring_view Trimmed(std::wstring_view text) {
  while (!text.empty() && std::iswspace(text.front())) text.remove_prefix(1);
  while (!text.empty() && std::iswspace(text.back())) text.remove_suffix(1);
  return text;
}

// The decimal integer at the start of the field after optional blanks; 0 without one.
int DecimalOf(std::wstring_view field) {
  // wcstol needs a terminated string, which a view into the specification does not give.
  const std::wstring text(field);
  const long value = std::wcstol(text.c_str(), nullptr, 10);
  return value > 1000000 ? 1000000 : value < -1000000 ? -1000000 : static_cast<int>(value);
}

}  // namespace

std::vector<SortColumn> ParseColumnSpecification(std::wstring_view specification) {
  std::vector<SortColumn> columns;
  for (std::wstring_view entry : Split(specification, L';')) {
    if (Trimmed(entry).empty()) continue;
    const std::vector<std::wstring_view> fields = Split(entry, L',');
    SortColumn column;
    column.title = std::wstring(Trimmed(fields[0]));
    int format = 0, width = 0;
    // One field leaves the width at 0, which becomes 1; fields after the third are ignored.
    if (fields.size() == 2) {
      width = DecimalOf(fields[1]);
    } else if (fields.size() >= 3) {
      format = DecimalOf(fields[1]);
      width = DecimalOf(fields[2]);
    }
    column.align = format == 1   ? ColumnAlign::kCentre
                   : format == 2 ? ColumnAlign::kRight
                                 : ColumnAlign::kLeft;
    column.width = width < 1 ? 1 : width;
    columns.push_back(std::move(column));
  }
  return columns;
}

bool IsNumericText(std::wstring_view text) {
  if (text.empty()) return false;
  bool pointSeen = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c >= L'0' && c <= L'9') continue;
    if (c == L'+') continue;
    if (c == L'.' && !pointSeen) {
      pointSeen = true;
      continue;
    }
    if (c == L'-' && i == 0 && text.size() > 1) continue;
    return false;
  }
  return true;
}

int CompareSortTexts(std::wstring_view first, std::wstring_view second) {
  // The check on the second text keeps empty cells before negative numbers: "-3" against "" gives
  // 1 as text but would give -1 as -3 against 0.
  if (!first.empty() && !second.empty() && IsNumericText(first)) {
    auto number = [](std::wstring_view text) {
      const std::wstring copy(text);
      wchar_t* end = nullptr;
      const double value = std::wcstod(copy.c_str(), &end);
      return end == copy.c_str() ? 0.0 : value;
    };
    const double a = number(first), b = number(second);
    return a < b ? -1 : a > b ? 1 : 0;
  }
  const int order = first.compare(second);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace status
