/*
 * Keeps the list's sort state and paints owner-drawn header items from it. SetSortState marks an
 * item as owner-drawn and invalidates the header; DrawItem then reads title and format back from
 * the control and hands them with the system colours to PaintHeaderItem. A column that loses the
 * sort stays owner-drawn and is painted without a mark.
 */
#include "status/SortHeaderCtrl.h"

#include <vector>

void CSortHeaderCtrl::SetSortState(int column, bool ascending) {
  sortColumn_ = column;
  ascending_ = ascending;
  HDITEM item;
  item.mask = HDI_FORMAT;
  // Reading the format first keeps its other bits, such as the alignment DrawItem needs.
  if (GetItem(column, &item)) {
    item.fmt |= HDF_OWNERDRAW;
    SetItem(column, &item);
  }
  Invalidate();
}

void CSortHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT draw) {
  if (draw == nullptr || draw->hDC == nullptr) return;
  std::vector<wchar_t> title(256, L'\0');
  HDITEM item;
  item.mask = HDI_TEXT | HDI_FORMAT;
  item.pszText = title.data();
  item.cchTextMax = static_cast<int>(title.size());
  if (!GetItem(static_cast<int>(draw->itemID), &item)) return;

  status::HeaderItemLook look;
  look.title = title.data();
  const int justify = item.fmt & HDF_JUSTIFYMASK;
  look.textAlign = justify == HDF_CENTER ? DT_CENTER : justify == HDF_RIGHT ? DT_RIGHT : DT_LEFT;
  look.pressed = (draw->itemState & ODS_SELECTED) != 0;
  if (static_cast<int>(draw->itemID) == sortColumn_)
    look.mark = ascending_ ? status::SortMark::kAscending : status::SortMark::kDescending;
  status::HeaderColours colours;
  colours.face = GetSysColor(COLOR_BTNFACE);
  colours.text = GetSysColor(COLOR_BTNTEXT);
  colours.highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  colours.shadow = GetSysColor(COLOR_BTNSHADOW);
  status::PaintHeaderItem(*draw->hDC, CRect(draw->rcItem), look, colours);
}
