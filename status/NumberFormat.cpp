/*
 * Fills a number into a text in a single left-to-right scan, so inserted digits are not scanned
 * again.
 */
#include "status/NumberFormat.h"

namespace status {

std::wstring InsertNumber(const std::wstring& format, int value) {
  std::wstring out;
  bool inserted = false;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == L'%' && i + 1 < format.size()) {
      const wchar_t next = format[i + 1];
      if (next == L'%') {
        out += L'%';
        ++i;
        continue;
      }
      // A later "%d" is copied literally: "%d/%d" with 5 gives "5/%d".
      if (next == L'd' && !inserted) {
        out += std::to_wstring(value);
        inserted = true;
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

}  // namespace status
