#pragma once
// One row of the file and folder browsers, the texts its columns show and the order the
// column headers sort by.
#include <cstdint>
#include <ctime>
#include <string>

namespace today {

struct BrowserEntry {
  bool isFolder = false;
  int iconIndex = -1;  // in the small system image list (-1: the themes have none)
  bool iconFetched = false;
  std::wstring name;
  std::wstring typeName;  // the desktop's description of the content type, once fetched
  bool typeFetched = false;
  uint32_t size = 0;  // the low 32 bits of the file size in bytes
  std::time_t written = 0;
};

enum class BrowserColumn { Name = 0, Type = 1, Size = 2, Date = 3 };

// "%ld KB": 0 for an empty file, 1 up to 1024 bytes, else whole kilobytes (1025 to 2047
// bytes show 1); folders show nothing.
std::wstring SizeText(const BrowserEntry& entry);
// "%s %s" of the local date and time in the locale's formats.
std::wstring DateText(std::time_t written);

// Negative, zero or positive as a sorts before, with or after b. Ascending puts folders
// first and descending puts them last; within a kind names and types compare without
// regard to case, sizes numerically and dates by time.
int CompareEntries(const BrowserEntry& a, const BrowserEntry& b, BrowserColumn column, bool ascending);

}  // namespace today
