/*
 * Compares two texts character by character in lower case; when one is a prefix of the other, the
 * shorter sorts first.
 */
#include "ui/ControlHelpers.h"

#include <algorithm>
#include <cwctype>

namespace ui {

int CompareNoCase(const std::wstring& a, const std::wstring& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    wint_t x = std::towlower(a[i]), y = std::towlower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace ui
