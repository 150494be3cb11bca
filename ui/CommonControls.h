#pragma once
// The function forms of the common controls' messages (ListView_InsertItem,
// TabCtrl_SetCurSel, ...) that dialog procedures call. As in Win32 they are thin
// wrappers that send the message (win32/CommCtrl.h) to the window tree.
#include "ui/WinApi.h"
#include "win32/CommCtrl.h"

// List view.
inline int ListView_InsertColumn(HWND h, int i, const LVCOLUMN* c) {
  return int(SendMessage(h, LVM_INSERTCOLUMN, WPARAM(i), LPARAM(c)));
}
inline BOOL ListView_DeleteColumn(HWND h, int i) {
  return BOOL(SendMessage(h, LVM_DELETECOLUMN, WPARAM(i), 0));
}
inline BOOL ListView_GetColumn(HWND h, int i, LVCOLUMN* c) {
  return BOOL(SendMessage(h, LVM_GETCOLUMN, WPARAM(i), LPARAM(c)));
}
inline BOOL ListView_SetColumn(HWND h, int i, const LVCOLUMN* c) {
  return BOOL(SendMessage(h, LVM_SETCOLUMN, WPARAM(i), LPARAM(c)));
}
inline int ListView_GetColumnWidth(HWND h, int i) {
  return int(SendMessage(h, LVM_GETCOLUMNWIDTH, WPARAM(i), 0));
}
inline BOOL ListView_SetColumnWidth(HWND h, int i, int cx) {
  return BOOL(SendMessage(h, LVM_SETCOLUMNWIDTH, WPARAM(i), LPARAM(cx)));
}
inline int ListView_InsertItem(HWND h, const LVITEM* item) {
  return int(SendMessage(h, LVM_INSERTITEM, 0, LPARAM(item)));
}
inline BOOL ListView_SetItem(HWND h, const LVITEM* item) {
  return BOOL(SendMessage(h, LVM_SETITEM, 0, LPARAM(item)));
}
inline BOOL ListView_GetItem(HWND h, LVITEM* item) {
  return BOOL(SendMessage(h, LVM_GETITEM, 0, LPARAM(item)));
}
inline void ListView_SetItemText(HWND h, int i, int sub, LPCWSTR text) {
  LVITEM item;
  item.iSubItem = sub;
  item.pszText = const_cast<LPWSTR>(text);
  SendMessage(h, LVM_SETITEMTEXT, WPARAM(i), LPARAM(&item));
}
inline void ListView_GetItemText(HWND h, int i, int sub, LPWSTR text, int max) {
  LVITEM item;
  item.iSubItem = sub;
  item.pszText = text;
  item.cchTextMax = max;
  SendMessage(h, LVM_GETITEMTEXT, WPARAM(i), LPARAM(&item));
}
inline BOOL ListView_DeleteItem(HWND h, int i) { return BOOL(SendMessage(h, LVM_DELETEITEM, WPARAM(i), 0)); }
inline BOOL ListView_DeleteAllItems(HWND h) { return BOOL(SendMessage(h, LVM_DELETEALLITEMS, 0, 0)); }
inline int ListView_GetItemCount(HWND h) { return int(SendMessage(h, LVM_GETITEMCOUNT, 0, 0)); }
inline void ListView_SetItemCount(HWND h, int n) { SendMessage(h, LVM_SETITEMCOUNT, WPARAM(n), 0); }
inline void ListView_SetItemState(HWND h, int i, UINT state, UINT mask) {
  LVITEM item;
  item.state = state;
  item.stateMask = mask;
  SendMessage(h, LVM_SETITEMSTATE, WPARAM(i), LPARAM(&item));
}
inline UINT ListView_GetItemState(HWND h, int i, UINT mask) {
  return UINT(SendMessage(h, LVM_GETITEMSTATE, WPARAM(i), LPARAM(mask)));
}
inline int ListView_GetNextItem(HWND h, int start, UINT flags) {
  return int(SendMessage(h, LVM_GETNEXTITEM, WPARAM(start), LPARAM(flags)));
}
inline UINT ListView_GetSelectedCount(HWND h) { return UINT(SendMessage(h, LVM_GETSELECTEDCOUNT, 0, 0)); }
inline int ListView_GetSelectionMark(HWND h) { return int(SendMessage(h, LVM_GETSELECTIONMARK, 0, 0)); }
inline int ListView_SetSelectionMark(HWND h, int i) {
  return int(SendMessage(h, LVM_SETSELECTIONMARK, 0, LPARAM(i)));
}
inline BOOL ListView_EnsureVisible(HWND h, int i, BOOL partialOk) {
  return BOOL(SendMessage(h, LVM_ENSUREVISIBLE, WPARAM(i), LPARAM(partialOk)));
}
inline BOOL ListView_RedrawItems(HWND h, int first, int last) {
  return BOOL(SendMessage(h, LVM_REDRAWITEMS, WPARAM(first), LPARAM(last)));
}
inline int ListView_GetTopIndex(HWND h) { return int(SendMessage(h, LVM_GETTOPINDEX, 0, 0)); }
inline int ListView_GetCountPerPage(HWND h) { return int(SendMessage(h, LVM_GETCOUNTPERPAGE, 0, 0)); }
inline DWORD ListView_SetExtendedListViewStyle(HWND h, DWORD style) {
  return DWORD(SendMessage(h, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(style)));
}
inline DWORD ListView_SetExtendedListViewStyleEx(HWND h, DWORD mask, DWORD style) {
  return DWORD(SendMessage(h, LVM_SETEXTENDEDLISTVIEWSTYLE, WPARAM(mask), LPARAM(style)));
}
inline DWORD ListView_GetExtendedListViewStyle(HWND h) {
  return DWORD(SendMessage(h, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}
inline HWND ListView_GetHeader(HWND h) { return HWND(SendMessage(h, LVM_GETHEADER, 0, 0)); }
// Sorts rows with compare(item data 1, item data 2, sortData).
inline BOOL ListView_SortItems(HWND h, PFNLVCOMPARE compare, LPARAM sortData) {
  return BOOL(SendMessage(h, LVM_SORTITEMS, WPARAM(sortData), LPARAM(compare)));
}
// Sorts rows with compare(row index 1, row index 2, sortData).
inline BOOL ListView_SortItemsEx(HWND h, PFNLVCOMPARE compare, LPARAM sortData) {
  return BOOL(SendMessage(h, LVM_SORTITEMSEX, WPARAM(sortData), LPARAM(compare)));
}

inline HIMAGELIST ListView_SetImageList(HWND h, HIMAGELIST list, int which) {
  return HIMAGELIST(SendMessage(h, LVM_SETIMAGELIST, WPARAM(which), LPARAM(list)));
}
inline HIMAGELIST ListView_GetImageList(HWND h, int which) {
  return HIMAGELIST(SendMessage(h, LVM_GETIMAGELIST, WPARAM(which), 0));
}

// Header.
inline int Header_GetItemCount(HWND h) { return int(SendMessage(h, HDM_GETITEMCOUNT, 0, 0)); }
inline int Header_InsertItem(HWND h, int i, const HDITEM* item) {
  return int(SendMessage(h, HDM_INSERTITEM, WPARAM(i), LPARAM(item)));
}
inline BOOL Header_DeleteItem(HWND h, int i) { return BOOL(SendMessage(h, HDM_DELETEITEM, WPARAM(i), 0)); }
inline BOOL Header_GetItem(HWND h, int i, HDITEM* item) {
  return BOOL(SendMessage(h, HDM_GETITEM, WPARAM(i), LPARAM(item)));
}
inline BOOL Header_SetItem(HWND h, int i, const HDITEM* item) {
  return BOOL(SendMessage(h, HDM_SETITEM, WPARAM(i), LPARAM(item)));
}
inline BOOL Header_GetItemRect(HWND h, int i, RECT* r) {
  return BOOL(SendMessage(h, HDM_GETITEMRECT, WPARAM(i), LPARAM(r)));
}

// Tab control.
inline int TabCtrl_GetItemCount(HWND h) { return int(SendMessage(h, TCM_GETITEMCOUNT, 0, 0)); }
inline int TabCtrl_InsertItem(HWND h, int i, const TCITEM* item) {
  return int(SendMessage(h, TCM_INSERTITEM, WPARAM(i), LPARAM(item)));
}
inline BOOL TabCtrl_SetItem(HWND h, int i, const TCITEM* item) {
  return BOOL(SendMessage(h, TCM_SETITEM, WPARAM(i), LPARAM(item)));
}
inline BOOL TabCtrl_GetItem(HWND h, int i, TCITEM* item) {
  return BOOL(SendMessage(h, TCM_GETITEM, WPARAM(i), LPARAM(item)));
}
inline BOOL TabCtrl_DeleteItem(HWND h, int i) { return BOOL(SendMessage(h, TCM_DELETEITEM, WPARAM(i), 0)); }
inline BOOL TabCtrl_DeleteAllItems(HWND h) { return BOOL(SendMessage(h, TCM_DELETEALLITEMS, 0, 0)); }
inline int TabCtrl_GetCurSel(HWND h) { return int(SendMessage(h, TCM_GETCURSEL, 0, 0)); }
inline int TabCtrl_SetCurSel(HWND h, int i) { return int(SendMessage(h, TCM_SETCURSEL, WPARAM(i), 0)); }
inline DWORD TabCtrl_SetItemSize(HWND h, int cx, int cy) {
  return DWORD(SendMessage(h, TCM_SETITEMSIZE, 0, MAKELPARAM(WORD(cx), WORD(cy))));
}
inline void TabCtrl_SetPadding(HWND h, int cx, int cy) {
  SendMessage(h, TCM_SETPADDING, 0, MAKELPARAM(WORD(cx), WORD(cy)));
}
