#pragma once
// The list of the options dialog as the working copy of one group: one row per program
// with the columns Name, File path, Command line, Icon path and Icon handle (the icon
// resource number as decimal text).
#include <vector>

#include "today/LauncherConfig.h"
#include "ui/WinApi.h"

namespace today {

constexpr int kRowColumns = 5;

struct RowTexts {
  std::wstring texts[kRowColumns];
  int image = -1;
};

// The columns with their titles from the text table (set again after Options).
void CreateRowColumns(HWND list);
void SetRowColumnTitles(HWND list);

RowTexts ReadRow(HWND list, int row);
// Inserts the row at `at` (the end when at is the row count); the row's index.
int InsertRow(HWND list, int at, const RowTexts& row);
RowTexts RowFromItem(const LauncherItem& item);
// The row as an entry: texts cut to 255 characters, the icon number parsed from the
// fifth column, Index = the row's number.
LauncherItem ItemFromRow(HWND list, int row);

// Empties the list and fills it with the group's programs.
void FillList(HWND list, const LauncherGroup& group);
// Replaces the group's programs by the rows, in row order.
void StoreList(HWND list, LauncherGroup& group);

// The rows selected, in row order.
std::vector<int> SelectedRows(HWND list);
void SelectOnly(HWND list, int row);

// The name a program gets from its file: the file's name without its folder and without
// everything from its first ".".
std::wstring NameFromFile(const std::wstring& path);
// The name of an imported entry: its name up to its first ".".
std::wstring NameUpToFirstDot(const std::wstring& name);

}  // namespace today
