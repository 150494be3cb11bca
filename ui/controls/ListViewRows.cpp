// What the list view, its input events and the snapshot share about rows: state changes
// with their notifications, texts and images supplied on demand, and scrolling.
#include <algorithm>
#include <numeric>

#include "ui/CommonControls.h"
#include "ui/ControlHelpers.h"
#include "ui/controls/ControlProcedures.h"

namespace ui {
namespace {

// Holds the row operations that work on a list's ListViewData: changing state bits, fetching texts
// and images, and scrolling by whole rows. SetRowState stores a change and then notifies the
// parent, while RowText and RowImage ask the parent for values marked as on demand and can keep
// the answer. Because a handler may delete rows or the list itself, data is fetched again through
// ListViewRows after a notification and indexes are checked once more. EnsureRowVisible relies on
// RowsPerPage to decide how far topIndex must move.
ListViewData* ListData(Window& list) { return list.Data<ListViewData>(); }

}  // namespace

ListViewData* ListViewRows(HWND list) {
  Window* w = Tree().Get(list);
  return w ? ListData(*w) : nullptr;
}

// Only the bits in mask change. A negative row means every row, and a row past the end changes
// nothing.
void SetRowState(Window& list, int row, UINT state, UINT mask) {
  HWND handle = list.Handle();
  auto* data = ListData(list);
  if (!data) return;
  mask &= LVIS_SELECTED | LVIS_FOCUSED | LVIS_CUT | LVIS_STATEIMAGEMASK;
  std::vector<int> targets;
  if (row < 0) {
    targets.resize(data->rows.size());
    std::iota(targets.begin(), targets.end(), 0);
  } else if (row < int(data->rows.size())) {
    targets.push_back(row);
  }
  bool single = (list.style & LVS_SINGLESEL) != 0;
  auto change = [&](int i, UINT newState) {
    Window* w = Tree().Get(handle);
    auto* d = w ? ListData(*w) : nullptr;
    if (!d || i >= int(d->rows.size())) return;
    UINT old = d->rows[size_t(i)].state;
    // An unchanged row sends no notification. A changed one is stored first, so a handler that
    // queries the list already sees the new state.
    if (old == newState) return;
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
    auto* d = ListViewRows(handle);
    if (!d || i >= int(d->rows.size())) return;
    // Bits outside the mask survive. With focused = 1, selected = 2 and cut = 4, an old state of
    // 5, mask 3 and state 2 give (5 & ~3) | 2 = 6: still cut, now selected, no longer focused.
    UINT newState = (d->rows[size_t(i)].state & ~mask) | (state & mask);
    // Only one row holds the focus; a single-selection list holds one selected row.
    UINT exclusive = 0;
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) exclusive |= LVIS_FOCUSED;
    if (single && (mask & LVIS_SELECTED) && (state & LVIS_SELECTED)) exclusive |= LVIS_SELECTED;
    if (exclusive)
      for (int k = 0; k < int(d->rows.size()); ++k) {
        auto* dd = ListViewRows(handle);
        if (!dd || k >= int(dd->rows.size())) break;
        // Other holders of an exclusive bit lose it before row i gains it, so the parent hears of
        // the loss first and never sees two holders in between.
        if (k != i && (dd->rows[size_t(k)].state & exclusive))
          change(k, dd->rows[size_t(k)].state & ~exclusive);
      }
    change(i, newState);
  }
}

// A row or column that does not exist yields an empty text. A stored text is returned directly; an
// on-demand one is requested with LVN_GETDISPINFO.
std::wstring RowText(Window& list, int row, int column) {
  auto* data = ListData(list);
  if (!data || row < 0 || row >= int(data->rows.size()) || column < 0) return {};
  ListRow& r = data->rows[size_t(row)];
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
  // The parent may fill the buffer or point pszText at its own string, so the result is read
  // through the pointer. Null counts as empty.
  std::wstring text = info.item.pszText ? std::wstring(info.item.pszText) : std::wstring();
  auto* d = ListViewRows(handle);
  // With LVIF_DI_SETITEM the parent asks the list to keep the text, so later reads skip the
  // callback. Without it the parent is asked each time.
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
  // This stays the answer, meaning no image, if the parent does not supply one.
  info.item.iImage = -1;
  HWND handle = list.Handle();
  NotifyParent(list, info.hdr);
  auto* d = ListViewRows(handle);
  if (d && (info.item.mask & LVIF_DI_SETITEM) && row < int(d->rows.size()))
    d->rows[size_t(row)].image = info.item.iImage;
  return info.item.iImage;
}

int RowsPerPage(Window& list) {
  auto* data = ListData(list);
  if (!data) return 1;
  DWORD view = list.style & LVS_TYPEMASK;
  int height = list.rect.Height() -
               (view == LVS_REPORT && !(list.style & LVS_NOCOLUMNHEADER) ? kListViewHeaderHeight : 0);
  if (view == LVS_ICON) {
    // Icons fill the width before going down: a list 300 wide and 210 high gives 4 per row times 3
    // rows, so 12. The lower bounds of 1 keep a tiny window from yielding an empty page.
    int perRow = std::max(1, list.rect.Width() / 75);
    return std::max(1, height / 70) * perRow;
  }
  return std::max(1, height / std::max(1, data->rowHeight));
}

// Scrolls no further than needed. With 10 rows per page and topIndex 0, row 12 sets topIndex to 3,
// so rows 3 to 12 show; a row already in view moves nothing.
void EnsureRowVisible(Window& list, int row) {
  auto* data = ListData(list);
  if (!data || row < 0 || row >= int(data->rows.size())) return;
  int page = RowsPerPage(list);
  if (row < data->topIndex)
    data->topIndex = row;
  else if (row >= data->topIndex + page)
    data->topIndex = row - page + 1;
}

}  // namespace ui
