/*
 * Runs a report list whose rows can be sorted by clicking its header. AddRow keeps a copy of the
 * texts in rows_ and gives the control a pointer to it as item data; CompareRows reads the cells
 * through that pointer. A header click passes from WindowProc through OnHeaderTap to Sort, which
 * updates the header's mark and reorders the items. AttachHeader must run first, because until
 * then ColumnCount is 0 and Sort ignores every column.
 */
#include "status/SortListCtrl.h"

#include <algorithm>

#include "status/SortColumns.h"

namespace {

struct SortKey {
  int column;
  bool ascending;
};

int CompareRows(LPARAM first, LPARAM second, LPARAM key) {
  const auto& k = *reinterpret_cast<const SortKey*>(key);
  auto text = [&](LPARAM row) -> std::wstring_view {
    const auto* texts = reinterpret_cast<const CSortListCtrl::RowTexts*>(row);
    // A row without data, or with too few texts, compares as an empty text.
    if (texts == nullptr || static_cast<size_t>(k.column) >= texts->size()) return {};
    return (*texts)[static_cast<size_t>(k.column)];
  };
  return k.ascending ? status::CompareSortTexts(text(first), text(second))
                     : status::CompareSortTexts(text(second), text(first));
}

int ListFormatOf(status::ColumnAlign align) {
  switch (align) {
    case status::ColumnAlign::kCentre:
      return LVCFMT_CENTER;
    case status::ColumnAlign::kRight:
      return LVCFMT_RIGHT;
    default:
      return LVCFMT_LEFT;
  }
}

}  // namespace

void CSortListCtrl::AttachHeader() {
  if (m_hWnd == nullptr) return;
  if (header_.m_hWnd == nullptr) {
    HWND header = ListView_GetHeader(m_hWnd);
    if (header != nullptr) header_.SubclassWindow(header);
  }
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

LRESULT CSortListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
    if (nm != nullptr && nm->code == HDN_ITEMCLICK && header_.m_hWnd != nullptr &&
        nm->hwndFrom == header_.m_hWnd)
      OnHeaderTap(reinterpret_cast<const NMHEADER*>(lParam)->iItem);
  }
  return CListCtrl::WindowProc(message, wParam, lParam);
}

int CSortListCtrl::ColumnCount() const { return header_.m_hWnd ? header_.GetItemCount() : 0; }

int CSortListCtrl::SetColumns(const std::wstring& specification) {
  int count = 0;
  for (const status::SortColumn& c : status::ParseColumnSpecification(specification))
    if (InsertSortColumn(ColumnCount(), c.title, ListFormatOf(c.align), c.width) >= 0) ++count;
  return count;
}

int CSortListCtrl::InsertSortColumn(int column, const std::wstring& title, int format, int width) {
  const int index = InsertColumn(column, title.c_str(), format, width);
  if (index < 0) return index;
  const int columns = ColumnCount();
  for (int row = 0; row < GetItemCount(); ++row) {
    auto* texts = reinterpret_cast<RowTexts*>(GetItemData(row));
    if (texts == nullptr) continue;
    // Refilled in place, so that the item data stays valid and the texts match the columns again
    // after the insertion.
    texts->clear();
    for (int c = 0; c < columns; ++c) texts->push_back(GetItemText(row, c));
  }
  return index;
}

// Items hold the address of the stored row, so rows_ must not move its elements when it grows.
CSortListCtrl::RowTexts& CSortListCtrl::StoreRow(RowTexts texts) {
  rows_.push_back(std::move(texts));
  return rows_.back();
}

int CSortListCtrl::AddRow(const std::wstring& first, const std::vector<std::wstring>& further) {
  const int columns = std::max(ColumnCount(), 1);
  RowTexts texts(static_cast<size_t>(columns));
  texts[0] = first;
  // Missing texts stay empty and surplus ones are dropped: with three columns, one further text
  // gives first, further[0] and "".
  for (size_t i = 0; i + 1 < texts.size() && i < further.size(); ++i) texts[i + 1] = further[i];
  RowTexts& stored = StoreRow(std::move(texts));
  const int row = InsertItem(LVIF_TEXT | LVIF_PARAM, GetItemCount(), stored[0].c_str(), 0, 0, 0,
                             reinterpret_cast<LPARAM>(&stored));
  if (row < 0) {
    rows_.pop_back();
    return row;
  }
  for (size_t c = 1; c < stored.size(); ++c) SetItemText(row, static_cast<int>(c), stored[c].c_str());
  return row;
}

void CSortListCtrl::SetGridLines(bool on) {
  const DWORD style = GetExtendedStyle();
  SetExtendedStyle(on ? style | LVS_EX_GRIDLINES : style & ~LVS_EX_GRIDLINES);
}

void CSortListCtrl::OnHeaderTap(int column) {
  if (!sortingEnabled_) return;
  // A second click on the ascending column turns it descending, a third ascending again; another
  // column starts ascending.
  const bool ascending = !(column == header_.SortColumn() && header_.Ascending());
  Sort(column, ascending);
}

void CSortListCtrl::Sort(int column, bool ascending) {
  if (column < 0 || column >= ColumnCount()) return;
  header_.SetSortState(column, ascending);
  // The key can live on the stack because SortItems returns after the last comparison.
  SortKey key{column, ascending};
  SortItems(CompareRows, reinterpret_cast<DWORD_PTR>(&key));
}

void CSortListCtrl::Select(int row, bool clamp) {
  const int count = GetItemCount();
  if (count == 0) return;
  if (row < 0 || row >= count) {
    if (!clamp) return;
    // With five rows, 12 becomes 4 and -3 becomes 0.
    row = std::clamp(row, 0, count - 1);
  }
  SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SetSelectionMark(row);
  EnsureVisible(row, FALSE);
}

int CSortListCtrl::NextSelected(int after) const {
  // A negative value starts at the first row; passing the previous result walks on through the
  // selection until -1 comes back.
  return GetNextItem(after < 0 ? -1 : after, LVNI_SELECTED);
}

void CSortListCtrl::OnDestroy() {
  CListCtrl::OnDestroy();
  // The items point into rows_, so it is emptied after the base class has handled the message.
  rows_.clear();
}
