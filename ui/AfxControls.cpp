/*
 * Carries out the control calls that take more than a plain message: they fill an item or column
 * structure, size a text buffer, or turn a list index into a position. A structure's mask tells
 * the control which fields to read, so a field set without its mask bit has no effect. Nothing is
 * cached here; the control keeps the data.
 */
#include "ui/AfxControls.h"

#include <vector>

std::wstring CComboBox::GetLBText(int index) const {
  int length = GetLBTextLen(index);
  // A negative length is the control's error answer; it becomes an empty string.
  if (length < 0) return {};
  std::vector<wchar_t> buffer(size_t(length) + 1, L'\0');
  SendMessage(CB_GETLBTEXT, WPARAM(index), LPARAM(buffer.data()));
  return std::wstring(buffer.data());
}

void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

// The parent hands WM_DRAWITEM back to the header here, so a derived class only overrides
// DrawItem; TRUE marks the message as handled.
BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result) *result = TRUE;
    return TRUE;
  }
  return CWnd::OnChildNotify(message, wParam, lParam, result);
}

int CListCtrl::InsertColumn(int column, LPCWSTR heading, int format, int width, int subItem) {
  LVCOLUMN c;
  c.mask = LVCF_TEXT | LVCF_FMT;
  c.pszText = const_cast<LPWSTR>(heading ? heading : L"");
  c.fmt = format;
  // The default -1 leaves width or sub-item out of the mask, so the control applies its own
  // default.
  if (width >= 0) c.mask |= LVCF_WIDTH, c.cx = width;
  if (subItem >= 0) c.mask |= LVCF_SUBITEM, c.iSubItem = subItem;
  return ListView_InsertColumn(m_hWnd, column, &c);
}

int CListCtrl::InsertItem(int index, LPCWSTR text) {
  LVITEM item;
  item.mask = LVIF_TEXT;
  item.iItem = index;
  item.pszText = const_cast<LPWSTR>(text);
  return ListView_InsertItem(m_hWnd, &item);
}

int CListCtrl::InsertItem(int index, LPCWSTR text, int image) {
  LVITEM item;
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = index;
  item.pszText = const_cast<LPWSTR>(text);
  item.iImage = image;
  return ListView_InsertItem(m_hWnd, &item);
}

int CListCtrl::InsertItem(UINT mask, int index, LPCWSTR text, UINT state, UINT stateMask, int image,
                          LPARAM data) {
  LVITEM item;
  item.mask = mask;
  item.iItem = index;
  item.pszText = const_cast<LPWSTR>(text);
  item.state = state;
  item.stateMask = stateMask;
  item.iImage = image;
  item.lParam = data;
  return ListView_InsertItem(m_hWnd, &item);
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCWSTR text) {
  if (index < 0 || index >= GetItemCount()) return FALSE;
  ListView_SetItemText(m_hWnd, index, subItem, text);
  return TRUE;
}

std::wstring CListCtrl::GetItemText(int index, int subItem) const {
  std::vector<wchar_t> buffer(1024, L'\0');
  for (;;) {
    LVITEM item;
    item.iSubItem = subItem;
    item.pszText = buffer.data();
    item.cchTextMax = int(buffer.size());
    int n = int(SendMessage(LVM_GETITEMTEXT, WPARAM(index), LPARAM(&item)));
    // A count that fills the buffer may mean a cut text: 1023 characters in 1024 retry with 4096,
    // where 1023 < 4095 returns.
    if (n < int(buffer.size()) - 1) return std::wstring(buffer.data(), size_t(n));
    buffer.resize(buffer.size() * 4);  // the text may be longer than the buffer: try again
  }
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  LVITEM item;
  item.state = state;
  item.stateMask = mask;
  return BOOL(SendMessage(LVM_SETITEMSTATE, WPARAM(index), LPARAM(&item)));
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  int first = GetNextItem(-1, LVNI_SELECTED);
  // Positions are index + 1, so that item 0 is not taken for the null that ends the loop.
  return first < 0 ? nullptr : reinterpret_cast<POSITION>(uintptr_t(first) + 1);
}

// Looks up the next selected item before returning the current one. With items 0 and 3 selected,
// position 1 returns 0 and becomes 4, then returns 3 and becomes null. The position must not be
// null on entry.
int CListCtrl::GetNextSelectedItem(POSITION& position) const {
  int index = int(reinterpret_cast<uintptr_t>(position)) - 1;
  int next = GetNextItem(index, LVNI_SELECTED);
  position = next < 0 ? nullptr : reinterpret_cast<POSITION>(uintptr_t(next) + 1);
  return index;
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = index;
  item.lParam = LPARAM(data);
  return ListView_SetItem(m_hWnd, &item);
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = index;
  // Zero stands both for a failed read and for a stored 0.
  return ListView_GetItem(m_hWnd, &item) ? DWORD_PTR(item.lParam) : 0;
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  return static_cast<CHeaderCtrl*>(FromHandle(ListView_GetHeader(m_hWnd)));
}

int CTabCtrl::InsertItem(int index, LPCWSTR text) {
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPWSTR>(text);
  return TabCtrl_InsertItem(m_hWnd, index, &item);
}
