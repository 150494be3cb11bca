#pragma once
// CSortHeaderCtrl: the header of CSortListCtrl. It remembers the column and direction of
// the last sort and draws its owner-drawn items itself, the sort column with its mark.
#include "status/SortHeaderPainter.h"
#include "ui/AfxWin.h"

class CSortHeaderCtrl : public CHeaderCtrl {
 public:
  int SortColumn() const { return sortColumn_; }
  bool Ascending() const { return ascending_; }
  // Stores the sort, lets the control draw that item and redraws the header.
  void SetSortState(int column, bool ascending);

  void DrawItem(LPDRAWITEMSTRUCT draw) override;

 private:
  int sortColumn_ = -1;
  bool ascending_ = true;
};
