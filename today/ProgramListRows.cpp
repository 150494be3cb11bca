/*
 * Keeps one group's programs as the rows of a list view while they are edited, so the cell text is
 * the working data. FillList turns each item into a row through RowFromItem and InsertRow;
 * StoreList goes the other way through ItemFromRow and replaces the group's items. Both directions
 * rely on the same fixed column order.
 */
#include "today/ProgramListRows.h"

#include <cwchar>

#include "platform/Text.h"
#include "today/UiTextTable.h"
#include "ui/CommonControls.h"

namespace today {

namespace {

struct Column {
  int textIndex;
  int width;
};
constexpr Column kColumns[kRowColumns] = {{12, 150}, {13, 150}, {14, 100}, {75, 100}, {76, 100}};

std::wstring RowText(HWND list, int row, int column) {
  // One place more than the longest text leaves room for the terminator. Longer cell text is
  // truncated, and the zeroed buffer yields an empty string if nothing is written.
  wchar_t buffer[LauncherConfig::kMaxTextLength + 1] = {0};
  ListView_GetItemText(list, row, column, buffer, int(LauncherConfig::kMaxTextLength + 1));
  return buffer;
}

}  // namespace

void CreateRowColumns(HWND list) {
  for (int i = 0; i < kRowColumns; ++i) {
    LVCOLUMN column;
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = kColumns[i].width;
    column.pszText = const_cast<LPWSTR>(UiTextTable::Text(kColumns[i].textIndex).c_str());
    ListView_InsertColumn(list, i, &column);
  }
}

void SetRowColumnTitles(HWND list) {
  for (int i = 0; i < kRowColumns; ++i) {
    LVCOLUMN column;
    // Only the text is in the mask, so column widths changed by dragging are kept.
    column.mask = LVCF_TEXT;
    column.pszText = const_cast<LPWSTR>(UiTextTable::Text(kColumns[i].textIndex).c_str());
    ListView_SetColumn(list, i, &column);
  }
}

RowTexts ReadRow(HWND list, int row) {
  RowTexts r;
  for (int c = 0; c < kRowColumns; ++c) r.texts[c] = RowText(list, row, c);
  LVITEM item;
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  if (ListView_GetItem(list, &item)) r.image = item.iImage;
  return r;
}

int InsertRow(HWND list, int at, const RowTexts& row) {
  LVITEM item;
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = at;
  item.pszText = const_cast<LPWSTR>(row.texts[0].c_str());
  item.iImage = row.image;
  int index = ListView_InsertItem(list, &item);
  // Column 0 went in with the item; the other cells need the index the control returned.
  for (int c = 1; c < kRowColumns; ++c) ListView_SetItemText(list, index, c, row.texts[c].c_str());
  return index;
}

RowTexts RowFromItem(const LauncherItem& item) {
  RowTexts r;
  r.texts[0] = item.Name;
  r.texts[1] = item.FileName;
  r.texts[2] = item.CommandLine;
  r.texts[3] = item.IconPath;
  r.texts[4] = std::to_wstring(item.IconResource);
  return r;
}

LauncherItem ItemFromRow(HWND list, int row) {
  auto cut = [](const std::wstring& text) { return platform::CutWide(text, LauncherConfig::kMaxTextLength); };
  LauncherItem item;
  item.Name = cut(RowText(list, row, 0));
  item.FileName = cut(RowText(list, row, 1));
  item.CommandLine = cut(RowText(list, row, 2));
  item.IconPath = cut(RowText(list, row, 3));
  // Text without a leading number gives 0, and "12abc" gives 12.
  item.IconResource = int(std::wcstol(RowText(list, row, 4).c_str(), nullptr, 10));
  item.Index = row;
  return item;
}

void FillList(HWND list, const LauncherGroup& group) {
  ListView_DeleteAllItems(list);
  for (const LauncherItem& item : group.Items)
    InsertRow(list, ListView_GetItemCount(list), RowFromItem(item));
}

void StoreList(HWND list, LauncherGroup& group) {
  std::vector<LauncherItem> items;
  const int rows = ListView_GetItemCount(list);
  for (int row = 0; row < rows; ++row) items.push_back(ItemFromRow(list, row));
  group.Items = std::move(items);
}

std::vector<int> SelectedRows(HWND list) {
  std::vector<int> rows;
  // The search starts after the row given, so -1 includes row 0; a negative result ends it.
  for (int row = ListView_GetNextItem(list, -1, LVNI_SELECTED); row >= 0;
       row = ListView_GetNextItem(list, row, LVNI_SELECTED))
    rows.push_back(row);
  return rows;
}

void SelectOnly(HWND list, int row) {
  // Row -1 addresses every row, which clears the old selection first.
  ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
  ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_SetSelectionMark(list, row);
  ListView_EnsureVisible(list, row, FALSE);
}

// Without a dot, find gives npos and substr keeps the whole name; ".cfg" gives an empty one.
std::wstring NameUpToFirstDot(const std::wstring& name) { return name.substr(0, name.find(L'.')); }

std::wstring NameFromFile(const std::wstring& path) {
  // The folder goes first, so a dot in its name cannot cut the result: "\Win.old\calc.exe" becomes
  // "calc.exe", then "calc".
  size_t slash = path.find_last_of(L"\\/");
  return NameUpToFirstDot(slash == std::wstring::npos ? path : path.substr(slash + 1));
}

}  // namespace today
