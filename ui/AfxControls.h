/*
 * Gives the built-in controls typed methods in place of raw messages. The classes add no data of
 * their own: the inline methods pack their arguments into a message or a common-controls macro for
 * m_hWnd and cast the answer back, so the window must exist before they are of use. Each Create
 * fixes the window class and leaves the rest to CWnd::Create. Results are passed on unchecked, so
 * a caller sees the control's own error values, such as -1 for a bad index.
 */
#pragma once
// MFC-style wrappers of the built-in controls: each call sends the control's message.
#include <string>

#include "ui/CWnd.h"
#include "ui/CommonControls.h"

class CStatic : public CWnd {
 public:
  // Unlike the other Create methods here, this one has a default id, so labels that are never
  // looked up can leave it out.
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF) {
    return CWnd::Create(WC_STATIC, text, style, rect, parent, id);
  }
  // An icon or bitmap static shows a resource by number.
  int SetIcon(int resourceId) { return int(SendMessage(STM_SETICON, WPARAM(resourceId), 0)); }
  // The number travels in lParam here, but in wParam for SetIcon. The 0 in wParam is the image
  // type, IMAGE_BITMAP.
  int SetBitmap(int resourceId) { return int(SendMessage(STM_SETIMAGE, 0, LPARAM(resourceId))); }
};

class CButton : public CWnd {
 public:
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_BUTTON, text, style, rect, parent, id);
  }
  // A state and not a BOOL: 0 is unchecked, 1 checked and 2 the indeterminate state of a
  // three-state box. Compare with the state wanted instead of testing for non-zero.
  int GetCheck() const { return int(SendMessage(BM_GETCHECK)); }
  void SetCheck(int check) { SendMessage(BM_SETCHECK, WPARAM(check)); }
  void SetButtonStyle(UINT style) { SendMessage(BM_SETSTYLE, WPARAM(style)); }
};

class CEdit : public CWnd {
 public:
  // Takes no text, so the field starts empty and any initial text has to be set afterwards.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_EDIT, L"", style, rect, parent, id);
  }
  // Zero doesn't forbid typing but asks for the control's largest limit. The limit holds for what
  // the user types, not for text set by the program.
  void LimitText(int limit = 0) { SendMessage(EM_LIMITTEXT, WPARAM(limit)); }
  void SetLimitText(UINT limit) { SendMessage(EM_SETLIMITTEXT, WPARAM(limit)); }
  UINT GetLimitText() const { return UINT(SendMessage(EM_GETLIMITTEXT)); }
  // A zero character turns the masking off and shows the text again.
  void SetPasswordChar(wchar_t c) { SendMessage(EM_SETPASSWORDCHAR, WPARAM(c)); }
  BOOL SetReadOnly(BOOL readOnly = TRUE) { return BOOL(SendMessage(EM_SETREADONLY, WPARAM(readOnly))); }
  // The selection runs from start up to but not including end. SetSel(0, -1) selects everything,
  // and a start of -1 removes the selection.
  void SetSel(int start, int end) { SendMessage(EM_SETSEL, WPARAM(start), LPARAM(end)); }
  // The 0 in wParam makes the hint disappear as soon as the field gets the focus, even while it is
  // empty.
  BOOL SetCueBanner(const wchar_t* hint) { return BOOL(SendMessage(EM_SETCUEBANNER, 0, LPARAM(hint))); }
};

class CComboBox : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_COMBOBOX, L"", style, rect, parent, id);
  }
  // Returns the index of the new entry. In a sorted box that need not be the last one, so pass
  // this result to SetItemData rather than GetCount() - 1.
  int AddString(LPCWSTR text) { return int(SendMessage(CB_ADDSTRING, 0, LPARAM(text))); }
  int AddString(const std::wstring& text) { return AddString(text.c_str()); }
  // Puts the entry exactly at the index, even in a sorted box. An index of -1 appends it.
  int InsertString(int index, LPCWSTR text) {
    return int(SendMessage(CB_INSERTSTRING, WPARAM(index), LPARAM(text)));
  }
  int DeleteString(UINT index) { return int(SendMessage(CB_DELETESTRING, WPARAM(index))); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  int GetCount() const { return int(SendMessage(CB_GETCOUNT)); }
  // Gives -1 while nothing is selected, so check it before using it as an index.
  int GetCurSel() const { return int(SendMessage(CB_GETCURSEL)); }
  // An index of -1 clears the selection and also returns -1, which is no error in that case. The
  // parent gets no CBN_SELCHANGE for a change made this way, so the caller must do what its
  // handler would have done.
  int SetCurSel(int index) { return int(SendMessage(CB_SETCURSEL, WPARAM(index))); }
  // Counts characters without the terminating null, so a buffer needs one more.
  int GetLBTextLen(int index) const { return int(SendMessage(CB_GETLBTEXTLEN, WPARAM(index))); }
  std::wstring GetLBText(int index) const;
  void GetLBText(int index, std::wstring& text) const { text = GetLBText(index); }
  // Matches entries that begin with the text, ignoring case. The search starts behind `after` and
  // wraps round to the top; -1 searches from the first entry.
  int FindString(int after, LPCWSTR text) const {
    return int(SendMessage(CB_FINDSTRING, WPARAM(after), LPARAM(text)));
  }
  // Searches in the same order as FindString but needs the whole entry to match, so "COM1" doesn't
  // find "COM10".
  int FindStringExact(int after, LPCWSTR text) const {
    return int(SendMessage(CB_FINDSTRINGEXACT, WPARAM(after), LPARAM(text)));
  }
  // Finds an entry by its beginning, as FindString does, and selects it. When nothing matches, the
  // selection stays as it was.
  int SelectString(int after, LPCWSTR text) {
    return int(SendMessage(CB_SELECTSTRING, WPARAM(after), LPARAM(text)));
  }
  // The value is as wide as a pointer and the box merely stores it. Whatever it points to remains
  // the caller's to free.
  int SetItemData(int index, DWORD_PTR data) {
    return int(SendMessage(CB_SETITEMDATA, WPARAM(index), LPARAM(data)));
  }
  // A bad index gives CB_ERR, which after the cast looks the same as a stored value of -1.
  DWORD_PTR GetItemData(int index) const { return DWORD_PTR(SendMessage(CB_GETITEMDATA, WPARAM(index))); }
  BOOL LimitText(int limit) { return BOOL(SendMessage(CB_LIMITTEXT, WPARAM(limit))); }
  void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, WPARAM(show)); }
  BOOL GetDroppedState() const { return BOOL(SendMessage(CB_GETDROPPEDSTATE)); }
};

class CHeaderCtrl : public CWnd {
 public:
  int GetItemCount() const { return Header_GetItemCount(m_hWnd); }
  // The caller sets the mask in the item first; it decides which members are filled in.
  BOOL GetItem(int index, HDITEM* item) const { return Header_GetItem(m_hWnd, index, item); }
  BOOL SetItem(int index, HDITEM* item) { return Header_SetItem(m_hWnd, index, item); }
  int InsertItem(int index, HDITEM* item) { return Header_InsertItem(m_hWnd, index, item); }
  BOOL DeleteItem(int index) { return Header_DeleteItem(m_hWnd, index); }
  BOOL GetItemRect(int index, RECT* rect) const { return Header_GetItemRect(m_hWnd, index, rect); }
  // Draws an owner-drawn item (HDF_OWNERDRAW) on the header's surface.
  virtual void DrawItem(LPDRAWITEMSTRUCT draw);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CListCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_LISTVIEW, L"", style, rect, parent, id);
  }
  int InsertColumn(int column, const LVCOLUMN* c) { return ListView_InsertColumn(m_hWnd, column, c); }
  int InsertColumn(int column, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  BOOL DeleteColumn(int column) { return ListView_DeleteColumn(m_hWnd, column); }
  BOOL GetColumn(int column, LVCOLUMN* c) const { return ListView_GetColumn(m_hWnd, column, c); }
  BOOL SetColumn(int column, const LVCOLUMN* c) { return ListView_SetColumn(m_hWnd, column, c); }
  int GetColumnWidth(int column) const { return ListView_GetColumnWidth(m_hWnd, column); }
  BOOL SetColumnWidth(int column, int width) { return ListView_SetColumnWidth(m_hWnd, column, width); }
  int InsertItem(const LVITEM* item) { return ListView_InsertItem(m_hWnd, item); }
  int InsertItem(int index, LPCWSTR text);
  int InsertItem(int index, LPCWSTR text, int image);
  int InsertItem(UINT mask, int index, LPCWSTR text, UINT state, UINT stateMask, int image, LPARAM data);
  BOOL SetItem(const LVITEM* item) { return ListView_SetItem(m_hWnd, item); }
  // The caller fills in the mask, iItem and iSubItem beforehand, and for text also a buffer and
  // its size.
  BOOL GetItem(LVITEM* item) const { return ListView_GetItem(m_hWnd, item); }
  BOOL SetItemText(int index, int subItem, LPCWSTR text);
  std::wstring GetItemText(int index, int subItem) const;
  BOOL DeleteItem(int index) { return ListView_DeleteItem(m_hWnd, index); }
  BOOL DeleteAllItems() { return ListView_DeleteAllItems(m_hWnd); }
  int GetItemCount() const { return ListView_GetItemCount(m_hWnd); }
  BOOL SetItemState(int index, UINT state, UINT mask);
  // Only the bits in the mask are reported, so a test for LVIS_SELECTED must pass that bit in the
  // mask as well.
  UINT GetItemState(int index, UINT mask) const { return ListView_GetItemState(m_hWnd, index, mask); }
  // The search begins after `start`, which is itself left out. Begin with -1, pass each result
  // back in, and stop when -1 comes back.
  int GetNextItem(int start, int flags) const { return ListView_GetNextItem(m_hWnd, start, UINT(flags)); }
  UINT GetSelectedCount() const { return ListView_GetSelectedCount(m_hWnd); }
  int GetSelectionMark() const { return ListView_GetSelectionMark(m_hWnd); }
  int SetSelectionMark(int index) { return ListView_SetSelectionMark(m_hWnd, index); }
  POSITION GetFirstSelectedItemPosition() const;
  // The position is advanced through the reference. Begin with GetFirstSelectedItemPosition and go
  // on while it isn't null.
  int GetNextSelectedItem(POSITION& position) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  BOOL EnsureVisible(int index, BOOL partialOk) { return ListView_EnsureVisible(m_hWnd, index, partialOk); }
  // Replaces the whole set of extended styles and returns the former one. To add a style, combine
  // it with GetExtendedStyle() first.
  DWORD SetExtendedStyle(DWORD style) { return ListView_SetExtendedListViewStyle(m_hWnd, style); }
  DWORD GetExtendedStyle() const { return ListView_GetExtendedListViewStyle(m_hWnd); }
  // Image lists are held by reference (the list does not own them): LVSIL_NORMAL or LVSIL_SMALL.
  CImageList* SetImageList(CImageList* imageList, int which) {
    // The message carries the address of the CImageList object itself, not an image list handle,
    // and the former list comes back the same way. The object must therefore outlive its use by
    // the list.
    return reinterpret_cast<CImageList*>(SendMessage(LVM_SETIMAGELIST, WPARAM(which), LPARAM(imageList)));
  }
  CImageList* GetImageList(int which) const {
    return reinterpret_cast<CImageList*>(SendMessage(LVM_GETIMAGELIST, WPARAM(which)));
  }
  CHeaderCtrl* GetHeaderCtrl() const;
  // The comparison is given the item data of the two rows, so each row needs data that identifies
  // it before sorting.
  BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
    return ListView_SortItems(m_hWnd, compare, LPARAM(data));
  }
  // Here the comparison is given the current indexes of the two rows instead of their data, so it
  // can look up their texts. A function written for SortItems doesn't fit.
  BOOL SortItemsEx(PFNLVCOMPARE compare, DWORD_PTR data) {
    return ListView_SortItemsEx(m_hWnd, compare, LPARAM(data));
  }
  int GetTopIndex() const { return ListView_GetTopIndex(m_hWnd); }
  int GetCountPerPage() const { return ListView_GetCountPerPage(m_hWnd); }
  // Both ends are included, so a single row is redrawn with first equal to last.
  BOOL RedrawItems(int first, int last) { return ListView_RedrawItems(m_hWnd, first, last); }
  void SetRowHeight(int pixels) { SendMessage(LVM_SETROWHEIGHT, WPARAM(pixels)); }
};

class CSliderCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(TRACKBAR_CLASS, L"", style, rect, parent, id);
  }
  // The lower end is sent without a redraw and only the second message passes the flag on, so the
  // slider isn't painted with half of the new range.
  void SetRange(int min, int max, BOOL redraw = FALSE) {
    SendMessage(TBM_SETRANGEMIN, 0, LPARAM(min));
    SendMessage(TBM_SETRANGEMAX, WPARAM(redraw), LPARAM(max));
  }
  void SetRangeMin(int min, BOOL redraw = FALSE) {
    SendMessage(TBM_SETRANGEMIN, WPARAM(redraw), LPARAM(min));
  }
  void SetRangeMax(int max, BOOL redraw = FALSE) {
    SendMessage(TBM_SETRANGEMAX, WPARAM(redraw), LPARAM(max));
  }
  int GetRangeMin() const { return int(SendMessage(TBM_GETRANGEMIN)); }
  int GetRangeMax() const { return int(SendMessage(TBM_GETRANGEMAX)); }
  void GetRange(int& min, int& max) const { min = GetRangeMin(), max = GetRangeMax(); }
  // TRUE asks for the thumb to be redrawn at the new position.
  void SetPos(int position) { SendMessage(TBM_SETPOS, TRUE, LPARAM(position)); }
  int GetPos() const { return int(SendMessage(TBM_GETPOS)); }
};

class CTabCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_TABCONTROL, L"", style, rect, parent, id);
  }
  int InsertItem(int index, LPCWSTR text);
  BOOL DeleteItem(int index) { return TabCtrl_DeleteItem(m_hWnd, index); }
  BOOL DeleteAllItems() { return TabCtrl_DeleteAllItems(m_hWnd); }
  int GetItemCount() const { return TabCtrl_GetItemCount(m_hWnd); }
  int GetCurSel() const { return TabCtrl_GetCurSel(m_hWnd); }
  // Returns the tab that was selected before. The parent gets no TCN_SELCHANGE for it, so the
  // caller has to show the matching page itself.
  int SetCurSel(int index) { return TabCtrl_SetCurSel(m_hWnd, index); }
  void SetItemSize(CSize size) { TabCtrl_SetItemSize(m_hWnd, size.cx, size.cy); }
  void SetPadding(CSize size) { TabCtrl_SetPadding(m_hWnd, size.cx, size.cy); }
};

class CSpinButtonCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(UPDOWN_CLASS, L"", style, rect, parent, id);
  }
  // Both limits share one lParam of two 16-bit words, the upper limit in the low word and the
  // lower one in the high word: SetRange(0, 100) sends 100 low and 0 high. Limits that don't fit a
  // short need SetRange32.
  void SetRange(short lower, short upper) {
    SendMessage(UDM_SETRANGE, 0, MAKELPARAM(WORD(upper), WORD(lower)));
  }
  void SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, WPARAM(lower), LPARAM(upper)); }
  // The control writes both limits through the addresses sent, so the two variables need only live
  // until the call returns.
  void GetRange32(int& lower, int& upper) const {
    SendMessage(UDM_GETRANGE32, WPARAM(&lower), LPARAM(&upper));
  }
  // Returns the former position, not the new one.
  int SetPos(int position) { return int(SendMessage(UDM_SETPOS32, 0, LPARAM(position))); }
  int GetPos() const { return int(SendMessage(UDM_GETPOS32)); }
  // A null buddy is allowed and leaves the control without one. The result is the former buddy,
  // looked up from its window handle.
  CWnd* SetBuddy(CWnd* buddy) {
    return FromHandle(
        reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, WPARAM(buddy ? buddy->m_hWnd : nullptr))));
  }
  CWnd* GetBuddy() const { return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
};
