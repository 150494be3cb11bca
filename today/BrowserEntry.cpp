/*
 * Makes the column texts of a browser row and decides which of two rows sorts first. The functions
 * keep no state between calls and only read the rows they get.
 */
#include "today/BrowserEntry.h"

#include <cwchar>
#include <cwctype>

#include "ui/ControlHelpers.h"

namespace today {

namespace {

// Tests with < and > because a difference of two uint32_t sizes would wrap: 1 - 2 is 4294967295,
// not negative.
template <class T>
int CompareValues(T a, T b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

std::wstring SizeText(const BrowserEntry& entry) {
  if (entry.isFolder) return L"";
  // The division alone would show 0 for 1 to 1023 bytes.
  long kilobytes = entry.size == 0 ? 0 : (entry.size <= 1024 ? 1 : long(entry.size / 1024));
  wchar_t text[32];
  std::swprintf(text, 32, L"%ld KB", kilobytes);
  return text;
}

std::wstring DateText(std::time_t written) {
  std::tm local{};
  if (!localtime_r(&written, &local)) return L"";
  wchar_t date[64] = L"", time[64] = L"";
  std::wcsftime(date, 64, L"%x", &local);
  std::wcsftime(time, 64, L"%X", &local);
  return std::wstring(date) + L" " + time;
}

int CompareEntries(const BrowserEntry& a, const BrowserEntry& b, BrowserColumn column, bool ascending) {
  int order = 0;
  if (a.isFolder != b.isFolder) {
    order = a.isFolder ? -1 : 1;
  } else {
    switch (column) {
      case BrowserColumn::Name:
        order = ui::CompareNoCase(a.name, b.name);
        break;
      case BrowserColumn::Type:
        order = ui::CompareNoCase(a.typeName, b.typeName);
        break;
      case BrowserColumn::Size:
        order = CompareValues(a.size, b.size);
        break;
      case BrowserColumn::Date:
        order = CompareValues(a.written, b.written);
        break;
    }
  }
  // Negating keeps 0 at 0, so rows that tie do so in both directions and their order is left to
  // the sort.
  return ascending ? order : -order;
}

}  // namespace today
