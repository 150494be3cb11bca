// The list view control: columns live in its header child, rows in ListViewData.
#include <algorithm>
#include <cwchar>
#include <numeric>

#include "ui/CommCtrl.h"
#include "ui/ControlHelpers.h"
#include "ui/Window.h"
#include "ui/WindowCreate.h"

namespace ui {

namespace {

// Shared by creation, resizing and RowsPerPage, which must agree on the space the header takes.
constexpr int kHeaderHeight = 20;

ListViewData* ListData(Window& w) { return w.Data<ListViewData>(); }

// Null while the header does not exist, either before WM_CREATE has made it or after it was
// destroyed.
HeaderData* Columns(Window& w) {
  auto* data = ListData(w);
  Window* header = data ? Tree().Get(data->header) : nullptr;
  return header ? header->Data<HeaderData>() : nullptr;
}

int ColumnCount(Window& w) {
  HeaderData* columns = Columns(w);
  return columns ? int(columns->items.size()) : 0;
}

// Grows texts and onDemand together, since readers check only the size of texts before indexing
// both. Setting column 3 on a row with one cell gives four cells, with 1 and 2 empty.
void SetText(ListRow& row, int column, LPCWSTR text) {
  if (column < 0) return;
  if (size_t(column) >= row.texts.size()) {
    row.texts.resize(size_t(column) + 1);
    row.onDemand.resize(size_t(column) + 1, false);
  }
  // The callback value is a marker, not a string, so it must be recognised before the pointer is
  // read.
  bool onDemand = text == LPSTR_TEXTCALLBACK;
  row.onDemand[size_t(column)] = onDemand;
  row.texts[size_t(column)] = onDemand || !text ? L"" : text;
}

// max includes the terminator, the result does not: "Monday" with max 4 copies "Mon" and returns
// 3.
int CopyOut(const std::wstring& text, LPWSTR buffer, int max) {
  if (!buffer || max <= 0) return 0;
  int n = std::min<int>(int(text.size()), max - 1);
  std::wmemcpy(buffer, text.data(), size_t(n));
  buffer[n] = 0;
  return n;
}

// Takes lParam from the row itself, so a deletion has to be announced while the row is still in
// the list.
void Notify(Window& w, UINT code, int item, int subItem = 0) {
  NMLISTVIEW nm;
  nm.hdr.code = code;
  nm.iItem = item;
  nm.iSubItem = subItem;
  if (auto* data = ListData(w); data && item >= 0 && item < int(data->rows.size()))
    nm.lParam = data->rows[size_t(item)].data;
  NotifyParent(w, nm.hdr);
}

// Sorts by a comparison of row positions in the unsorted list, then reorders once: the
// callback may read the rows by index while the sort runs. Merge sort of positions never
// reads outside the list, whatever the callback answers.
void SortRows(Window& w, const std::function<int(int, int)>& compare) {
  auto* data = ListData(w);
  if (!data) return;
  std::vector<int> order(data->rows.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<int> scratch(order.size());
  // Merges runs of doubling width: five rows take passes of width 1, 2 and 4. Zero or one row
  // needs no pass and no callback.
  for (size_t width = 1; width < order.size(); width *= 2) {
    for (size_t lo = 0; lo < order.size(); lo += 2 * width) {
      size_t mid = std::min(lo + width, order.size()), hi = std::min(lo + 2 * width, order.size());
      // The right run wins only when it compares strictly smaller, so equal rows keep their order.
      size_t a = lo, b = mid, out = lo;
      while (a < mid && b < hi) scratch[out++] = compare(order[b], order[a]) < 0 ? order[b++] : order[a++];
      while (a < mid) scratch[out++] = order[a++];
      while (b < hi) scratch[out++] = order[b++];
    }
    order.swap(scratch);
  }
  auto* again = ListData(w);  // the callback may have changed the list: sort only what is still there
  // The order holds positions in the list as it was, so it is usable only while the row count is
  // the same.
  if (!again || again->rows.size() != order.size()) return;
  std::vector<ListRow> rows;
  rows.reserve(order.size());
  // The selection mark follows its row: if the order is 2, 0, 1 and the mark was 0, it becomes 1.
  // A mark of -1 matches nothing and stays.
  int mark = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    rows.push_back(std::move(again->rows[size_t(order[i])]));
    if (order[i] == again->selectionMark) mark = int(i);
  }
  again->rows = std::move(rows);
  again->selectionMark = mark;
}

}  // namespace

// Changes the masked state bits of one row, or of every row if row is negative, and sends
// LVN_ITEMCHANGED for each row that really changes. Handlers may alter or destroy the list, so
// each step starts from the handle again.
void SetRowState(Window& list, int row, UINT state, UINT mask) {
  HWND handle = list.Handle();
  auto* data = ListData(list);
  if (!data) return;
  // Other state bits are dropped and never stored in a row.
  mask &= LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK;
  std::vector<int> targets;
  if (row < 0) {
    targets.resize(data->rows.size());
    // The targets are fixed before the first notification, so rows a handler appends are not
    // visited.
    std::iota(targets.begin(), targets.end(), 0);
  } else if (row < int(data->rows.size())) {
    targets.push_back(row);
  }
  // Read now because the list may be gone once notifications have started.
  bool single = (list.style & LVS_SINGLESEL) != 0;
  auto change = [&](int i, UINT newState) {
    Window* w = Tree().Get(handle);
    auto* d = w ? ListData(*w) : nullptr;
    if (!d || i >= int(d->rows.size())) return;
    UINT old = d->rows[size_t(i)].state;
    // No change, no notification: selecting a selected row is silent.
    if (old == newState) return;
    // Stored before notifying, so a handler that queries the row sees the new state.
    d->rows[size_t(i)].state = newState;
    NMLISTVIEW nm;
    nm.hdr.code = LVN_ITEMCHANGED;
    nm.iItem = i;
    nm.uOldState = old;
    nm.uNewState = newState;
    nm.uChanged = LVIF_STATE;
    nm.lParam = d->rows[size_t(i)].data;
    NotifyParent(*w, nm.hdr);
  };
  for (int i : targets) {
    Window* w = Tree().Get(handle);
    auto* d = w ? ListData(*w) : nullptr;
    if (!d || i >= int(d->rows.size())) return;
    // Bits outside the mask survive: a row both selected and focused (3), with a mask of
    // LVIS_SELECTED (2) and a state of 0, keeps the focus (1).
    UINT newState = (d->rows[size_t(i)].state & ~mask) | (state & mask);
    // Only one row holds the focus; a single-selection list holds one selected row.
    UINT exclusive = 0;
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) exclusive |= LVIS_FOCUSED;
    if (single && (mask & LVIS_SELECTED) && (state & LVIS_SELECTED)) exclusive |= LVIS_SELECTED;
    if (exclusive)
      for (int k = 0; k < int(d->rows.size()); ++k) {
        // Each change below runs the parent's code, so the data pointer is fetched again for every
        // row.
        auto* dd = Tree().Get(handle) ? ListData(*Tree().Get(handle)) : nullptr;
        if (!dd || k >= int(dd->rows.size())) break;
        // The other rows lose the bits before row i gains them, so the parent is told of the loss
        // first.
        if (k != i && (dd->rows[size_t(k)].state & exclusive))
          change(k, dd->rows[size_t(k)].state & ~exclusive);
      }
    change(i, newState);
  }
}

// Returns the stored text, or asks the parent with LVN_GETDISPINFO for a cell marked as on demand.
// Rows and columns that do not exist give an empty string. The call can destroy the list, so
// callers must look it up again.
std::wstring RowText(Window& list, int row, int column) {
  auto* data = ListData(list);
  if (!data || row < 0 || row >= int(data->rows.size()) || column < 0) return {};
  ListRow& r = data->rows[size_t(row)];
  // A row stores cells only as far as they were set, so a short row is normal.
  if (size_t(column) >= r.texts.size()) return {};
  if (!r.onDemand[size_t(column)]) return r.texts[size_t(column)];
  wchar_t buffer[260] = {0};
  NMLVDISPINFO info;
  info.hdr.code = LVN_GETDISPINFO;
  info.item.mask = LVIF_TEXT;
  info.item.iItem = row;
  info.item.iSubItem = column;
  info.item.pszText = buffer;
  info.item.cchTextMax = 260;
  info.item.lParam = r.data;
  HWND handle = list.Handle();
  NotifyParent(list, info.hdr);
  // The parent may fill the buffer or point pszText at a string of its own; copying through the
  // pointer covers both.
  std::wstring text = info.item.pszText ? std::wstring(info.item.pszText) : std::wstring();
  Window* again = Tree().Get(handle);
  auto* d = again ? ListData(*again) : nullptr;
  // With LVIF_DI_SETITEM the parent asks the list to keep the answer, so the cell stops being on
  // demand. The row is reached through a new lookup because the reference taken above may no
  // longer be valid.
  if (d && (info.item.mask & LVIF_DI_SETITEM) && row < int(d->rows.size()) &&
      size_t(column) < d->rows[size_t(row)].texts.size()) {
    d->rows[size_t(row)].texts[size_t(column)] = text;
    d->rows[size_t(row)].onDemand[size_t(column)] = false;
  }
  return text;
}

int RowImage(Window& list, int row) {
  auto* data = ListData(list);
  if (!data || row < 0 || row >= int(data->rows.size())) return -1;
  if (data->rows[size_t(row)].image != I_IMAGECALLBACK) return data->rows[size_t(row)].image;
  NMLVDISPINFO info;
  info.hdr.code = LVN_GETDISPINFO;
  info.item.mask = LVIF_IMAGE;
  info.item.iItem = row;
  info.item.lParam = data->rows[size_t(row)].data;
  // Remains the result if the parent does not fill in an image.
  info.item.iImage = -1;
  HWND handle = list.Handle();
  NotifyParent(list, info.hdr);
  Window* again = Tree().Get(handle);
  auto* d = again ? ListData(*again) : nullptr;
  // As in RowText, the flag makes the list keep the answer and not ask again.
  if (d && (info.item.mask & LVIF_DI_SETITEM) && row < int(d->rows.size()))
    d->rows[size_t(row)].image = info.item.iImage;
  return info.item.iImage;
}

int RowsPerPage(Window& list) {
  auto* data = ListData(list);
  if (!data) return 1;
  DWORD view = list.style & LVS_TYPEMASK;
  int height =
      list.rect.Height() - (view == LVS_REPORT && !(list.style & LVS_NOCOLUMNHEADER) ? kHeaderHeight : 0);
  // Icon view counts cells of 75 by 70: a list of 240 by 160 holds 3 across and 2 down, so 6.
  if (view == LVS_ICON) {
    int perRow = std::max(1, list.rect.Width() / 75);
    return std::max(1, height / 70) * perRow;
  }
  // A report list 200 high with a header and rows of 18 holds 180 / 18 = 10. The result is at
  // least 1, however small the list.
  return std::max(1, height / std::max(1, data->rowHeight));
}

// Scrolls no further than needed. With a page of 10 and row 0 on top, row 12 moves the top to 3,
// showing rows 3 to 12; a visible row changes nothing.
void EnsureRowVisible(Window& list, int row) {
  auto* data = ListData(list);
  if (!data || row < 0 || row >= int(data->rows.size())) return;
  int page = RowsPerPage(list);
  if (row < data->topIndex)
    data->topIndex = row;
  else if (row >= data->topIndex + page)
    data->topIndex = row - page + 1;
}

// Handles the messages of the list. The data pointer and the row count are taken on entry, so a
// branch that notifies the parent must not rely on them afterwards without a new lookup.
LRESULT ListViewProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(h);
  if (!w) return 0;
  auto* data = ListData(*w);
  if (!data) return DefWindowProc(h, message, wParam, lParam);
  // Many messages pass a row or column here; the signed conversion keeps -1 intact.
  int row = int(intptr_t(wParam));
  int rows = int(data->rows.size());
  switch (message) {
    case WM_CREATE: {
      NewWindow header;
      ResolveClass(WC_HEADER, WS_CHILD | WS_VISIBLE, header);
      header.style = WS_CHILD | WS_VISIBLE;
      header.rect = CRect(0, 0, w->rect.Width(), kHeaderHeight);
      header.parent = h;
      header.background = GetSysColor(COLOR_BTNFACE);
      Window* created = CreateNode(std::move(header));
      // The list is looked up again after creating the child, and the header stays unset if
      // creation failed.
      if (Window* self = Tree().Get(h); self && created)
        self->Data<ListViewData>()->header = created->Handle();
      return 0;
    }
    case WM_SIZE:
      // The header follows the new width only; its height is fixed.
      if (Tree().Get(data->header))
        MoveWindow(data->header, 0, 0, LOWORD(uintptr_t(lParam)), kHeaderHeight, TRUE);
      return 0;
    case WM_PAINT:
      // Nothing is drawn here, but the flags must be cleared or the paint would stay pending.
      w->paintPending = w->erasePending = false;
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      NMHDR nm;
      nm.code = message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS;
      NotifyParent(*w, nm);
      return 0;
    }
    case WM_NOTIFY: {  // from the header: a tapped column
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      // The header's item index is a column, so it goes out as the subitem, with -1 for the row.
      if (nm && nm->code == HDN_ITEMCLICK && nm->hwndFrom == data->header)
        Notify(*w, LVN_COLUMNCLICK, -1, reinterpret_cast<NMHEADER*>(lParam)->iItem);
      return 0;
    }
    case LVM_INSERTCOLUMN: {
      auto* c = reinterpret_cast<const LVCOLUMN*>(lParam);
      if (!c || !Columns(*w)) return -1;
      HDITEM item;
      item.mask = HDI_FORMAT | HDI_WIDTH | HDI_TEXT;
      item.fmt = ((c->mask & LVCF_FMT) ? c->fmt : LVCFMT_LEFT) | HDF_STRING;
      item.cxy = (c->mask & LVCF_WIDTH) ? c->cx : 50;
      item.pszText = (c->mask & LVCF_TEXT) && c->pszText ? c->pszText : const_cast<LPWSTR>(L"");
      // The header decides the final position, and the cells below are shifted at that index
      // rather than the requested one.
      int at = Header_InsertItem(data->header, row, &item);
      if (at < 0) return -1;
      // Cells move with their columns: inserting at 1 turns a, b, c into a, empty, b, c. Rows too
      // short to reach the column need no change, as missing cells read as empty.
      for (ListRow& r : data->rows)
        if (size_t(at) < r.texts.size()) {
          r.texts.insert(r.texts.begin() + at, L"");
          r.onDemand.insert(r.onDemand.begin() + at, false);
        }
      return at;
    }
    case LVM_DELETECOLUMN: {
      if (row < 0 || row >= ColumnCount(*w)) return FALSE;
      Header_DeleteItem(data->header, row);
      // Later cells move left with their columns; a row without a cell in this column has nothing
      // to remove.
      for (ListRow& r : data->rows)
        if (size_t(row) < r.texts.size()) {
          r.texts.erase(r.texts.begin() + row);
          r.onDemand.erase(r.onDemand.begin() + row);
        }
      return TRUE;
    }
    case LVM_GETCOLUMN:
    case LVM_SETCOLUMN: {
      auto* c = reinterpret_cast<LVCOLUMN*>(lParam);
      HeaderData* columns = Columns(*w);
      if (!c || !columns || row < 0 || row >= int(columns->items.size())) return FALSE;
      HeaderItem& item = columns->items[size_t(row)];
      if (message == LVM_SETCOLUMN) {
        // Only the alignment bits are replaced, which keeps HDF_STRING from the insertion.
        if (c->mask & LVCF_FMT) item.format = (item.format & ~HDF_JUSTIFYMASK) | (c->fmt & HDF_JUSTIFYMASK);
        if (c->mask & LVCF_WIDTH) item.width = std::max(c->cx, 0);
        if ((c->mask & LVCF_TEXT) && c->pszText) item.text = c->pszText;
        InvalidateRect(data->header, nullptr, TRUE);
      } else {
        if (c->mask & LVCF_FMT) c->fmt = item.format & HDF_JUSTIFYMASK;
        if (c->mask & LVCF_WIDTH) c->cx = item.width;
        if (c->mask & LVCF_TEXT) CopyOut(item.text, c->pszText, c->cchTextMax);
        if (c->mask & LVCF_SUBITEM) c->iSubItem = row;
      }
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH: {
      HeaderData* columns = Columns(*w);
      return columns && row >= 0 && row < int(columns->items.size()) ? columns->items[size_t(row)].width : 0;
    }
    case LVM_SETCOLUMNWIDTH: {
      HeaderData* columns = Columns(*w);
      if (!columns || row < 0 || row >= int(columns->items.size())) return FALSE;
      columns->items[size_t(row)].width = std::max(int(lParam), 0);
      InvalidateRect(data->header, nullptr, TRUE);
      return TRUE;
    }
    case LVM_GETHEADER:
      return LRESULT(data->header);
    case LVM_INSERTITEM: {
      auto* item = reinterpret_cast<const LVITEM*>(lParam);
      // An insertion creates a whole row through its first cell; other columns are set afterwards.
      if (!item || item->iSubItem != 0) return -1;
      ListRow r;
      // Without LVIF_TEXT an empty cell is still made, so the sorted insertion below can read
      // texts[0].
      SetText(r, 0, (item->mask & LVIF_TEXT) ? item->pszText : L"");
      if (item->mask & LVIF_IMAGE) r.image = item->iImage;
      if (item->mask & LVIF_PARAM) r.data = item->lParam;
      // A position past the end appends: 99 in a list of 3 rows becomes 3.
      int at = std::clamp(item->iItem, 0, rows);
      // A sort style overrides the requested position. The new row goes after its equals: in an
      // ascending list of b and d, c lands at 1. On-demand text compares as empty.
      if (w->style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
        bool ascending = (w->style & LVS_SORTASCENDING) != 0;
        at = 0;
        while (at < rows) {
          int c = CompareNoCase(r.texts[0],
                                data->rows[size_t(at)].texts.empty() ? L"" : data->rows[size_t(at)].texts[0]);
          if (ascending ? c < 0 : c > 0) break;
          ++at;
        }
      }
      // The state is not written into the row directly. SetRowState applies it after the
      // insertion, which enforces the single focus and selection and tells the parent.
      UINT state = (item->mask & LVIF_STATE) ? item->state & item->stateMask : 0;
      data->rows.insert(data->rows.begin() + at, std::move(r));
      // Keeps the mark on the same row: with the mark at 2, inserting at 2 moves it to 3.
      if (data->selectionMark >= at) ++data->selectionMark;
      Notify(*w, LVN_INSERTITEM, at);
      if (state)
        if (Window* again = Tree().Get(h)) SetRowState(*again, at, state, item->stateMask);
      return at;
    }
    case LVM_SETITEM: {
      auto* item = reinterpret_cast<const LVITEM*>(lParam);
      if (!item || item->iItem < 0 || item->iItem >= rows) return FALSE;
      ListRow& r = data->rows[size_t(item->iItem)];
      if (item->mask & LVIF_TEXT) SetText(r, item->iSubItem, item->pszText);
      // Image, data and state belong to the row as a whole, so they are taken only with subitem 0.
      // The state comes last because its notification may change the rows and invalidate r.
      if (item->iSubItem == 0) {
        if (item->mask & LVIF_IMAGE) r.image = item->iImage;
        if (item->mask & LVIF_PARAM) r.data = item->lParam;
        if (item->mask & LVIF_STATE) SetRowState(*w, item->iItem, item->state, item->stateMask);
      }
      return TRUE;
    }
    case LVM_GETITEM: {
      auto* item = reinterpret_cast<LVITEM*>(lParam);
      if (!item || item->iItem < 0 || item->iItem >= rows) return FALSE;
      int index = item->iItem;
      // Data and state are copied first, since fetching the image or text may call the parent,
      // which can change the list.
      if (item->mask & LVIF_PARAM) item->lParam = data->rows[size_t(index)].data;
      if (item->mask & LVIF_STATE) item->state = data->rows[size_t(index)].state & item->stateMask;
      if (item->mask & LVIF_IMAGE) item->iImage = RowImage(*w, index);
      if (item->mask & LVIF_TEXT) {
        if (Window* again = Tree().Get(h))
          CopyOut(RowText(*again, index, item->iSubItem), item->pszText, item->cchTextMax);
      }
      return TRUE;
    }
    case LVM_SETITEMTEXT: {
      auto* item = reinterpret_cast<const LVITEM*>(lParam);
      if (!item || row < 0 || row >= rows) return FALSE;
      SetText(data->rows[size_t(row)], item->iSubItem, item->pszText);
      return TRUE;
    }
    case LVM_GETITEMTEXT: {
      auto* item = reinterpret_cast<LVITEM*>(lParam);
      if (!item || row < 0 || row >= rows) return 0;
      return CopyOut(RowText(*w, row, item->iSubItem), item->pszText, item->cchTextMax);
    }
    case LVM_DELETEITEM: {
      if (row < 0 || row >= rows) return FALSE;
      // Sent while the row is still present, so the parent gets its data in lParam and can release
      // what belongs to it.
      Notify(*w, LVN_DELETEITEM, row);
      Window* again = Tree().Get(h);
      auto* d = again ? ListData(*again) : nullptr;
      // The handler may have removed rows or the list itself, so the index is tested again before
      // erasing.
      if (!d || row >= int(d->rows.size())) return FALSE;
      d->rows.erase(d->rows.begin() + row);
      if (d->selectionMark == row)
        d->selectionMark = -1;
      else if (d->selectionMark > row)
        --d->selectionMark;
      // Keeps the top row inside the list: with 3 rows left, a top of 5 becomes 2, and an empty
      // list gives 0.
      d->topIndex = std::clamp(d->topIndex, 0, std::max(0, int(d->rows.size()) - 1));
      return TRUE;
    }
    case LVM_DELETEALLITEMS: {
      NMLISTVIEW nm;
      nm.hdr.code = LVN_DELETEALLITEMS;
      nm.iItem = -1;
      // A non-zero answer means the parent does not want one LVN_DELETEITEM per row. The rows are
      // removed either way.
      bool quiet = NotifyParent(*w, nm.hdr) != 0;
      if (!quiet)
        for (int i = 0; i < rows; ++i)
          if (Window* again = Tree().Get(h)) Notify(*again, LVN_DELETEITEM, i);
      Window* again = Tree().Get(h);
      auto* d = again ? ListData(*again) : nullptr;
      if (!d) return FALSE;
      d->rows.clear();
      d->selectionMark = -1;
      d->topIndex = 0;
      return TRUE;
    }
    case LVM_GETITEMCOUNT:
      return rows;
    // Rows exist only by insertion, so an announced count changes nothing.
    case LVM_SETITEMCOUNT:
      return TRUE;
    case LVM_SETITEMSTATE: {
      auto* item = reinterpret_cast<const LVITEM*>(lParam);
      // -1 is allowed and means every row; lower values are refused.
      if (!item || row >= rows || row < -1) return FALSE;
      SetRowState(*w, row, item->state, item->stateMask);
      return TRUE;
    }
    case LVM_GETITEMSTATE:
      return row >= 0 && row < rows ? LRESULT(data->rows[size_t(row)].state & UINT(lParam)) : 0;
    case LVM_GETNEXTITEM: {
      UINT flags = UINT(lParam);
      UINT want = (flags & LVNI_SELECTED ? LVIS_SELECTED : 0) | (flags & LVNI_FOCUSED ? LVIS_FOCUSED : 0);
      // The search starts after the given row, so -1 starts at row 0. With both flags a row must
      // have both states; with neither, the next row matches, so row 2 of 5 gives 3.
      for (int i = std::max(row + 1, 0); i < rows; ++i)
        if ((data->rows[size_t(i)].state & want) == want) return i;
      return -1;
    }
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(data->rows.begin(), data->rows.end(),
                           [](const ListRow& r) { return (r.state & LVIS_SELECTED) != 0; });
    case LVM_GETSELECTIONMARK:
      return data->selectionMark;
    case LVM_SETSELECTIONMARK: {
      int old = data->selectionMark;
      int mark = int(lParam);
      // A mark outside the list is stored as -1, so it never names a missing row.
      data->selectionMark = mark >= 0 && mark < rows ? mark : -1;
      return old;
    }
    case LVM_ENSUREVISIBLE:
      EnsureRowVisible(*w, row);
      // Tells whether the row exists, not whether the list scrolled.
      return row >= 0 && row < rows;
    case LVM_GETTOPINDEX:
      return data->topIndex;
    case LVM_GETCOUNTPERPAGE:
      return RowsPerPage(*w);
    case LVM_REDRAWITEMS:
      return TRUE;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      DWORD old = data->exStyle;
      // A mask of 0 means that all bits are replaced. With old style 0x21, mask 0x20 and new value
      // 0, the result is 0x01.
      DWORD mask = wParam ? DWORD(wParam) : 0xFFFFFFFFu;
      data->exStyle = (data->exStyle & ~mask) | (DWORD(lParam) & mask);
      return LRESULT(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return LRESULT(data->exStyle);
    case LVM_SETIMAGELIST: {
      int which = int(wParam);
      if (which < 0 || which > 2) return 0;
      CImageList* old = data->imageLists[which];
      // The list only stores the pointer and hands the previous one back to the caller.
      data->imageLists[which] = reinterpret_cast<CImageList*>(lParam);
      return LRESULT(old);
    }
    case LVM_GETIMAGELIST: {
      int which = int(wParam);
      return which >= 0 && which <= 2 ? LRESULT(data->imageLists[which]) : 0;
    }
    case LVM_SETROWHEIGHT:
      // At least 1, so that a page calculation has a usable height.
      data->rowHeight = std::max(int(wParam), 1);
      return TRUE;
    case LVM_SORTITEMS:
    case LVM_SORTITEMSEX: {
      auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
      if (!compare) return FALSE;
      LPARAM sortData = LPARAM(wParam);
      bool byIndex = message == LVM_SORTITEMSEX;
      // Copied up front so that the comparison does not depend on rows the callback might change.
      std::vector<LPARAM> itemData;
      for (const ListRow& r : data->rows) itemData.push_back(r.data);
      SortRows(*w, [&](int a, int b) {
        // The extended message passes row positions, which stay valid for lookups because the rows
        // are not moved until the sort has finished. The plain message passes each row's data
        // value.
        return byIndex ? compare(a, b, sortData)
                       : compare(itemData[size_t(a)], itemData[size_t(b)], sortData);
      });
      return TRUE;
    }
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace ui
