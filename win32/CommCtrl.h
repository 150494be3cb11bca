/*
 * Supplies only constants and plain structures, so code that creates, drives or listens to these
 * controls agrees on numbers and layouts. A caller fills an item structure, sets mask bits for the
 * fields that count, and sends its address with a message; a control reports back through
 * WM_NOTIFY with a structure that begins with NMHDR. Names with different prefixes often share a
 * value, so a number has meaning only together with its field, message or window class. NMHDR and
 * WM_USER come from win32/Messages.h.
 */
#pragma once
// The Win32 common controls' words: the list view, header, tab control, slider and
// up-down classes, their styles, flags, messages and notifications, and the structures
// that travel with them. The function forms that send these messages (ListView_InsertItem,
// TabCtrl_SetCurSel, ...) are in ui/CommonControls.h.
#include "win32/Messages.h"
#include "win32/Types.h"

// Built-in window classes of the common controls.
inline const wchar_t* const WC_LISTVIEW = L"SysListView32";
inline const wchar_t* const WC_HEADER = L"SysHeader32";
inline const wchar_t* const WC_TABCONTROL = L"SysTabControl32";
inline const wchar_t* const TRACKBAR_CLASS = L"msctls_trackbar32";
inline const wchar_t* const UPDOWN_CLASS = L"msctls_updown32";

// WM_NOTIFY codes of the common controls.
constexpr UINT LVN_ITEMCHANGING = UINT(-100);
// The codes are negative numbers wrapped into UINT, the type of NMHDR::code: -101 becomes
// 0xFFFFFF9B. Compare them as UINT, not as int.
constexpr UINT LVN_ITEMCHANGED = UINT(-101);
constexpr UINT LVN_INSERTITEM = UINT(-102);
constexpr UINT LVN_DELETEITEM = UINT(-103);
constexpr UINT LVN_DELETEALLITEMS = UINT(-104);
constexpr UINT LVN_COLUMNCLICK = UINT(-108);
constexpr UINT LVN_ITEMACTIVATE = UINT(-114);
constexpr UINT LVN_KEYDOWN = UINT(-155);
// The list sends this when it needs a text or image that was stored as LPSTR_TEXTCALLBACK or
// I_IMAGECALLBACK.
constexpr UINT LVN_GETDISPINFO = UINT(-177);
constexpr UINT HDN_ITEMCLICK = UINT(-322);
constexpr UINT TCN_SELCHANGE = UINT(-551);
constexpr UINT TCN_SELCHANGING = UINT(-552);
constexpr UINT UDN_DELTAPOS = UINT(-722);

// List view styles, extended styles, states and flags.
constexpr DWORD LVS_ICON = 0x0;
constexpr DWORD LVS_REPORT = 0x1;
constexpr DWORD LVS_SMALLICON = 0x2;
constexpr DWORD LVS_LIST = 0x3;
// The view kind is a two-bit number, not a set of flags. LVS_LIST (3) contains the bit of
// LVS_REPORT (1), so test (style & LVS_TYPEMASK) == LVS_REPORT rather than style & LVS_REPORT.
constexpr DWORD LVS_TYPEMASK = 0x3;
constexpr DWORD LVS_SINGLESEL = 0x4;
constexpr DWORD LVS_SHOWSELALWAYS = 0x8;
constexpr DWORD LVS_SORTASCENDING = 0x10;
constexpr DWORD LVS_SORTDESCENDING = 0x20;
constexpr DWORD LVS_AUTOARRANGE = 0x100;
constexpr DWORD LVS_ALIGNLEFT = 0x800;
constexpr DWORD LVS_NOSCROLL = 0x2000;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
// Extended styles are a separate word, set with LVM_SETEXTENDEDLISTVIEWSTYLE. Put into the window
// style they would mean something else: LVS_EX_CHECKBOXES has the value of LVS_SINGLESEL.
constexpr DWORD LVS_EX_GRIDLINES = 0x1;
constexpr DWORD LVS_EX_CHECKBOXES = 0x4;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x20;
constexpr DWORD LVS_EX_ONECLICKACTIVATE = 0x40;
constexpr UINT LVIS_FOCUSED = 0x1;
constexpr UINT LVIS_SELECTED = 0x2;
constexpr UINT LVIS_CUT = 0x4;  // drawn dimmed: an item that cannot be used now
// These four bits hold a one-based image number, not flags. With check boxes, 0x1000 (image 1) is
// unchecked and 0x2000 (image 2) is checked.
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT LVNI_ALL = 0x0;
constexpr UINT LVNI_FOCUSED = 0x1;
constexpr UINT LVNI_SELECTED = 0x2;
constexpr UINT LVIF_TEXT = 0x1;
constexpr UINT LVIF_IMAGE = 0x2;
constexpr UINT LVIF_PARAM = 0x4;
constexpr UINT LVIF_STATE = 0x8;
// The parent adds this to the mask when it answers LVN_GETDISPINFO, so that the list keeps the
// answer and need not ask again.
constexpr UINT LVIF_DI_SETITEM = 0x1000;
constexpr UINT LVCF_FMT = 0x1;
constexpr UINT LVCF_WIDTH = 0x2;
constexpr UINT LVCF_TEXT = 0x4;
constexpr UINT LVCF_SUBITEM = 0x8;
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int I_IMAGECALLBACK = -1;
// A marker, not an address: compare pszText with it before reading any text through the pointer.
// The cast from an integer is not allowed in a constant expression, hence const instead of
// constexpr.
inline LPWSTR const LPSTR_TEXTCALLBACK = reinterpret_cast<LPWSTR>(intptr_t(-1));

// Header items.
constexpr UINT HDI_WIDTH = 0x1;
constexpr UINT HDI_TEXT = 0x2;
constexpr UINT HDI_FORMAT = 0x4;
constexpr UINT HDI_LPARAM = 0x8;
constexpr int HDF_LEFT = 0x0;
constexpr int HDF_RIGHT = 0x1;
constexpr int HDF_CENTER = 0x2;
// Alignment is a number in the low two bits; mask it out before comparing, since HDF_LEFT is 0 and
// cannot be tested as a bit.
constexpr int HDF_JUSTIFYMASK = 0x3;
constexpr int HDF_STRING = 0x4000;
constexpr int HDF_OWNERDRAW = 0x8000;

// Slider and up-down styles.
constexpr DWORD TBS_HORZ = 0x0;
constexpr DWORD TBS_AUTOTICKS = 0x1;
// TBS_HORZ is 0, so a horizontal slider is recognised by the absence of this bit.
constexpr DWORD TBS_VERT = 0x2;
constexpr DWORD UDS_SETBUDDYINT = 0x2;
constexpr DWORD UDS_ALIGNRIGHT = 0x4;
constexpr DWORD UDS_AUTOBUDDY = 0x10;
constexpr DWORD UDS_ARROWKEYS = 0x20;

// Tab control items.
constexpr UINT TCIF_TEXT = 0x1;
constexpr UINT TCIF_PARAM = 0x8;

// Structures carried by WM_NOTIFY and the control messages.
struct NMLISTVIEW {
  // The header must stay the first member: WM_NOTIFY passes an NMHDR pointer, which the receiver
  // casts to this type once the code has told it which structure it is.
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  // LVIF_ bits for what changed. For LVIF_STATE compare both states: an item has just been
  // selected when LVIS_SELECTED is in uNewState but not in uOldState.
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
};
using NMITEMACTIVATE = NMLISTVIEW;

struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};

struct LVITEM {
  // LVIF_ bits naming the fields that count; a field whose bit is missing is ignored, whatever it
  // holds.
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  // Only state bits named here are touched. With state LVIS_SELECTED and stateMask LVIS_SELECTED |
  // LVIS_FOCUSED, the item is selected and loses the focus.
  UINT stateMask = 0;
  LPWSTR pszText = nullptr;
  // When text is read, the room at pszText in characters, terminating null included, not in bytes.
  int cchTextMax = 0;
  int iImage = 0;
  LPARAM lParam = 0;
};

// Asked of the list's parent for texts and images supplied on demand.
struct NMLVDISPINFO {
  NMHDR hdr;
  // Question and answer in one: mask, iItem and iSubItem say what is wanted, and the parent fills
  // in the matching fields before it returns.
  LVITEM item;
};

struct LVCOLUMN {
  UINT mask = 0;
  int fmt = LVCFMT_LEFT;
  int cx = 0;
  LPWSTR pszText = nullptr;
  int cchTextMax = 0;
  int iSubItem = 0;
};

struct HDITEM {
  UINT mask = 0;
  int cxy = 0;
  LPWSTR pszText = nullptr;
  int cchTextMax = 0;
  int fmt = 0;
  LPARAM lParam = 0;
};

struct NMHEADER {
  NMHDR hdr;
  int iItem = -1;
  int iButton = 0;
  // May be null, so check it before reading the item.
  HDITEM* pitem = nullptr;
};

struct NMUPDOWN {
  NMHDR hdr;
  int iPos = 0;
  // The proposed step, sent before the position changes: iPos 5 with iDelta -1 is about to become
  // 4.
  int iDelta = 0;
};

struct TCITEM {
  UINT mask = 0;
  LPWSTR pszText = nullptr;
  int cchTextMax = 0;
  LPARAM lParam = 0;
};

// Base of the list view's numbers; LVM_GETITEMCOUNT, for example, is 0x1004.
constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 21;
constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;
constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
constexpr UINT LVM_SETITEMCOUNT = LVM_FIRST + 47;
constexpr UINT LVM_SORTITEMS = LVM_FIRST + 48;
constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
constexpr UINT LVM_GETSELECTIONMARK = LVM_FIRST + 66;
constexpr UINT LVM_SETSELECTIONMARK = LVM_FIRST + 67;
constexpr UINT LVM_GETITEM = LVM_FIRST + 75;
constexpr UINT LVM_SETITEM = LVM_FIRST + 76;
constexpr UINT LVM_INSERTITEM = LVM_FIRST + 77;
// LVM_SORTITEMS gives the compare function the lParam values of two items, while this one gives it
// their current indexes. Both use the PFNLVCOMPARE signature, so the compiler cannot notice a
// mix-up.
constexpr UINT LVM_SORTITEMSEX = LVM_FIRST + 81;
constexpr UINT LVM_GETCOLUMN = LVM_FIRST + 95;
constexpr UINT LVM_SETCOLUMN = LVM_FIRST + 96;
constexpr UINT LVM_INSERTCOLUMN = LVM_FIRST + 97;
constexpr UINT LVM_GETITEMTEXT = LVM_FIRST + 115;
constexpr UINT LVM_SETITEMTEXT = LVM_FIRST + 116;
// Row height in pixels (LVM_ messages cannot set it; owner code sets it through the
// image list or the font on the device; here it is a message of its own).
constexpr UINT LVM_SETROWHEIGHT = LVM_FIRST + 0x200;

// The receiving window's class decides what a number means: 0x1200 is HDM_GETITEMCOUNT to a header
// and LVM_SETROWHEIGHT to a list view.
constexpr UINT HDM_FIRST = 0x1200;
constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
constexpr UINT HDM_DELETEITEM = HDM_FIRST + 2;
constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;
constexpr UINT HDM_INSERTITEM = HDM_FIRST + 10;
constexpr UINT HDM_GETITEM = HDM_FIRST + 11;
constexpr UINT HDM_SETITEM = HDM_FIRST + 12;

constexpr UINT TCM_FIRST = 0x1300;
constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
constexpr UINT TCM_SETITEMSIZE = TCM_FIRST + 41;
constexpr UINT TCM_SETPADDING = TCM_FIRST + 43;
constexpr UINT TCM_GETITEM = TCM_FIRST + 60;
constexpr UINT TCM_SETITEM = TCM_FIRST + 61;
constexpr UINT TCM_INSERTITEM = TCM_FIRST + 62;

// Slider and up-down messages count from WM_USER, as the dialog's DM_ messages do: 0x0400 sent to
// a dialog is DM_GETDEFID, so send these to the control itself.
constexpr UINT TBM_GETPOS = WM_USER;
constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
constexpr UINT TBM_SETPOS = WM_USER + 5;
constexpr UINT TBM_SETRANGE = WM_USER + 6;
constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;

constexpr UINT UDM_SETRANGE = WM_USER + 101;
constexpr UINT UDM_GETRANGE = WM_USER + 102;
constexpr UINT UDM_SETPOS = WM_USER + 103;
constexpr UINT UDM_GETPOS = WM_USER + 104;
constexpr UINT UDM_SETBUDDY = WM_USER + 105;
constexpr UINT UDM_GETBUDDY = WM_USER + 106;
// The forms without 32 pack their values into 16-bit halves and end at 32767; a limit such as
// 40000 needs these.
constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
constexpr UINT UDM_SETPOS32 = WM_USER + 113;
constexpr UINT UDM_GETPOS32 = WM_USER + 114;

using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);
