// Import: the files under the group's import folder become rows of the list.
#include <filesystem>
#include <set>

#include "platform/DeviceFileSystem.h"
#include "today/BrowserPaths.h"
#include "today/ProgramListDialog.h"
#include "today/ProgramListRows.h"
#include "today/UiTextTable.h"
#include "ui/CommonControls.h"

namespace today {

namespace {

constexpr int kQuestionEvery = 200;

// One import's state, handed by reference through all levels of the recursion so that the count,
// the stop flag and the visited folders are common to them.
struct Import {
  HWND owner, list;
  int added = 0;
  bool stopped = false;
  std::set<std::filesystem::path> visited;  // folders seen, so that a link loop ends
};

void Scan(Import& import, const std::wstring& folder) {
  const auto host = platform::ToHostPath(folder);
  std::error_code error;
  // The resolved path is what gets recorded, so a folder reached again through a link is
  // recognised under its other name and skipped.
  if (!host || !import.visited.insert(std::filesystem::weakly_canonical(*host, error)).second) return;
  const auto entries = platform::DeviceListFolder(folder);
  if (!entries) return;
  for (const platform::DeviceFileEntry& entry : *entries) {
    const std::wstring path = JoinDevicePath(folder, entry.name);
    if (entry.isFolder) {
      Scan(import, path);
      // Passes a refusal up through every level; without it the parent folders would go on adding
      // files.
      if (import.stopped) return;
      continue;
    }
    // Folders have been dealt with above, so this skips hidden files only.
    if (entry.hidden) continue;
    // Asked before the row goes in: with 199 rows added the question precedes the 200th, then the
    // 400th. Refusing keeps the rows already added.
    if ((import.added + 1) % kQuestionEvery == 0 &&
        MessageBox(import.owner, UiTextTable::Text(53).c_str(), UiTextTable::Text(54).c_str(),
                   MB_YESNO | MB_ICONSTOP) != IDYES) {
      import.stopped = true;
      return;
    }
    RowTexts row;
    row.texts[0] = NameUpToFirstDot(entry.name);
    row.texts[1] = path;
    int index = InsertRow(import.list, ListView_GetItemCount(import.list), row);
    ListView_SetItemState(import.list, index, LVIS_SELECTED, LVIS_SELECTED);
    ++import.added;
  }
}

}  // namespace

void ImportShortcuts(HWND owner, HWND list, const std::wstring& folder) {
  if (MessageBox(owner, UiTextTable::Text(15).c_str(), UiTextTable::Text(16).c_str(),
                 MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  Import import;
  import.owner = owner;
  import.list = list;
  Scan(import, NormalizeFolder(folder));
}

}  // namespace today
