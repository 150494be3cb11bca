/*
 * Gives window code its shared vocabulary: handle and parameter types, helpers that pack and
 * unpack 16-bit halves, numeric codes, and the structures behind notifications. A message carries
 * its data in two integers, WPARAM and LPARAM, which hold either packed halves or a pointer.
 * Notification structures begin with an NMHDR, so a receiver reads the code there and then casts
 * to the full type. Style words mix single-bit flags with small numbered fields, and the numbered
 * fields have to be masked before they are compared.
 */
#pragma once
// The Win32 window-side types and constants that dialog procedures and MFC-style pages use:
// handles, message parameters, messages, notifications, styles and the structures that
// travel with WM_NOTIFY. Global names, as in the code these pages come from.
//
// A window handle is a number (1, 2, 3, ...) dressed as an opaque pointer. It is never
// dereferenced: every call looks the number up in the window tree, so a handle of a
// destroyed window is simply refused instead of touching freed memory.
#include <cstdint>

#include "gfx/WinTypes.h"

// Declared without a body, which makes HWND a pointer type of its own: the compiler rejects both
// dereferencing it and mixing it with other pointers.
struct HWND__;
using HWND = HWND__*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using LONG_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using ULONG_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using WCHAR = wchar_t;
using TCHAR = wchar_t;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using LPTSTR = wchar_t*;
using LPCTSTR = const wchar_t*;
using INT_PTR = intptr_t;
using ATOM = WORD;
using HINSTANCE = void*;
using LPVOID = void*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// Goes through uintptr_t to widen the 32-bit number to pointer size. 0 gives nullptr, the handle
// for no window.
inline HWND HandleFromNumber(uint32_t n) { return reinterpret_cast<HWND>(uintptr_t(n)); }
// Undoes HandleFromNumber, so handle 7 gives 7 and nullptr gives 0. Snapshots use it to write the
// focus window.
inline uint32_t NumberFromHandle(HWND h) { return uint32_t(reinterpret_cast<uintptr_t>(h)); }
// A reserved value, not a window: number 65535 would compare equal to it. It is inline const
// because a constexpr may not contain a reinterpret_cast.
inline const HWND HWND_BROADCAST = reinterpret_cast<HWND>(uintptr_t(0xFFFF));

// For 0x00030007 this gives 7 and HIWORD gives 3.
constexpr WORD LOWORD(uintptr_t v) { return WORD(v & 0xFFFF); }
// Takes bits 16 to 31; on a 64-bit platform whatever lies above them is dropped.
constexpr WORD HIWORD(uintptr_t v) { return WORD((v >> 16) & 0xFFFF); }
// The high half is widened before the shift, since a WORD would be promoted to int and could
// overflow it. Id 1000 with EN_CHANGE packs to 0x030003E8.
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return WPARAM(lo) | (WPARAM(hi) << 16); }
// Packs as unsigned 32-bit values first, so 10 and 20 give 0x0014000A and a high half of 0x8000 or
// more does not overflow the shift.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return LPARAM(DWORD(lo) | (DWORD(hi) << 16)); }
// The cast to int16_t brings back the sign: 0xFFFB is -5, not 65531. Coordinates can be negative,
// for instance when a captured pen moves left of the window.
constexpr int GET_X_LPARAM(LPARAM l) { return int(int16_t(LOWORD(uintptr_t(l)))); }
// Same sign rule for the upper half: 0xFFFE there is -2.
constexpr int GET_Y_LPARAM(LPARAM l) { return int(int16_t(HIWORD(uintptr_t(l)))); }

// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_WININICHANGE = 0x001A;
// Another name for the same number, so one switch cannot have a case for each.
constexpr UINT WM_SETTINGCHANGE = WM_WININICHANGE;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_GETICON = 0x007F;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
// Start of the range for private messages. The dialog messages DM_GETDEFID and DM_SETDEFID take
// its first two values, 0x0400 and 0x0401, so a dialog's own messages must avoid these.
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// WM_COMMAND notification codes.
constexpr WORD BN_CLICKED = 0;
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;
// Equal to BN_CLICKED. WM_COMMAND codes are distinct only within one kind of control, so a handler
// must look at the control id as well as the code.
constexpr WORD STN_CLICKED = 0;

// WM_NOTIFY codes.
constexpr UINT NM_CLICK = UINT(-2);
// The negative number wraps to 0xFFFFFFFD. Each family of controls has its own stretch of values,
// so the codes in this group are distinct and one switch on NMHDR::code can handle them together.
constexpr UINT NM_DBLCLK = UINT(-3);
constexpr UINT NM_RETURN = UINT(-4);
constexpr UINT NM_SETFOCUS = UINT(-7);
constexpr UINT NM_KILLFOCUS = UINT(-8);
constexpr UINT LVN_ITEMCHANGING = UINT(-100);
constexpr UINT LVN_ITEMCHANGED = UINT(-101);
constexpr UINT LVN_INSERTITEM = UINT(-102);
constexpr UINT LVN_DELETEITEM = UINT(-103);
constexpr UINT LVN_DELETEALLITEMS = UINT(-104);
constexpr UINT LVN_COLUMNCLICK = UINT(-108);
constexpr UINT LVN_ITEMACTIVATE = UINT(-114);
constexpr UINT LVN_KEYDOWN = UINT(-155);
// Comes with an NMLVDISPINFO, whose item the receiver fills in.
constexpr UINT LVN_GETDISPINFO = UINT(-177);
constexpr UINT HDN_ITEMCLICK = UINT(-322);
constexpr UINT TCN_SELCHANGE = UINT(-551);
constexpr UINT TCN_SELCHANGING = UINT(-552);
constexpr UINT UDN_DELTAPOS = UINT(-722);

// Slider (trackbar) and scroll codes carried by WM_HSCROLL / WM_VSCROLL.
constexpr WORD TB_LINEUP = 0;
constexpr WORD TB_LINEDOWN = 1;
constexpr WORD TB_PAGEUP = 2;
constexpr WORD TB_PAGEDOWN = 3;
constexpr WORD TB_THUMBPOSITION = 4;
constexpr WORD TB_THUMBTRACK = 5;
constexpr WORD TB_TOP = 6;
constexpr WORD TB_BOTTOM = 7;
constexpr WORD TB_ENDTRACK = 8;
// Same number as TB_THUMBPOSITION, as SB_ENDSCROLL is the same as TB_ENDTRACK, so a scroll handler
// may test either name.
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_ENDSCROLL = 8;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// Uses the top bit, so styles must stay unsigned; in a signed 32-bit integer this value is
// negative.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
// Two bits, one of them WS_BORDER. A plain AND is non-zero for a window with only a border, so
// compare (style & WS_CAPTION) == WS_CAPTION.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
// Has the same number as WS_DISABLED, but belongs to the extended style word. Test it against
// exStyle, as the snapshot builder does, never against style.
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

// Button styles.
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_RADIOBUTTON = 0x4;
constexpr DWORD BS_3STATE = 0x5;
constexpr DWORD BS_AUTO3STATE = 0x6;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
// Button types are numbers, not flags: BS_AUTOCHECKBOX (3) contains the bit of BS_DEFPUSHBUTTON
// (1). Mask first, then compare for equality.
constexpr DWORD BS_TYPEMASK = 0xF;
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;

// Edit styles.
constexpr DWORD ES_LEFT = 0x0000;
// Alignment is read from the two low bits; ES_LEFT is 0 and so means that neither this nor
// ES_RIGHT is set.
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
// Snapshots test this bit on edit windows and send asterisks in place of the text.
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_NUMBER = 0x2000;

// Static styles.
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_RIGHT = 0x2;
constexpr DWORD SS_ICON = 0x3;
constexpr DWORD SS_BITMAP = 0xE;
// Covers the static's type field. SS_BITMAP (0xE) contains the bit of SS_RIGHT (0x2), so testing
// single bits without this mask mistakes one type for another.
constexpr DWORD SS_TYPEMASK = 0x1F;
constexpr DWORD SS_NOTIFY = 0x100;
constexpr DWORD SS_CENTERIMAGE = 0x200;

// Combo box styles and results.
constexpr DWORD CBS_SIMPLE = 0x1;
constexpr DWORD CBS_DROPDOWN = 0x2;
// Equals CBS_SIMPLE | CBS_DROPDOWN, so check for this full value before testing either bit alone.
constexpr DWORD CBS_DROPDOWNLIST = 0x3;
constexpr DWORD CBS_AUTOHSCROLL = 0x40;
constexpr DWORD CBS_SORT = 0x100;
// Returned where an index is expected. 0 is the first item, so test against this value and not for
// zero.
constexpr int CB_ERR = -1;
constexpr int LB_ERR = -1;

// List view styles, extended styles, states and flags.
constexpr DWORD LVS_ICON = 0x0;
constexpr DWORD LVS_REPORT = 0x1;
constexpr DWORD LVS_SMALLICON = 0x2;
constexpr DWORD LVS_LIST = 0x3;
// Separates the view mode from the flags. LVS_LIST (3) includes the bit of LVS_REPORT (1), and
// LVS_ICON is 0, so only a masked comparison tells the four modes apart.
constexpr DWORD LVS_TYPEMASK = 0x3;
constexpr DWORD LVS_SINGLESEL = 0x4;
constexpr DWORD LVS_SHOWSELALWAYS = 0x8;
constexpr DWORD LVS_SORTASCENDING = 0x10;
constexpr DWORD LVS_SORTDESCENDING = 0x20;
constexpr DWORD LVS_AUTOARRANGE = 0x100;
constexpr DWORD LVS_ALIGNLEFT = 0x800;
constexpr DWORD LVS_NOSCROLL = 0x2000;
// Makes the snapshot report the list's header window as not visible, even in report view.
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
// Extended styles number their bits anew: 0x4 is LVS_EX_CHECKBOXES here but LVS_SINGLESEL in the
// ordinary style, so the two words must not be mixed.
constexpr DWORD LVS_EX_GRIDLINES = 0x1;
constexpr DWORD LVS_EX_CHECKBOXES = 0x4;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x20;
constexpr DWORD LVS_EX_ONECLICKACTIVATE = 0x40;
constexpr UINT LVIS_FOCUSED = 0x1;
constexpr UINT LVIS_SELECTED = 0x2;
constexpr UINT LVIS_CUT = 0x4;  // drawn dimmed: an item that cannot be used now
// Four bits holding a number rather than flags: 0x2000 in the state is state image 2, and 0 means
// none.
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT LVNI_ALL = 0x0;
constexpr UINT LVNI_FOCUSED = 0x1;
constexpr UINT LVNI_SELECTED = 0x2;
constexpr UINT LVIF_TEXT = 0x1;
constexpr UINT LVIF_IMAGE = 0x2;
constexpr UINT LVIF_PARAM = 0x4;
constexpr UINT LVIF_STATE = 0x8;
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
// As an item's image index, says that the parent supplies the image on demand.
constexpr int I_IMAGECALLBACK = -1;
// A marker stored in pszText for text supplied on demand. It points at no characters, so compare
// the pointer with it before reading the text.
inline LPWSTR const LPSTR_TEXTCALLBACK = reinterpret_cast<LPWSTR>(intptr_t(-1));

// Header items.
constexpr UINT HDI_WIDTH = 0x1;
constexpr UINT HDI_TEXT = 0x2;
constexpr UINT HDI_FORMAT = 0x4;
constexpr UINT HDI_LPARAM = 0x8;
constexpr int HDF_LEFT = 0x0;
constexpr int HDF_RIGHT = 0x1;
constexpr int HDF_CENTER = 0x2;
// Masks the justification out of a header item's format: 0x4001 gives 1, HDF_RIGHT, with
// HDF_STRING removed.
constexpr int HDF_JUSTIFYMASK = 0x3;
constexpr int HDF_STRING = 0x4000;
constexpr int HDF_OWNERDRAW = 0x8000;

// Slider and up-down styles.
constexpr DWORD TBS_HORZ = 0x0;
constexpr DWORD TBS_AUTOTICKS = 0x1;
constexpr DWORD TBS_VERT = 0x2;
constexpr DWORD UDS_SETBUDDYINT = 0x2;
constexpr DWORD UDS_ALIGNRIGHT = 0x4;
constexpr DWORD UDS_AUTOBUDDY = 0x10;
constexpr DWORD UDS_ARROWKEYS = 0x20;

// Tab control items.
constexpr UINT TCIF_TEXT = 0x1;
constexpr UINT TCIF_PARAM = 0x8;

// Show commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// Message boxes.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
// A message box type is three numbers in separate hex digits. MB_YESNO | MB_ICONQUESTION |
// MB_DEFBUTTON2 is 0x124: this mask gives 4, MB_ICONMASK gives 0x20 and MB_DEFMASK gives 0x100.
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONHAND = 0x10;
// MB_ICONHAND, MB_ICONSTOP and MB_ICONERROR are one value, so code that reads the type cannot tell
// which name was used.
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONMASK = 0xF0;
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFMASK = 0xF00;
constexpr UINT MB_APPLMODAL = 0x0;
constexpr UINT MB_SETFOREGROUND = 0x10000;
constexpr UINT MB_TOPMOST = 0x40000;

// Dialog results and command identifiers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDRETRY = 4;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
// Shared by labels that nobody addresses, so it does not identify one control. Packed into a WORD
// it reads back as 0xFFFF, not -1.
constexpr int IDC_STATIC = -1;

// Virtual keys.
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_DELETE = 0x2E;
constexpr WPARAM MK_LBUTTON = 0x1;

// Window and dialog data slots.
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_ID = -12;
constexpr int GWL_USERDATA = -21;
// Offsets from 0 upwards are the dialog's extra data; the negative indexes above name the window's
// built-in properties.
constexpr int DWL_MSGRESULT = 0;
constexpr int DWL_USER = 8;

// Structures carried by WM_NOTIFY and the control calls.
struct NMHDR {
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;
};

struct NMLISTVIEW {
  // Has to stay the first member: the message carries an NMHDR pointer, which is cast to this type
  // once the code is known. The other notification structures here depend on the same layout.
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  // Compare with uOldState to see what changed. Going from 1 to 3 means a focused item has just
  // become selected, while LVIS_FOCUSED stayed as it was.
  UINT uNewState = 0;
  UINT uOldState = 0;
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
  // LVIF_ flags telling which fields count. The defaults of the others are not values to apply.
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  // Selects the bits of state that matter. With state 2 and stateMask 3, the item is selected and
  // loses the focus mark.
  UINT stateMask = 0;
  // Not owned by the structure: the memory belongs to whoever filled it in and must last as long
  // as the item is in use.
  LPWSTR pszText = nullptr;
  // Room in pszText when text is read back, counted in characters including the terminating zero,
  // not in bytes.
  int cchTextMax = 0;
  int iImage = 0;
  LPARAM lParam = 0;
};

// Asked of the list's parent for texts and images supplied on demand.
struct NMLVDISPINFO {
  NMHDR hdr;
  LVITEM item;
};

struct LVCOLUMN {
  // LVCF_ flags for the fields in use; fmt, for one, counts only with LVCF_FMT.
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
  // The change asked for, not the new position: iPos 5 with iDelta -1 is a step to 4.
  int iDelta = 0;
};

struct TCITEM {
  UINT mask = 0;
  LPWSTR pszText = nullptr;
  int cchTextMax = 0;
  LPARAM lParam = 0;
};

// The dialog base units: a dialog unit is a quarter of the base width and an eighth of
// the base height of the system font. Templates are laid out in dialog units; windows
// live in pixels.
constexpr int kDialogBaseUnitX = 6;
// With these bases 40 units across are 40 * 6 / 4 = 60 pixels, and 14 units down are 14 * 12 / 8 =
// 21 pixels.
constexpr int kDialogBaseUnitY = 12;

// Button, edit, combo box and static messages.
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr UINT EM_SETCUEBANNER = 0x1501;  // lParam: the hint an empty edit shows (wide text)
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
// Matches the whole string, where CB_FINDSTRING accepts an item that merely begins with it.
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr UINT STM_SETICON = 0x0170;
constexpr UINT STM_GETICON = 0x0171;
constexpr UINT STM_SETIMAGE = 0x0172;
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
