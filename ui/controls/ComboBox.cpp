// The combo box: a list of items with item data and one selected item. A drop-down list
// shows the selected item as its text; an editable one keeps the text the user typed.
//
// Not implemented: CB_GETEDITSEL and CB_SETEDITSEL, CB_SETITEMHEIGHT, CB_SETDROPPEDWIDTH,
// CB_DIR; owner-drawn items (CBS_OWNERDRAWFIXED, CBS_OWNERDRAWVARIABLE); a simple combo box's
// always-open list (CBS_SIMPLE shows as an editable drop-down); CBN_DBLCLK, CBN_EDITUPDATE,
// CBN_SELENDOK and CBN_SELENDCANCEL; the arrow keys stepping through the items.
#include <algorithm>
#include <cwctype>

#include "ui/CommonControls.h"
#include "ui/ControlHelpers.h"
#include "ui/controls/ControlProcedures.h"

namespace ui {
namespace {

// Built afresh by ComboBoxProc for each message. It holds references into the window, so it must
// not be kept after the message is handled.
struct Combo {
  Window& window;
  ComboData& data;
  bool editable;
  // False for -1, so "no selection" and CB_ERR can be passed in without a separate test.
  bool Has(int index) const { return index >= 0 && index < int(data.items.size()); }
};

// An empty prefix matches every text.
bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::towlower(text[i]) != std::towlower(prefix[i])) return false;
  return true;
}

// Index of the first item after `after` (wrapping round) that matches.
int FindItem(const ComboData& data, WPARAM after, const std::wstring& text, bool exact) {
  int n = int(data.items.size());
  int start = int(intptr_t(after));
  // A start outside the list, such as -1, means searching from the first item.
  if (start < -1 || start >= n) start = -1;
  // The start item itself comes last: with four items and start 2 the order is 3, 0, 1, 2. With no
  // items the loop never runs, so the remainder by n is never taken with n = 0.
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    const std::wstring& item = data.items[size_t(i)];
    if (exact ? CompareNoCase(item, text) == 0 : StartsWithNoCase(item, text)) return i;
  }
  return CB_ERR;
}

// Keeps the window text in step with the selection. An index outside the list clears both, and the
// parent is not notified.
void Select(Combo& c, int index) {
  c.data.selected = c.Has(index) ? index : -1;
  if (c.data.selected >= 0)
    c.window.text = c.data.items[size_t(c.data.selected)];
  else
    c.window.text.clear();
}

LRESULT OnFocusChange(Combo& c, WORD code) {
  NotifyCommand(c.window, code);
  return 0;
}

// A drop-down list takes a new text only as the item it names.
LRESULT OnSetText(Combo& c, const std::wstring& text) {
  // The whole text must match an item, ignoring case. Otherwise the selection and the shown text
  // stay as they were.
  if (int i = FindItem(c.data, WPARAM(-1), text, true); i >= 0) {
    Select(c, i);
    return TRUE;
  }
  return CB_ERR;
}

// items and itemData run in parallel, so each insertion or removal must touch both at the same
// index. The caller ensures that at is no greater than the item count.
LRESULT InsertAt(Combo& c, size_t at, const std::wstring& item) {
  c.data.items.insert(c.data.items.begin() + long(at), item);
  c.data.itemData.insert(c.data.itemData.begin() + long(at), 0);
  // Keeps the same item selected: with item 2 selected, inserting at 1 moves the selection to 3,
  // while inserting at 3 leaves it. A selection of -1 is never moved.
  if (c.data.selected >= int(at)) ++c.data.selected;
  return LRESULT(at);
}

LRESULT OnAddString(Combo& c, const std::wstring& item) {
  size_t at = c.data.items.size();
  // The binary search relies on the items already being in CompareNoCase order. An equal string
  // goes after those present: adding "b" to "a", "B", "c" gives index 2.
  if (c.window.style & CBS_SORT)
    at = size_t(std::upper_bound(
                    c.data.items.begin(), c.data.items.end(), item,
                    [](const std::wstring& a, const std::wstring& b) { return CompareNoCase(a, b) < 0; }) -
                c.data.items.begin());
  return InsertAt(c, at, item);
}

LRESULT OnInsertString(Combo& c, int at, const std::wstring& item) {
  // Any position outside the list, -1 included, appends. CBS_SORT is not consulted here, so the
  // caller's position stands.
  if (at < 0 || at > int(c.data.items.size())) at = int(c.data.items.size());
  return InsertAt(c, size_t(at), item);
}

LRESULT OnDeleteString(Combo& c, int i) {
  if (!c.Has(i)) return CB_ERR;
  c.data.items.erase(c.data.items.begin() + i);
  c.data.itemData.erase(c.data.itemData.begin() + i);
  if (c.data.selected == i) {
    c.data.selected = -1;
    // An editable combo box keeps its text when the selected item goes, since that text belongs to
    // the user; a drop-down list has nothing left to show.
    if (!c.editable) c.window.text.clear();
  } else if (c.data.selected > i) {
    // The items after the removed one move down by one: deleting item 1 while 3 is selected leaves
    // 2 selected.
    --c.data.selected;
  }
  return LRESULT(c.data.items.size());
}

LRESULT OnResetContent(Combo& c) {
  c.data.items.clear();
  c.data.itemData.clear();
  c.data.selected = -1;
  c.window.text.clear();
  return 0;
}

LRESULT OnSetCurSel(Combo& c, int i) {
  Select(c, i);
  // Passing -1 clears the selection and still returns CB_ERR, so that result alone does not mean
  // nothing happened.
  return c.Has(i) ? i : CB_ERR;
}

LRESULT OnGetText(Combo& c, int i, LPWSTR buffer) {
  return c.Has(i) ? CopyTextOut(c.data.items[size_t(i)], buffer) : CB_ERR;
}

// The length leaves out the terminator, so a buffer for CB_GETLBTEXT needs one character more.
LRESULT OnGetTextLength(Combo& c, int i) {
  return c.Has(i) ? LRESULT(c.data.items[size_t(i)].size()) : CB_ERR;
}

LRESULT OnSelectString(Combo& c, WPARAM after, const std::wstring& text) {
  // Matches by prefix, unlike setting the text of a drop-down list. Without a match the selection
  // stays and CB_ERR is returned.
  int i = FindItem(c.data, after, text, false);
  if (i >= 0) Select(c, i);
  return i;
}

// A stored value of -1 looks the same as CB_ERR to the caller.
LRESULT OnGetItemData(Combo& c, int i) { return c.Has(i) ? c.data.itemData[size_t(i)] : CB_ERR; }

LRESULT OnSetItemData(Combo& c, int i, LPARAM value) {
  if (!c.Has(i)) return CB_ERR;
  c.data.itemData[size_t(i)] = value;
  return 0;
}

LRESULT OnLimitText(Combo& c, int limit) {
  c.data.limit = limit;
  return TRUE;
}

LRESULT OnShowDropDown(Combo& c, bool dropped) {
  c.data.dropped = dropped;
  return TRUE;
}

}  // namespace

LRESULT ComboBoxProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(h);
  if (!w) return 0;
  LRESULT result;
  if (DrawnByFrontEnd(*w, message, result)) return result;
  auto* data = w->Data<ComboData>();
  if (!data) return DefWindowProc(h, message, wParam, lParam);
  // The low two bits hold the combo box type as a number, so they are compared whole; every type
  // other than CBS_DROPDOWNLIST counts as editable.
  Combo c{*w, *data, (w->style & 0x3) != CBS_DROPDOWNLIST};
  // Called only in the cases where lParam is a string pointer; for CB_SETITEMDATA it is a plain
  // value and must not be read as text. Null gives an empty string.
  auto text = [lParam] { return std::wstring(lParam ? reinterpret_cast<LPCWSTR>(lParam) : L""); };
  int index = int(intptr_t(wParam));
  switch (message) {
    case WM_SETFOCUS:
      return OnFocusChange(c, CBN_SETFOCUS);
    case WM_KILLFOCUS:
      return OnFocusChange(c, CBN_KILLFOCUS);
    case WM_SETTEXT:
      return c.editable ? DefWindowProc(h, message, wParam, lParam) : OnSetText(c, text());
    case CB_ADDSTRING:
      return OnAddString(c, text());
    case CB_INSERTSTRING:
      return OnInsertString(c, index, text());
    case CB_DELETESTRING:
      return OnDeleteString(c, index);
    case CB_RESETCONTENT:
      return OnResetContent(c);
    case CB_GETCOUNT:
      return LRESULT(data->items.size());
    case CB_GETCURSEL:
      return data->selected;
    case CB_SETCURSEL:
      return OnSetCurSel(c, index);
    case CB_GETLBTEXT:
      return OnGetText(c, index, reinterpret_cast<LPWSTR>(lParam));
    case CB_GETLBTEXTLEN:
      return OnGetTextLength(c, index);
    case CB_FINDSTRING:
      // Takes wParam unconverted, because FindItem does its own conversion and range check.
      return FindItem(*data, wParam, text(), false);
    case CB_FINDSTRINGEXACT:
      return FindItem(*data, wParam, text(), true);
    case CB_SELECTSTRING:
      return OnSelectString(c, wParam, text());
    case CB_GETITEMDATA:
      return OnGetItemData(c, index);
    case CB_SETITEMDATA:
      return OnSetItemData(c, index, lParam);
    case CB_LIMITTEXT:
      return OnLimitText(c, int(wParam));
    case CB_SHOWDROPDOWN:
      return OnShowDropDown(c, wParam != 0);
    case CB_GETDROPPEDSTATE:
      return data->dropped;
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace ui
