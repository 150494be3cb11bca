// The list view control: columns live in its header child, rows in ListViewData. A
// notification to the parent may change or destroy the list, so handlers that notify look
// the list up again by its handle before they touch it.
//
// Not implemented: LVM_FINDITEM, LVM_HITTEST, LVM_GETITEMRECT, LVM_SCROLL, LVM_ARRANGE,
// LVM_GETSTRINGWIDTH; label editing (LVM_EDITLABEL, LVS_EDITLABELS, LVN_BEGINLABELEDIT,
// LVN_ENDLABELEDIT); colours (LVM_SETBKCOLOR, LVM_SETTEXTCOLOR); check boxes
// (LVS_EX_CHECKBOXES) and state images (kept, never shown), groups and tiles; virtual lists
// (LVS_OWNERDATA); LVN_ITEMCHANGING, LVN_BEGINDRAG and the custom-draw notifications; of
// the keys only Enter, Up and Down move or activate rows.
#include <algorithm>
#include <cwchar>
#include <functional>
#include <numeric>

#include "ui/CommonControls.h"
#include "ui/ControlHelpers.h"
#include "ui/WindowCreate.h"
#include "ui/controls/ControlProcedures.h"

namespace ui {
namespace {

// Runs a report list: ListViewProc wraps the handle, window and row data of one message in a List
// and passes it to that message's handler. Columns are read and changed through the header child's
// HeaderData, while each row keeps its texts by column number, so inserting or deleting a column
// has to shift both. Inserting and deleting rows tells the parent through Notify or NotifyParent.
// The references in a List can be trusted only up to such a call; after it, work goes on from the
// handle.
struct List {
  HWND handle;
  Window& window;
  ListViewData& data;
  int Rows() const { return int(data.rows.size()); }
  bool HasRow(int row) const { return row >= 0 && row < Rows(); }
};

ListViewData* ListData(Window& w) { return w.Data<ListViewData>(); }

// Gives nullptr when the header window is not there, so callers must test the result before using
// a column.
HeaderData* Columns(const List& list) {
  Window* header = Tree().Get(list.data.header);
  return header ? header->Data<HeaderData>() : nullptr;
}

int ColumnCount(const List& list) {
  HeaderData* columns = Columns(list);
  return columns ? int(columns->items.size()) : 0;
}

// Stores one cell and keeps `texts` and `onDemand` the same length, which the column handlers rely
// on when they insert or erase at the same place in both. A row grows only as far as needed:
// setting column 2 of a row with one text makes it three long, with column 1 empty.
void SetText(ListRow& row, int column, LPCWSTR text) {
  if (column < 0) return;
  if (size_t(column) >= row.texts.size()) {
    row.texts.resize(size_t(column) + 1);
    row.onDemand.resize(size_t(column) + 1, false);
  }
  // LPSTR_TEXTCALLBACK is a marker, not a string, so it is compared as a pointer and must not be
  // read. The cell then holds an empty text and its flag says that the text is supplied on demand.
  bool onDemand = text == LPSTR_TEXTCALLBACK;
  row.onDemand[size_t(column)] = onDemand;
  row.texts[size_t(column)] = onDemand || !text ? L"" : text;
}

// Copies what fits and always ends it with a zero once there is a buffer: "Hello" with max 4 gives
// "Hel" and returns 3. The count leaves out the zero.
int CopyOut(const std::wstring& text, LPWSTR buffer, int max) {
  if (!buffer || max <= 0) return 0;
  int n = std::min<int>(int(text.size()), max - 1);
  std::wmemcpy(buffer, text.data(), size_t(n));
  buffer[n] = 0;
  return n;
}

void Notify(Window& w, UINT code, int item, int subItem = 0) {
  NMLISTVIEW nm;
  nm.hdr.code = code;
  nm.iItem = item;
  nm.iSubItem = subItem;
  // The row's item data goes along only if the index names a stored row; a column click passes -1
  // and skips this.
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
  // Each pass merges neighbouring runs of `width` positions into runs twice as long; 5 rows take
  // passes of width 1, 2 and 4.
  for (size_t width = 1; width < order.size(); width *= 2) {
    for (size_t lo = 0; lo < order.size(); lo += 2 * width) {
      // Both ends are cut to the list's length, so a last run without a partner has mid equal to
      // hi and is copied unchanged.
      size_t mid = std::min(lo + width, order.size()), hi = std::min(lo + 2 * width, order.size());
      size_t a = lo, b = mid, out = lo;
      while (a < mid && b < hi) scratch[out++] = compare(order[b], order[a]) < 0 ? order[b++] : order[a++];
      while (a < mid) scratch[out++] = order[a++];
      while (b < hi) scratch[out++] = order[b++];
    }
    // The next pass reads `order`, so the merged result is swapped in after each one. Since the
    // right run wins only on a negative answer, rows that compare equal keep their order.
    order.swap(scratch);
  }
  auto* again = ListData(w);  // the callback may have changed the list: sort only what is still there
  // The positions in `order` fit only a list of the same length; with another row count the
  // reordering is dropped.
  if (!again || again->rows.size() != order.size()) return;
  std::vector<ListRow> rows;
  rows.reserve(order.size());
  int mark = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    rows.push_back(std::move(again->rows[size_t(order[i])]));
    // The mark follows its row to the new place: if `order` is 2, 0, 1 and the mark was 0, it
    // becomes 1. A mark of -1 matches no position and stays -1.
    if (order[i] == again->selectionMark) mark = int(i);
  }
  again->rows = std::move(rows);
  again->selectionMark = mark;
}

// --- the window --------------------------------------------------------------------

LRESULT OnCreate(List& list) {
  NewWindow header;
  // ResolveClass fills in the header's class first; style, rectangle, parent and background are
  // set after it and so have the last word.
  ResolveClass(WC_HEADER, WS_CHILD | WS_VISIBLE, header);
  header.style = WS_CHILD | WS_VISIBLE;
  header.rect = CRect(0, 0, list.window.rect.Width(), kListViewHeaderHeight);
  header.parent = list.handle;
  header.background = GetSysColor(COLOR_BTNFACE);
  Window* created = CreateNode(std::move(header));
  // The row data is fetched anew after CreateNode rather than taken from `list`, and the header's
  // handle is stored only if both windows exist.
  if (auto* data = ListViewRows(list.handle); data && created) data->header = created->Handle();
  return 0;
}

LRESULT OnSize(List& list, int width) {
  // The header follows the list's width but keeps its fixed height.
  if (Tree().Get(list.data.header)) MoveWindow(list.data.header, 0, 0, width, kListViewHeaderHeight, TRUE);
  return 0;
}

LRESULT OnPaint(List& list) {
  // Rows are drawn by the front-end from the snapshot, so painting only has to clear the pending
  // flags.
  list.window.paintPending = list.window.erasePending = false;
  return 0;
}

LRESULT OnFocusChange(List& list, UINT code) {
  NMHDR nm;
  nm.code = code;
  NotifyParent(list.window, nm);
  return 0;
}

// A tapped column of the header becomes the list's LVN_COLUMNCLICK.
LRESULT OnHeaderNotify(List& list, NMHDR* nm) {
  if (nm && nm->code == HDN_ITEMCLICK && nm->hwndFrom == list.data.header)
    Notify(list.window, LVN_COLUMNCLICK, -1, reinterpret_cast<NMHEADER*>(nm)->iItem);
  return 0;
}

// --- columns -----------------------------------------------------------------------

LRESULT OnInsertColumn(List& list, int at, const LVCOLUMN* c) {
  // Without a header there is nowhere to keep a column, so the insertion fails before any row is
  // touched.
  if (!c || !Columns(list)) return -1;
  HDITEM item;
  item.mask = HDI_FORMAT | HDI_WIDTH | HDI_TEXT;
  // Fields the caller's mask leaves out get defaults: left-aligned, 50 wide and an empty title.
  item.fmt = ((c->mask & LVCF_FMT) ? c->fmt : LVCFMT_LEFT) | HDF_STRING;
  item.cxy = (c->mask & LVCF_WIDTH) ? c->cx : 50;
  item.pszText = (c->mask & LVCF_TEXT) && c->pszText ? c->pszText : const_cast<LPWSTR>(L"");
  int inserted = Header_InsertItem(list.data.header, at, &item);
  if (inserted < 0) return -1;
  // Rows shift at `inserted`, the place the header really used, not at the requested `at`. A row
  // too short to have a text there needs no shift; longer ones get an empty cell so that later
  // texts stay under their columns.
  for (ListRow& r : list.data.rows)
    if (size_t(inserted) < r.texts.size()) {
      r.texts.insert(r.texts.begin() + inserted, L"");
      r.onDemand.insert(r.onDemand.begin() + inserted, false);
    }
  return inserted;
}

// Removes the column from the header and then the cell at that index from each row long enough to
// have one, so the texts after it move left along with their columns.
LRESULT OnDeleteColumn(List& list, int column) {
  if (column < 0 || column >= ColumnCount(list)) return FALSE;
  Header_DeleteItem(list.data.header, column);
  for (ListRow& r : list.data.rows)
    if (size_t(column) < r.texts.size()) {
      r.texts.erase(r.texts.begin() + column);
      r.onDemand.erase(r.onDemand.begin() + column);
    }
  return TRUE;
}

// Finds a column's entry, or nullptr for a bad index or a missing header. The pointer leads into
// the header's vector, so don't keep it across inserting or deleting a column.
HeaderItem* Column(const List& list, int column) {
  HeaderData* columns = Columns(list);
  return columns && column >= 0 && column < int(columns->items.size()) ? &columns->items[size_t(column)]
                                                                       : nullptr;
}

LRESULT OnSetColumn(List& list, int column, const LVCOLUMN* c) {
  HeaderItem* item = Column(list, column);
  if (!c || !item) return FALSE;
  // Only the alignment bits are replaced; other format bits, such as HDF_OWNERDRAW, survive.
  if (c->mask & LVCF_FMT) item->format = (item->format & ~HDF_JUSTIFYMASK) | (c->fmt & HDF_JUSTIFYMASK);
  if (c->mask & LVCF_WIDTH) item->width = std::max(c->cx, 0);
  if ((c->mask & LVCF_TEXT) && c->pszText) item->text = c->pszText;
  // The entry was changed directly and not through HDM_SETITEM, so the header has to be
  // invalidated here.
  InvalidateRect(list.data.header, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetColumn(List& list, int column, LVCOLUMN* c) {
  HeaderItem* item = Column(list, column);
  if (!c || !item) return FALSE;
  if (c->mask & LVCF_FMT) c->fmt = item->format & HDF_JUSTIFYMASK;
  if (c->mask & LVCF_WIDTH) c->cx = item->width;
  if (c->mask & LVCF_TEXT) CopyOut(item->text, c->pszText, c->cchTextMax);
  if (c->mask & LVCF_SUBITEM) c->iSubItem = column;
  return TRUE;
}

LRESULT OnGetColumnWidth(List& list, int column) {
  HeaderItem* item = Column(list, column);
  return item ? item->width : 0;
}

LRESULT OnSetColumnWidth(List& list, int column, int width) {
  HeaderItem* item = Column(list, column);
  if (!item) return FALSE;
  item->width = std::max(width, 0);
  InvalidateRect(list.data.header, nullptr, TRUE);
  return TRUE;
}

// --- rows --------------------------------------------------------------------------

// Where a new row goes: its own index, or its place by the first column's text in a
// sorted list.
int InsertPosition(const List& list, const ListRow& row, int requested) {
  int rows = list.Rows();
  // An unsorted list takes the requested index, moved into 0 to `rows`; a large index therefore
  // appends.
  if (!(list.window.style & (LVS_SORTASCENDING | LVS_SORTDESCENDING))) return std::clamp(requested, 0, rows);
  bool ascending = (list.window.style & LVS_SORTASCENDING) != 0;
  int at = 0;
  while (at < rows) {
    const ListRow& other = list.data.rows[size_t(at)];
    // Reading texts[0] of the new row needs SetText to have run for column 0, as OnInsertItem
    // does. A text supplied on demand is stored empty and is placed as an empty text.
    int c = CompareNoCase(row.texts[0], other.texts.empty() ? L"" : other.texts[0]);
    // Equal texts don't stop the search, so a new row goes after its equals: "b" added to "a",
    // "b", "c" in ascending order lands at 2. If both sort styles are set, ascending wins.
    if (ascending ? c < 0 : c > 0) break;
    ++at;
  }
  return at;
}

LRESULT OnInsertItem(List& list, const LVITEM* item) {
  // A new item is a whole row, so a subitem is refused; its text is set later with LVM_SETITEM or
  // LVM_SETITEMTEXT.
  if (!item || item->iSubItem != 0) return -1;
  ListRow r;
  SetText(r, 0, (item->mask & LVIF_TEXT) ? item->pszText : L"");
  if (item->mask & LVIF_IMAGE) r.image = item->iImage;
  if (item->mask & LVIF_PARAM) r.data = item->lParam;
  int at = InsertPosition(list, r, item->iItem);
  UINT state = (item->mask & LVIF_STATE) ? item->state & item->stateMask : 0;
  list.data.rows.insert(list.data.rows.begin() + at, std::move(r));
  // The mark stays on its row: with the mark at 2, inserting at 1 or 2 moves it to 3, and
  // inserting at 3 leaves it.
  if (list.data.selectionMark >= at) ++list.data.selectionMark;
  Notify(list.window, LVN_INSERTITEM, at);
  // The state is applied last, through SetRowState, when the row is stored and announced. The
  // parent may have destroyed the list by then, hence the new lookup.
  if (state)
    if (Window* again = Tree().Get(list.handle)) SetRowState(*again, at, state, item->stateMask);
  return at;
}

LRESULT OnSetItem(List& list, const LVITEM* item) {
  if (!item || !list.HasRow(item->iItem)) return FALSE;
  ListRow& r = list.data.rows[size_t(item->iItem)];
  if (item->mask & LVIF_TEXT) SetText(r, item->iSubItem, item->pszText);
  // Image, item data and state belong to the whole row, so they are taken only with subitem 0; for
  // other columns only the text counts.
  if (item->iSubItem == 0) {
    if (item->mask & LVIF_IMAGE) r.image = item->iImage;
    if (item->mask & LVIF_PARAM) r.data = item->lParam;
    // State comes after the fields written through `r`, so the reference is not used again once
    // SetRowState has run.
    if (item->mask & LVIF_STATE) SetRowState(list.window, item->iItem, item->state, item->stateMask);
  }
  return TRUE;
}

LRESULT OnGetItem(List& list, LVITEM* item) {
  if (!item || !list.HasRow(item->iItem)) return FALSE;
  int index = item->iItem;
  if (item->mask & LVIF_PARAM) item->lParam = list.data.rows[size_t(index)].data;
  // Only the bits the caller asks for in stateMask are reported.
  if (item->mask & LVIF_STATE) item->state = list.data.rows[size_t(index)].state & item->stateMask;
  if (item->mask & LVIF_IMAGE) item->iImage = RowImage(list.window, index);
  if (item->mask & LVIF_TEXT) {
    // The list is looked up again after RowImage; if it is gone, the caller's text buffer is left
    // as it was.
    if (Window* again = Tree().Get(list.handle))
      CopyOut(RowText(*again, index, item->iSubItem), item->pszText, item->cchTextMax);
  }
  return TRUE;
}

LRESULT OnSetItemText(List& list, int row, const LVITEM* item) {
  if (!item || !list.HasRow(row)) return FALSE;
  // Unlike LVM_SETITEM, this message has no use for the mask: the text is set whatever it says.
  SetText(list.data.rows[size_t(row)], item->iSubItem, item->pszText);
  return TRUE;
}

LRESULT OnGetItemText(List& list, int row, LVITEM* item) {
  if (!item || !list.HasRow(row)) return 0;
  return CopyOut(RowText(list.window, row, item->iSubItem), item->pszText, item->cchTextMax);
}

LRESULT OnDeleteItem(List& list, int row) {
  if (!list.HasRow(row)) return FALSE;
  // The parent hears of the deletion while the row is still stored, so it can read the row's data
  // and free what belongs to it.
  Notify(list.window, LVN_DELETEITEM, row);
  auto* d = ListViewRows(list.handle);
  // The handler may have removed rows itself, so the index is checked again before the erase.
  if (!d || row >= int(d->rows.size())) return FALSE;
  d->rows.erase(d->rows.begin() + row);
  // Deleting the marked row clears the mark, and deleting one above it moves the mark up: with the
  // mark at 4, deleting row 1 leaves 3.
  if (d->selectionMark == row)
    d->selectionMark = -1;
  else if (d->selectionMark > row)
    --d->selectionMark;
  // The top row must still exist: deleting one of 5 rows while row 4 is on top leaves 3. An empty
  // list gets 0.
  d->topIndex = std::clamp(d->topIndex, 0, std::max(0, int(d->rows.size()) - 1));
  return TRUE;
}

// The parent answers LVN_DELETEALLITEMS with TRUE to be spared one LVN_DELETEITEM per row.
LRESULT OnDeleteAllItems(List& list) {
  int rows = list.Rows();
  NMLISTVIEW nm;
  nm.hdr.code = LVN_DELETEALLITEMS;
  nm.iItem = -1;
  bool quiet = NotifyParent(list.window, nm.hdr) != 0;
  // Rows stay stored during these notifications and are cleared together afterwards, so each index
  // still means the row it named at the start, unless the parent changes the list.
  if (!quiet)
    for (int i = 0; i < rows; ++i)
      if (Window* again = Tree().Get(list.handle)) Notify(*again, LVN_DELETEITEM, i);
  auto* d = ListViewRows(list.handle);
  if (!d) return FALSE;
  d->rows.clear();
  d->selectionMark = -1;
  d->topIndex = 0;
  return TRUE;
}

// --- selection and scrolling -------------------------------------------------------

LRESULT OnSetItemState(List& list, int row, const LVITEM* item) {
  // -1 is let through because LVM_SETITEMSTATE uses it for all rows.
  if (!item || row >= list.Rows() || row < -1) return FALSE;
  SetRowState(list.window, row, item->state, item->stateMask);
  return TRUE;
}

LRESULT OnGetItemState(List& list, int row, UINT mask) {
  return list.HasRow(row) ? LRESULT(list.data.rows[size_t(row)].state & mask) : 0;
}

LRESULT OnGetNextItem(List& list, int after, UINT flags) {
  // With both flags a row must be selected and focused at once. With neither, `want` is 0 and the
  // next row matches: after 2 comes 3, if there is one.
  UINT want = (flags & LVNI_SELECTED ? LVIS_SELECTED : 0) | (flags & LVNI_FOCUSED ? LVIS_FOCUSED : 0);
  // The search starts behind `after`, so -1 begins at row 0 and passing back the last result walks
  // through the matches.
  for (int i = std::max(after + 1, 0); i < list.Rows(); ++i)
    if ((list.data.rows[size_t(i)].state & want) == want) return i;
  return -1;
}

LRESULT OnGetSelectedCount(List& list) {
  return std::count_if(list.data.rows.begin(), list.data.rows.end(),
                       [](const ListRow& r) { return (r.state & LVIS_SELECTED) != 0; });
}

LRESULT OnSetSelectionMark(List& list, int mark) {
  int old = list.data.selectionMark;
  // An index that names no row clears the mark, so -1 is the only value outside the rows stored
  // here.
  list.data.selectionMark = list.HasRow(mark) ? mark : -1;
  return old;
}

LRESULT OnEnsureVisible(List& list, int row) {
  EnsureRowVisible(list.window, row);
  return list.HasRow(row);
}

// --- looks and sorting -------------------------------------------------------------

LRESULT OnSetExtendedStyle(List& list, DWORD mask, DWORD style) {
  DWORD old = list.data.exStyle;
  // A mask of 0 means that all bits are replaced. Otherwise only the masked bits change: 0x21 with
  // mask 0x20 and style 0 becomes 0x01.
  if (!mask) mask = 0xFFFFFFFFu;
  list.data.exStyle = (list.data.exStyle & ~mask) | (style & mask);
  return LRESULT(old);
}

LRESULT OnSetImageList(List& list, int which, CImageList* images) {
  if (which < 0 || which > 2) return 0;
  // The list keeps just the pointer and hands back the previous one; it neither copies nor frees
  // an image list here.
  CImageList* old = list.data.imageLists[which];
  list.data.imageLists[which] = images;
  return LRESULT(old);
}

LRESULT OnGetImageList(List& list, int which) {
  return which >= 0 && which <= 2 ? LRESULT(list.data.imageLists[which]) : 0;
}

LRESULT OnSetRowHeight(List& list, int height) {
  // Heights below 1 are stored as 1, so the row height set here stays positive.
  list.data.rowHeight = std::max(height, 1);
  return TRUE;
}

// LVM_SORTITEMS hands the callback the rows' item data, LVM_SORTITEMSEX their indexes.
LRESULT OnSortItems(List& list, PFNLVCOMPARE compare, LPARAM sortData, bool byIndex) {
  if (!compare) return FALSE;
  std::vector<LPARAM> itemData;
  // Item data is copied in the unsorted order, because SortRows compares by those positions. The
  // callback gets the copied values even if it changes the rows meanwhile.
  for (const ListRow& r : list.data.rows) itemData.push_back(r.data);
  SortRows(list.window, [&](int a, int b) {
    return byIndex ? compare(a, b, sortData) : compare(itemData[size_t(a)], itemData[size_t(b)], sortData);
  });
  return TRUE;
}

}  // namespace

LRESULT ListViewProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(h);
  if (!w) return 0;
  auto* data = ListData(*w);
  if (!data) return DefWindowProc(h, message, wParam, lParam);
  List list{h, *w, *data};
  // The cast through intptr_t lets -1 arrive as -1, which LVM_GETNEXTITEM and LVM_SETITEMSTATE
  // depend on.
  int index = int(intptr_t(wParam));  // the row or column most messages name
  switch (message) {
    case WM_CREATE:
      return OnCreate(list);
    case WM_SIZE:
      return OnSize(list, LOWORD(uintptr_t(lParam)));
    case WM_PAINT:
      return OnPaint(list);
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFOCUS:
      return OnFocusChange(list, NM_SETFOCUS);
    case WM_KILLFOCUS:
      return OnFocusChange(list, NM_KILLFOCUS);
    case WM_NOTIFY:
      return OnHeaderNotify(list, reinterpret_cast<NMHDR*>(lParam));
    case LVM_INSERTCOLUMN:
      return OnInsertColumn(list, index, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN:
      return OnDeleteColumn(list, index);
    case LVM_SETCOLUMN:
      return OnSetColumn(list, index, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_GETCOLUMN:
      return OnGetColumn(list, index, reinterpret_cast<LVCOLUMN*>(lParam));
    case LVM_GETCOLUMNWIDTH:
      return OnGetColumnWidth(list, index);
    case LVM_SETCOLUMNWIDTH:
      return OnSetColumnWidth(list, index, int(lParam));
    case LVM_GETHEADER:
      return LRESULT(data->header);
    case LVM_INSERTITEM:
      return OnInsertItem(list, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_SETITEM:
      return OnSetItem(list, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEM:
      return OnGetItem(list, reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEMTEXT:
      return OnSetItemText(list, index, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEMTEXT:
      return OnGetItemText(list, index, reinterpret_cast<LVITEM*>(lParam));
    case LVM_DELETEITEM:
      return OnDeleteItem(list, index);
    case LVM_DELETEALLITEMS:
      return OnDeleteAllItems(list);
    case LVM_GETITEMCOUNT:
      return list.Rows();
    case LVM_SETITEMCOUNT:  // rows are stored, not virtual: nothing to reserve
      return TRUE;
    case LVM_SETITEMSTATE:
      return OnSetItemState(list, index, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEMSTATE:
      return OnGetItemState(list, index, UINT(lParam));
    case LVM_GETNEXTITEM:
      return OnGetNextItem(list, index, UINT(lParam));
    case LVM_GETSELECTEDCOUNT:
      return OnGetSelectedCount(list);
    case LVM_GETSELECTIONMARK:
      return data->selectionMark;
    case LVM_SETSELECTIONMARK:
      // This message carries its row in lParam, not in wParam, so `index` doesn't apply.
      return OnSetSelectionMark(list, int(lParam));
    case LVM_ENSUREVISIBLE:
      return OnEnsureVisible(list, index);
    case LVM_GETTOPINDEX:
      return data->topIndex;
    case LVM_GETCOUNTPERPAGE:
      return RowsPerPage(*w);
    case LVM_REDRAWITEMS:  // the front-end draws every row from the snapshot
      return TRUE;
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
      return OnSetExtendedStyle(list, DWORD(wParam), DWORD(lParam));
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return LRESULT(data->exStyle);
    case LVM_SETIMAGELIST:
      return OnSetImageList(list, index, reinterpret_cast<CImageList*>(lParam));
    case LVM_GETIMAGELIST:
      return OnGetImageList(list, index);
    case LVM_SETROWHEIGHT:
      return OnSetRowHeight(list, index);
    case LVM_SORTITEMS:
      // The callback travels in lParam and the caller's own value in wParam; that value is passed
      // unchanged to each comparison.
      return OnSortItems(list, reinterpret_cast<PFNLVCOMPARE>(lParam), LPARAM(wParam), false);
    case LVM_SORTITEMSEX:
      return OnSortItems(list, reinterpret_cast<PFNLVCOMPARE>(lParam), LPARAM(wParam), true);
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace ui
