#pragma once
// CSortListCtrl: the report list of the NTRIP station dialogs. Columns come from one
// specification text (status/SortColumns.h), each row keeps its own copy of its texts,
// a tap on a column header sorts by that column (again: the other way), numbers sort as
// numbers and other texts code unit by code unit, and the header draws its own items
// with the sort mark (CSortHeaderCtrl).
#include <deque>
#include <string>
#include <vector>

#include "status/SortHeaderCtrl.h"
#include "ui/AfxWin.h"

class CSortListCtrl : public CListCtrl {
 public:
  using RowTexts = std::vector<std::wstring>;

  // After the list window is attached (a dialog's OnInitDialog): takes over its header
  // and switches on full-row selection.
  void AttachHeader();
  CSortHeaderCtrl& Header() { return header_; }

  // Inserts the columns that a "Station, 80; Name, 80; ..." text names (SortColumns.h), in
  // order; returns how many.
  int SetColumns(const std::wstring& specification);
  // Inserts a column, then rebuilds every row's texts from what the list now shows.
  int InsertSortColumn(int column, const std::wstring& title, int format, int width);
  // A row at the end: `first` in column 0, `further` in columns 1, 2, ... (missing texts
  // are empty). Returns the new row's index.
  int AddRow(const std::wstring& first, const std::vector<std::wstring>& further = {});
  void SetGridLines(bool on);
  void EnableSorting(bool on) { sortingEnabled_ = on; }
  bool SortingEnabled() const { return sortingEnabled_; }
  // Ignored for a column outside the columns.
  void Sort(int column, bool ascending);
  // Selects and focuses the row; outside the rows it is ignored, or brought into range
  // when clamp is set.
  void Select(int row, bool clamp);
  // The first selected row after `after` (from the first row when negative); -1 none.
  int NextSelected(int after) const;
  int ColumnCount() const;

 protected:
  // A tap on the header (its HDN_ITEMCLICK) sorts here, whatever the parent is; the
  // parent still hears LVN_COLUMNCLICK.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

 private:
  void OnHeaderTap(int column);
  RowTexts& StoreRow(RowTexts texts);

  CSortHeaderCtrl header_;
  bool sortingEnabled_ = true;
  std::deque<RowTexts> rows_;  // item data points here; a deque keeps the addresses
};
