// The header control: the column titles of a report-view list view (its child) or a
// header of its own. Items may be owner-drawn: then the header gets a surface and its
// parent draws those items (WM_DRAWITEM).
//
// Not implemented: HDM_HITTEST, HDM_LAYOUT, HDM_SETIMAGELIST, HDM_ORDERTOARRAY and item
// order; dragging dividers and items (HDN_BEGINTRACK, HDN_TRACK, HDN_ENDTRACK, HDN_BEGINDRAG);
// HDN_ITEMCHANGING, HDN_ITEMCHANGED and HDN_ITEMDBLCLICK; filters (HDS_FILTERBAR). A tap on
// a column reaches the parent as HDN_ITEMCLICK only.
#include <algorithm>
#include <memory>

#include "ui/CommonControls.h"
#include "ui/ControlHelpers.h"
#include "ui/controls/ControlProcedures.h"

namespace ui {
namespace {

// Keeps an ordered row of column items and answers the HDM_ messages that count, insert, delete,
// read, change and measure them. HeaderProc finds the window and its HeaderData and hands them to
// a handler, which checks the index with Has or, for an insertion, moves it into range. Insert,
// delete and set invalidate the header, and the later WM_PAINT ends in PaintHeader, which draws
// only if some item is owner-drawn.
bool Has(const HeaderData& data, int i) { return i >= 0 && i < int(data.items.size()); }

LRESULT OnPaint(Window& header) {
  PaintHeader(header);
  return 0;
}

LRESULT OnInsertItem(HWND h, HeaderData& data, int i, const HDITEM* item) {
  if (!item) return -1;
  int n = int(data.items.size());
  // An index outside the row appends: with 3 items, both -1 and 9 become 3. The caller gets the
  // index really used.
  if (i < 0 || i > n) i = n;
  HeaderItem entry;
  ApplyHeaderItem(entry, *item);
  data.items.insert(data.items.begin() + i, entry);
  InvalidateRect(h, nullptr, TRUE);
  return i;
}

LRESULT OnDeleteItem(HWND h, HeaderData& data, int i) {
  if (!Has(data, i)) return FALSE;
  data.items.erase(data.items.begin() + i);
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetItem(const HeaderData& data, int i, HDITEM* item) {
  if (!item || !Has(data, i)) return FALSE;
  const HeaderItem& entry = data.items[size_t(i)];
  if (item->mask & HDI_WIDTH) item->cxy = entry.width;
  if (item->mask & HDI_FORMAT) item->fmt = entry.format;
  if (item->mask & HDI_LPARAM) item->lParam = entry.data;
  // cchTextMax counts the terminating zero, which CopyTextOut adds without knowing the buffer's
  // size. A size of 5 therefore lets at most 4 characters through.
  if ((item->mask & HDI_TEXT) && item->pszText && item->cchTextMax > 0)
    CopyTextOut(entry.text.substr(0, size_t(item->cchTextMax - 1)), item->pszText);
  return TRUE;
}

LRESULT OnSetItem(HWND h, HeaderData& data, int i, const HDITEM* item) {
  if (!item || !Has(data, i)) return FALSE;
  ApplyHeaderItem(data.items[size_t(i)], *item);
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetItemRect(const Window& header, const HeaderData& data, int i, RECT* r) {
  if (!r || !Has(data, i)) return FALSE;
  int left = 0;
  // Items store only widths, so the left edge is the sum of those before it: widths 50, 80 and 30
  // put item 2 at 130 to 160.
  for (int k = 0; k < i; ++k) left += data.items[size_t(k)].width;
  *r = RECT{left, 0, left + data.items[size_t(i)].width, header.rect.Height()};
  return TRUE;
}

}  // namespace

// Copies only the fields the mask names, so a partial HDITEM leaves the rest of the entry as it
// was. A negative width becomes 0, and a null text keeps the old one.
void ApplyHeaderItem(HeaderItem& entry, const HDITEM& item) {
  if (item.mask & HDI_WIDTH) entry.width = std::max(item.cxy, 0);
  if (item.mask & HDI_FORMAT) entry.format = item.fmt;
  if ((item.mask & HDI_TEXT) && item.pszText) entry.text = item.pszText;
  if (item.mask & HDI_LPARAM) entry.data = item.lParam;
}

void PaintHeader(Window& header) {
  auto* data = header.Data<HeaderData>();
  bool ownerDrawn = data && std::any_of(data->items.begin(), data->items.end(),
                                        [](const HeaderItem& i) { return (i.format & HDF_OWNERDRAW) != 0; });
  if (!ownerDrawn) {
    // With no owner-drawn item nothing is drawn here, but the pending flags must still be cleared,
    // since BeginPaint is not reached.
    header.paintPending = header.erasePending = false;
    return;
  }
  HWND handle = header.Handle();
  std::shared_ptr<Window> hold = Tree().Hold(handle);  // an owner may destroy the header while it draws
  Window* w = hold.get();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(handle, &ps);
  if (!dc) return;
  int height = header.rect.Height();
  dc->FillSolidRect(0, 0, header.rect.Width(), height, GetSysColor(COLOR_BTNFACE));
  std::vector<HeaderItem> items = data->items;  // an owner may change the items while it draws
  int left = 0;
  // The destroyed flag is read before each item because the previous WM_DRAWITEM may have ended
  // the window; `hold` keeps the node readable until then.
  for (size_t i = 0; i < items.size() && !w->destroyed; ++i) {
    CRect r(left, 0, left + items[i].width, height);
    left = r.right;
    if (items[i].format & HDF_OWNERDRAW) {
      DRAWITEMSTRUCT draw;
      draw.CtlType = ODT_HEADER;
      draw.CtlID = UINT(header.id);
      draw.itemID = UINT(i);
      draw.hwndItem = handle;
      draw.hDC = dc;
      draw.rcItem = r;
      draw.itemData = ULONG_PTR(items[i].data);
      // The parent draws during this call; `draw` lives on the stack, so its address is good only
      // until Dispatch returns.
      if (w->parent) Dispatch(*w->parent, WM_DRAWITEM, WPARAM(w->id), LPARAM(&draw));
    } else {
      CRect text = r;
      text.DeflateRect(4, 0);
      UINT align = (items[i].format & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                   : (items[i].format & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                                       : DT_LEFT;
      dc->SetBkMode(TRANSPARENT);
      dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
      dc->DrawText(items[i].text, &text, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
    // The divider takes the item's last pixel column and is drawn after the content, so an owner's
    // drawing can't cover it.
    dc->FillSolidRect(r.right - 1, 0, 1, height, GetSysColor(COLOR_BTNSHADOW));
  }
  EndPaint(handle, &ps);
}

LRESULT HeaderProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(h);
  if (!w) return 0;
  auto* data = w->Data<HeaderData>();
  if (!data) return DefWindowProc(h, message, wParam, lParam);
  // Going through intptr_t keeps a negative index negative, so Has can refuse it.
  int i = int(intptr_t(wParam));
  switch (message) {
    case WM_PAINT:
      return OnPaint(*w);
    case WM_ERASEBKGND:
      return 1;
    case HDM_GETITEMCOUNT:
      return LRESULT(data->items.size());
    case HDM_INSERTITEM:
      return OnInsertItem(h, *data, i, reinterpret_cast<const HDITEM*>(lParam));
    case HDM_DELETEITEM:
      return OnDeleteItem(h, *data, i);
    case HDM_GETITEM:
      return OnGetItem(*data, i, reinterpret_cast<HDITEM*>(lParam));
    case HDM_SETITEM:
      return OnSetItem(h, *data, i, reinterpret_cast<const HDITEM*>(lParam));
    case HDM_GETITEMRECT:
      return OnGetItemRect(*w, *data, i, reinterpret_cast<RECT*>(lParam));
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace ui
