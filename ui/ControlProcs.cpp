// Window procedures of the built-in controls other than the list view: their state lives
// in the node's ControlData; user input arrives through InputEvents.cpp, which changes the
// same state and sends the same notifications.
#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "ui/CommCtrl.h"
#include "ui/ControlHelpers.h"
#include "ui/Window.h"

using ui::Tree;
using ui::Window;

namespace {

// Copies text with its terminator and returns the length without it, or CB_ERR for a null buffer.
// The buffer must hold text.size() + 1 characters, as no size is passed in: tab and header code
// cut the text to fit first, and for CB_GETLBTEXT the sender learns the length from
// CB_GETLBTEXTLEN.
int CopyOut(const std::wstring& text, LPWSTR buffer) {
  if (!buffer) return CB_ERR;
  std::wmemcpy(buffer, text.data(), text.size());
  buffer[text.size()] = 0;
  return int(text.size());
}

// Messages every built-in control answers the same way.
bool CommonMessage(Window& w, UINT message, WPARAM, LPARAM, LRESULT& result) {
  // result is written only when true is returned, so callers must not read it after false.
  switch (message) {
    case WM_PAINT:  // drawn by the front-end from the state
      w.paintPending = w.erasePending = false;
      result = 0;
      return true;
    case WM_ERASEBKGND:
      result = 1;
      return true;
    default:
      return false;
  }
}

// The handle is looked up anew for each message, and one that the tree does not know gets 0; the
// other procedures here start the same way.
LRESULT StaticProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(h);
  if (!w) return 0;
  LRESULT result;
  if (CommonMessage(*w, message, wParam, lParam, result)) return result;
  switch (message) {
    case STM_SETICON:
    case STM_SETIMAGE: {
      LONG_PTR old = w->userData;
      w->userData = message == STM_SETICON ? LONG_PTR(wParam) : lParam;  // a resource number
      return old;
    }
    case STM_GETICON:
      return w->userData;
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

LRESULT ButtonProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(h);
  if (!w) return 0;
  LRESULT result;
  if (CommonMessage(*w, message, wParam, lParam, result)) return result;
  auto* data = w->Data<ui::ButtonData>();
  switch (message) {
    case BM_GETCHECK:
      return data ? data->check : 0;
    case BM_SETCHECK:
      // Push buttons and group boxes come through here too and are left unchanged. Values other
      // than checked and indeterminate are stored as 0. Other radio buttons of the group are not
      // cleared and nothing is sent to the parent; that belongs to ClickButton.
      if (data && (w->kind == ui::WindowKind::CheckBox || w->kind == ui::WindowKind::RadioButton))
        data->check = int(wParam) == BST_CHECKED         ? BST_CHECKED
                      : int(wParam) == BST_INDETERMINATE ? BST_INDETERMINATE
                                                         : 0;
      return 0;
    case BM_CLICK:
      // Takes the path of a real press, so the parent gets BN_CLICKED. w is not used afterwards,
      // as the parent's handler may destroy the button.
      ui::ClickButton(*w);
      return 0;
    case BM_SETSTYLE:
      w->style = (w->style & ~BS_TYPEMASK) | (DWORD(wParam) & BS_TYPEMASK);
      return 0;
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

LRESULT EditProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(h);
  if (!w) return 0;
  LRESULT result;
  if (CommonMessage(*w, message, wParam, lParam, result)) return result;
  auto* data = w->Data<ui::EditData>();
  switch (message) {
    case WM_SETFOCUS:
      ui::NotifyCommand(*w, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      ui::NotifyCommand(*w, EN_KILLFOCUS);
      return 0;
    case EM_LIMITTEXT:
      if (data) data->limit = int(wParam);
      return 0;
    case EM_GETLIMITTEXT:
      // A limit of 0 means none was set and is reported as 30000.
      return data && data->limit ? data->limit : 30000;
    case EM_SETPASSWORDCHAR:
      if (data) data->passwordChar = wchar_t(wParam);
      if (wParam)
        w->style |= ES_PASSWORD;
      else
        w->style &= ~ES_PASSWORD;
      return 0;
    case EM_GETPASSWORDCHAR:
      return data ? data->passwordChar : 0;
    case EM_SETREADONLY:
      if (wParam)
        w->style |= ES_READONLY;
      else
        w->style &= ~ES_READONLY;
      return TRUE;
    case EM_SETSEL:
    case EM_GETSEL:
      return 0;
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::towlower(text[i]) != std::towlower(prefix[i])) return false;
  return true;
}

// Index of the first item after `after` (wrapping round) that matches.
int FindItem(const ui::ComboData& data, WPARAM after, const std::wstring& text, bool exact) {
  int n = int(data.items.size());
  int start = int(intptr_t(after));
  // WPARAM(-1) comes back as -1 after the cast; an index outside the list is treated the same, so
  // the search then starts with item 0.
  if (start < -1 || start >= n) start = -1;
  for (int k = 1; k <= n; ++k) {
    // With k running from 1 to n each item is tried once and the start item last: 4 items after
    // index 2 are tried as 3, 0, 1, 2. In an empty list the loop does not run, so there is no
    // division by 0 and CB_ERR is returned.
    int i = (start + k) % n;
    const std::wstring& item = data.items[size_t(i)];
    if (exact ? ui::CompareNoCase(item, text) == 0 : StartsWithNoCase(item, text)) return i;
  }
  return CB_ERR;
}

// Keeps the window text in step with the selection. An index out of range, such as -1, clears
// both. No CBN_SELCHANGE is sent, so a program that selects an item must itself update what
// depends on it.
void SelectComboItem(Window& w, ui::ComboData& data, int index) {
  data.selected = index >= 0 && index < int(data.items.size()) ? index : -1;
  if (data.selected >= 0)
    w.text = data.items[size_t(data.selected)];
  else
    w.text.clear();
}

LRESULT ComboProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(h);
  if (!w) return 0;
  LRESULT result;
  if (CommonMessage(*w, message, wParam, lParam, result)) return result;
  auto* data = w->Data<ui::ComboData>();
  if (!data) return DefWindowProc(h, message, wParam, lParam);
  // The low two bits hold the combo type. A CBS_DROPDOWNLIST has no edit field, so its text
  // follows the selected item.
  bool editable = (w->style & 0x3) != CBS_DROPDOWNLIST;
  auto text = [&] { return std::wstring(lParam ? reinterpret_cast<LPCWSTR>(lParam) : L""); };
  switch (message) {
    case WM_SETFOCUS:
      ui::NotifyCommand(*w, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      ui::NotifyCommand(*w, CBN_KILLFOCUS);
      return 0;
    case WM_SETTEXT:
      if (editable) return DefWindowProc(h, message, wParam, lParam);
      // Setting the text of a drop-down list selects the item equal to it, ignoring case; without
      // one the selection stays and CB_ERR is returned.
      if (int i = FindItem(*data, WPARAM(-1), text(), true); i >= 0) {
        SelectComboItem(*w, *data, i);
        return TRUE;
      }
      return CB_ERR;
    case CB_ADDSTRING: {
      std::wstring item = text();
      size_t at = data->items.size();
      // upper_bound needs the items to be in CompareNoCase order already, and puts a new item
      // after its equals: adding "Banana" to "apple", "pear" gives index 1.
      if (w->style & CBS_SORT)
        at = size_t(std::upper_bound(data->items.begin(), data->items.end(), item,
                                     [](const std::wstring& a, const std::wstring& b) {
                                       return ui::CompareNoCase(a, b) < 0;
                                     }) -
                    data->items.begin());
      data->items.insert(data->items.begin() + long(at), item);
      // itemData runs parallel to items, so whatever inserts or erases in one must do it at the
      // same index in the other.
      data->itemData.insert(data->itemData.begin() + long(at), 0);
      // The selected item moves up when something is inserted at or before it. The cast to int is
      // needed: compared with an unsigned at, the -1 of no selection would count as a huge value
      // and be raised to 0.
      if (data->selected >= int(at)) ++data->selected;
      return LRESULT(at);
    }
    case CB_INSERTSTRING: {
      int at = int(intptr_t(wParam));
      if (at < 0 || at > int(data->items.size())) at = int(data->items.size());
      data->items.insert(data->items.begin() + at, text());
      data->itemData.insert(data->itemData.begin() + at, 0);
      if (data->selected >= at) ++data->selected;
      return at;
    }
    case CB_DELETESTRING: {
      int i = int(intptr_t(wParam));
      if (i < 0 || i >= int(data->items.size())) return CB_ERR;
      data->items.erase(data->items.begin() + i);
      data->itemData.erase(data->itemData.begin() + i);
      // Deleting the selected item leaves nothing selected; an edit field keeps its text, while a
      // drop-down list loses it. A selection further down drops by one: with 3 selected, deleting
      // 1 gives 2.
      if (data->selected == i) {
        data->selected = -1;
        if (!editable) w->text.clear();
      } else if (data->selected > i) {
        --data->selected;
      }
      return LRESULT(data->items.size());
    }
    case CB_RESETCONTENT:
      data->items.clear();
      data->itemData.clear();
      data->selected = -1;
      w->text.clear();
      return 0;
    case CB_GETCOUNT:
      return LRESULT(data->items.size());
    case CB_GETCURSEL:
      return data->selected;
    case CB_SETCURSEL: {
      int i = int(intptr_t(wParam));
      SelectComboItem(*w, *data, i);
      // An index of -1 is the way to clear the selection; it also returns CB_ERR, so that result
      // is no failure there.
      return i >= 0 && i < int(data->items.size()) ? i : CB_ERR;
    }
    case CB_GETLBTEXT: {
      int i = int(intptr_t(wParam));
      if (i < 0 || i >= int(data->items.size())) return CB_ERR;
      return CopyOut(data->items[size_t(i)], reinterpret_cast<LPWSTR>(lParam));
    }
    case CB_GETLBTEXTLEN: {
      int i = int(intptr_t(wParam));
      if (i < 0 || i >= int(data->items.size())) return CB_ERR;
      return LRESULT(data->items[size_t(i)].size());
    }
    case CB_FINDSTRING:
      return FindItem(*data, wParam, text(), false);
    case CB_FINDSTRINGEXACT:
      return FindItem(*data, wParam, text(), true);
    case CB_SELECTSTRING: {
      int i = FindItem(*data, wParam, text(), false);
      if (i >= 0) SelectComboItem(*w, *data, i);
      return i;
    }
    case CB_GETITEMDATA: {
      int i = int(intptr_t(wParam));
      return i >= 0 && i < int(data->items.size()) ? data->itemData[size_t(i)] : CB_ERR;
    }
    case CB_SETITEMDATA: {
      int i = int(intptr_t(wParam));
      if (i < 0 || i >= int(data->items.size())) return CB_ERR;
      data->itemData[size_t(i)] = lParam;
      return 0;
    }
    case CB_LIMITTEXT:
      data->limit = int(wParam);
      return TRUE;
    case CB_SHOWDROPDOWN:
      data->dropped = wParam != 0;
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return data->dropped;
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

LRESULT TabProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(h);
  if (!w) return 0;
  LRESULT result;
  if (CommonMessage(*w, message, wParam, lParam, result)) return result;
  auto* data = w->Data<ui::TabData>();
  if (!data) return DefWindowProc(h, message, wParam, lParam);
  int n = int(data->tabs.size());
  int i = int(intptr_t(wParam));
  switch (message) {
    case TCM_GETITEMCOUNT:
      return n;
    case TCM_INSERTITEM: {
      auto* item = reinterpret_cast<const TCITEM*>(lParam);
      if (!item) return -1;
      if (i < 0 || i > n) i = n;
      data->tabs.insert(data->tabs.begin() + i,
                        (item->mask & TCIF_TEXT) && item->pszText ? item->pszText : L"");
      data->itemData.insert(data->itemData.begin() + i, (item->mask & TCIF_PARAM) ? item->lParam : 0);
      // The first tab becomes selected by itself. Later the index is adjusted so that the same tab
      // stays selected: with 1 selected, inserting at 0 gives 2, inserting at 2 changes nothing.
      if (data->selected < 0)
        data->selected = 0;
      else if (data->selected >= i && n > 0)
        ++data->selected;
      return i;
    }
    case TCM_SETITEM:
    case TCM_GETITEM: {
      auto* item = reinterpret_cast<TCITEM*>(lParam);
      if (!item || i < 0 || i >= n) return FALSE;
      if (message == TCM_SETITEM) {
        if ((item->mask & TCIF_TEXT) && item->pszText) data->tabs[size_t(i)] = item->pszText;
        if (item->mask & TCIF_PARAM) data->itemData[size_t(i)] = item->lParam;
      } else {
        if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
          // One place is left for the terminator that CopyOut adds: a cchTextMax of 8 yields at
          // most 7 characters.
          std::wstring t = data->tabs[size_t(i)].substr(0, size_t(item->cchTextMax - 1));
          CopyOut(t, item->pszText);
        }
        if (item->mask & TCIF_PARAM) item->lParam = data->itemData[size_t(i)];
      }
      return TRUE;
    }
    case TCM_DELETEITEM:
      if (i < 0 || i >= n) return FALSE;
      data->tabs.erase(data->tabs.begin() + i);
      data->itemData.erase(data->itemData.begin() + i);
      // The tab that slides into the freed place is selected, or the last one left: of 3 tabs,
      // deleting a selected 2 gives 1, a selected 0 stays 0, and deleting the only tab gives -1.
      if (data->selected == i)
        data->selected = data->tabs.empty() ? -1 : std::min(i, int(data->tabs.size()) - 1);
      else if (data->selected > i)
        --data->selected;
      return TRUE;
    case TCM_DELETEALLITEMS:
      data->tabs.clear();
      data->itemData.clear();
      data->selected = -1;
      return TRUE;
    case TCM_GETCURSEL:
      return data->selected;
    case TCM_SETCURSEL: {
      int old = data->selected;
      if (i < 0 || i >= n) return -1;
      data->selected = i;
      return old;
    }
    case TCM_SETITEMSIZE:
    case TCM_SETPADDING:
      return 0;
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

LRESULT SliderProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(h);
  if (!w) return 0;
  LRESULT result;
  if (CommonMessage(*w, message, wParam, lParam, result)) return result;
  auto* data = w->Data<ui::SliderData>();
  if (!data) return DefWindowProc(h, message, wParam, lParam);
  auto clamp = [&] {
    // std::clamp requires an upper bound not below the lower one, and the two ends can be set one
    // at a time; max(min, max) covers that. With min 10 and max still 5, position becomes 10.
    data->position = std::clamp(data->position, data->min, std::max(data->min, data->max));
  };
  switch (message) {
    case TBM_GETPOS:
      return data->position;
    case TBM_GETRANGEMIN:
      return data->min;
    case TBM_GETRANGEMAX:
      return data->max;
    case TBM_SETPOS:
      // Send the range before the position: in a range of 0 to 100, 150 is stored as 100, and
      // raising the maximum to 200 later does not bring it back.
      data->position = int(lParam);
      clamp();
      return 0;
    case TBM_SETRANGE:
      // Minimum in the low word, maximum in the high one. The cast through int16_t restores the
      // sign, so 0xFFF6 is read as -10.
      data->min = int16_t(LOWORD(uintptr_t(lParam)));
      data->max = int16_t(HIWORD(uintptr_t(lParam)));
      clamp();
      return 0;
    case TBM_SETRANGEMIN:
      data->min = int(lParam);
      clamp();
      return 0;
    case TBM_SETRANGEMAX:
      data->max = int(lParam);
      clamp();
      return 0;
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

LRESULT UpDownProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(h);
  if (!w) return 0;
  LRESULT result;
  if (CommonMessage(*w, message, wParam, lParam, result)) return result;
  auto* data = w->Data<ui::UpDownData>();
  if (!data) return DefWindowProc(h, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      // The buddy is the sibling just before this control in the parent's child list, so an edit
      // field meant as buddy has to stand directly before the up-down. A first child has no such
      // sibling, and std::prev must not be applied to begin().
      if ((w->style & UDS_AUTOBUDDY) && w->parent) {
        auto& siblings = w->parent->children;
        auto it = std::find(siblings.begin(), siblings.end(), w);
        if (it != siblings.begin() && it != siblings.end()) data->buddy = (*std::prev(it))->Handle();
      }
      return 0;
    case UDM_SETRANGE:
      // The order is the reverse of TBM_SETRANGE: maximum low, minimum high. A range of 1 to 10 is
      // MAKELPARAM(10, 1).
      data->max = int16_t(LOWORD(uintptr_t(lParam)));
      data->min = int16_t(HIWORD(uintptr_t(lParam)));
      return 0;
    case UDM_GETRANGE:
      // Each end is cut to 16 bits: a maximum of 70000 is reported as 4464. UDM_GETRANGE32 gives
      // full values.
      return MAKELPARAM(WORD(data->max), WORD(data->min));
    case UDM_SETRANGE32:
      data->min = int(intptr_t(wParam));
      data->max = int(lParam);
      return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = data->min;
      if (lParam) *reinterpret_cast<int*>(lParam) = data->max;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      // Read the old position first, because it may come from the buddy's text, which setting the
      // position can change.
      int old = ui::UpDownPosition(*w, nullptr);
      ui::SetUpDownPosition(*w,
                            message == UDM_SETPOS ? int(int16_t(LOWORD(uintptr_t(lParam)))) : int(lParam));
      return old;
    }
    case UDM_GETPOS: {
      bool error = false;
      int pos = ui::UpDownPosition(*w, &error);
      // The high word is the error flag, so read the position with LOWORD and as a signed 16-bit
      // number; larger positions need UDM_GETPOS32.
      return MAKELPARAM(WORD(pos), WORD(error ? 1 : 0));
    }
    case UDM_GETPOS32: {
      bool error = false;
      int pos = ui::UpDownPosition(*w, &error);
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = error ? TRUE : FALSE;
      return pos;
    }
    case UDM_SETBUDDY: {
      HWND old = data->buddy;
      data->buddy = reinterpret_cast<HWND>(wParam);
      return LRESULT(old);
    }
    case UDM_GETBUDDY:
      return LRESULT(data->buddy);
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

LRESULT HeaderProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(h);
  if (!w) return 0;
  auto* data = w->Data<ui::HeaderData>();
  if (!data) return DefWindowProc(h, message, wParam, lParam);
  int n = int(data->items.size());
  int i = int(intptr_t(wParam));
  switch (message) {
    case WM_PAINT:
      // CommonMessage is not used in this procedure, because a header may have owner-drawn items,
      // which need a real paint.
      ui::PaintHeader(*w);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case HDM_GETITEMCOUNT:
      return n;
    case HDM_INSERTITEM: {
      auto* item = reinterpret_cast<const HDITEM*>(lParam);
      if (!item) return -1;
      if (i < 0 || i > n) i = n;
      ui::HeaderItem entry;
      ui::ApplyHeaderItem(entry, *item);
      data->items.insert(data->items.begin() + i, entry);
      InvalidateRect(h, nullptr, TRUE);
      return i;
    }
    case HDM_DELETEITEM:
      if (i < 0 || i >= n) return FALSE;
      data->items.erase(data->items.begin() + i);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case HDM_GETITEM: {
      auto* item = reinterpret_cast<HDITEM*>(lParam);
      if (!item || i < 0 || i >= n) return FALSE;
      const ui::HeaderItem& entry = data->items[size_t(i)];
      if (item->mask & HDI_WIDTH) item->cxy = entry.width;
      if (item->mask & HDI_FORMAT) item->fmt = entry.format;
      if (item->mask & HDI_LPARAM) item->lParam = entry.data;
      if ((item->mask & HDI_TEXT) && item->pszText && item->cchTextMax > 0)
        CopyOut(entry.text.substr(0, size_t(item->cchTextMax - 1)), item->pszText);
      return TRUE;
    }
    case HDM_SETITEM: {
      auto* item = reinterpret_cast<const HDITEM*>(lParam);
      if (!item || i < 0 || i >= n) return FALSE;
      ui::ApplyHeaderItem(data->items[size_t(i)], *item);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case HDM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r || i < 0 || i >= n) return FALSE;
      int left = 0;
      // The left edge is not stored but summed from the widths before the item. Widths of 50, 80
      // and 60 put item 2 at 130 to 190.
      for (int k = 0; k < i; ++k) left += data->items[size_t(k)].width;
      *r = RECT{left, 0, left + data->items[size_t(i)].width, w->rect.Height()};
      return TRUE;
    }
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace

// A fixed palette, so colours do not depend on the user's settings. An index that is not listed
// gives black, through default.
COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW:
    case COLOR_BTNHIGHLIGHT:
    case COLOR_HIGHLIGHTTEXT:
      return RGB(255, 255, 255);
    case COLOR_HIGHLIGHT:
      return RGB(0, 0, 128);
    case COLOR_BTNFACE:
    case COLOR_3DLIGHT:
      return RGB(192, 192, 192);
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT:
      return RGB(128, 128, 128);
    case COLOR_3DDKSHADOW:
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    default:
      return RGB(0, 0, 0);
  }
}

namespace ui {

LRESULT ListViewProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);

// The four button kinds share ButtonProc, which goes by w->kind where they differ. nullptr means
// the kind has no built-in procedure, and callers have to test for it.
WNDPROC BuiltInProcedure(WindowKind kind) {
  switch (kind) {
    case WindowKind::Static:
      return StaticProc;
    case WindowKind::Button:
    case WindowKind::CheckBox:
    case WindowKind::RadioButton:
    case WindowKind::GroupBox:
      return ButtonProc;
    case WindowKind::Edit:
      return EditProc;
    case WindowKind::ComboBox:
      return ComboProc;
    case WindowKind::ListView:
      return ListViewProc;
    case WindowKind::Header:
      return HeaderProc;
    case WindowKind::Tab:
      return TabProc;
    case WindowKind::Slider:
      return SliderProc;
    case WindowKind::UpDown:
      return UpDownProc;
    default:
      return nullptr;
  }
}

}  // namespace ui
