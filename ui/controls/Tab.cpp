// The tab control: a row of tab captions with item data and one selected tab.
//
// Not implemented: TCM_HITTEST, TCM_ADJUSTRECT, TCM_GETITEMRECT, TCM_SETCURFOCUS and
// TCM_GETCURFOCUS, TCM_SETIMAGELIST (tab images); multi-line and button tabs (TCS_MULTILINE,
// TCS_BUTTONS); TCN_KEYDOWN and the arrow keys changing tabs.
#include <algorithm>

#include "ui/CommonControls.h"
#include "ui/controls/ControlProcedures.h"

namespace ui {
namespace {

// Keeps a tab control's captions, item values and selected index in TabData and answers the TCM
// messages that read or change them. TabProc unpacks the message parameters and hands them to one
// small function per operation. The tabs and itemData vectors run in parallel, so inserting and
// deleting must touch both at the same index. The selected index follows its tab as others come
// and go, and is -1 when there are no tabs.
bool Has(const TabData& data, int i) { return i >= 0 && i < int(data.tabs.size()); }

LRESULT OnInsertItem(TabData& data, int i, const TCITEM* item) {
  if (!item) return -1;
  int n = int(data.tabs.size());
  // An index outside the row of tabs appends, so the result may differ from the one asked for; the
  // real index is returned.
  if (i < 0 || i > n) i = n;
  data.tabs.insert(data.tabs.begin() + i, (item->mask & TCIF_TEXT) && item->pszText ? item->pszText : L"");
  data.itemData.insert(data.itemData.begin() + i, (item->mask & TCIF_PARAM) ? item->lParam : 0);
  // The first tab becomes selected by itself. Later, a tab inserted at or before the selected one
  // pushes it along: with tab 1 selected, inserting at 0 makes it 2.
  if (data.selected < 0)
    data.selected = 0;
  else if (data.selected >= i && n > 0)
    ++data.selected;
  return i;
}

// Only the fields named in the item's mask are written; the others keep their values.
LRESULT OnSetItem(TabData& data, int i, const TCITEM* item) {
  if (!item || !Has(data, i)) return FALSE;
  if ((item->mask & TCIF_TEXT) && item->pszText) data.tabs[size_t(i)] = item->pszText;
  if (item->mask & TCIF_PARAM) data.itemData[size_t(i)] = item->lParam;
  return TRUE;
}

LRESULT OnGetItem(const TabData& data, int i, TCITEM* item) {
  if (!item || !Has(data, i)) return FALSE;
  if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0)
    CopyTextOut(data.tabs[size_t(i)].substr(0, size_t(item->cchTextMax - 1)), item->pszText);
  if (item->mask & TCIF_PARAM) item->lParam = data.itemData[size_t(i)];
  return TRUE;
}

LRESULT OnDeleteItem(TabData& data, int i) {
  if (!Has(data, i)) return FALSE;
  data.tabs.erase(data.tabs.begin() + i);
  data.itemData.erase(data.itemData.begin() + i);
  if (data.selected == i)
    data.selected = data.tabs.empty() ? -1 : std::min(i, int(data.tabs.size()) - 1);
  else if (data.selected > i)
    --data.selected;
  return TRUE;
}

LRESULT OnDeleteAllItems(TabData& data) {
  data.tabs.clear();
  data.itemData.clear();
  data.selected = -1;
  return TRUE;
}

// Returns the previous selection, or -1 for an invalid index, which changes nothing. No
// notification is sent here, unlike a tap handled by ChangeTab.
LRESULT OnSetCurSel(TabData& data, int i) {
  int old = data.selected;
  if (!Has(data, i)) return -1;
  data.selected = i;
  return old;
}

}  // namespace

LRESULT TabProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(h);
  if (!w) return 0;
  LRESULT result;
  if (DrawnByFrontEnd(*w, message, result)) return result;
  auto* data = w->Data<TabData>();
  if (!data) return DefWindowProc(h, message, wParam, lParam);
  // Going through intptr_t keeps the sign, so an index of -1 arrives as -1 and fails the range
  // checks.
  int i = int(intptr_t(wParam));
  switch (message) {
    case TCM_GETITEMCOUNT:
      return LRESULT(data->tabs.size());
    case TCM_INSERTITEM:
      return OnInsertItem(*data, i, reinterpret_cast<const TCITEM*>(lParam));
    case TCM_SETITEM:
      return OnSetItem(*data, i, reinterpret_cast<const TCITEM*>(lParam));
    case TCM_GETITEM:
      return OnGetItem(*data, i, reinterpret_cast<TCITEM*>(lParam));
    case TCM_DELETEITEM:
      return OnDeleteItem(*data, i);
    case TCM_DELETEALLITEMS:
      return OnDeleteAllItems(*data);
    case TCM_GETCURSEL:
      return data->selected;
    case TCM_SETCURSEL:
      return OnSetCurSel(*data, i);
    case TCM_SETITEMSIZE:
    case TCM_SETPADDING:  // the front-end lays the tabs out
      return 0;
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace ui
