#pragma once
// The rows Cut or Copy remembered in the options dialog, and when Paste may use them.
#include <algorithm>
#include <vector>

namespace today {

struct ProgramListClipboard {
  static constexpr size_t kMaxCutRows = 100;
  static constexpr size_t kMaxCopiedRows = 1000;

  int group = -1;         // the group the rows were taken from
  std::vector<int> rows;  // their row numbers, ascending
  bool cut = false;

  bool Empty() const { return rows.empty(); }
  void Clear() { *this = ProgramListClipboard(); }
  // Remembers the first rows of `selected` (at most 100 cut or 1000 copied).
  void Take(int fromGroup, const std::vector<int>& selected, bool asCut) {
    Clear();
    if (selected.empty()) return;
    group = fromGroup;
    cut = asCut;
    rows.assign(selected.begin(),
                selected.begin() + std::min(selected.size(), asCut ? kMaxCutRows : kMaxCopiedRows));
  }
  // Cut rows go to another group only; copied rows anywhere.
  bool CanPasteInto(int currentGroup) const { return !Empty() && (!cut || currentGroup != group); }
};

}  // namespace today
