#pragma once
// The Win32 window functions over the window tree of ui/. Every function runs on the
// user-interface thread (the thread that runs the loop); PostMessage is the one call that
// other threads may make. A handle that names no live window makes a call fail (FALSE,
// 0 or nullptr) and changes nothing.
#include <string>

#include "gfx/DeviceContext.h"
#include "gfx/ImageList.h"
#include "gfx/WinGdi.h"
#include "win32/CommCtrl.h"
#include "win32/Messages.h"
#include "win32/Shell.h"
#include "win32/Styles.h"
#include "win32/Types.h"

// Icons are the programs' own icon resources (gfx/Resources.h), and an HICON names one by
// its resource number instead of pointing anywhere: LoadIcon hands it out, WM_SETICON
// keeps it on the window, and snapshots carry the number for front-ends to draw.
//
// The icon resource `resourceId`; nullptr when there is no such icon.
HICON LoadIcon(HINSTANCE instance, int resourceId);
namespace ui {
// The resource number an icon names; 0 for none (or a value LoadIcon never returns).
int IconResourceId(HICON icon);
}  // namespace ui

ATOM RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(LPCWSTR className, HINSTANCE instance);

HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
inline HWND CreateWindow(LPCWSTR className, LPCWSTR text, DWORD style, int x, int y, int width, int height,
                         HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, text, style, x, y, width, height, parent, menuOrId, instance, param);
}
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Any thread. HWND_BROADCAST posts to every top-level window.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

BOOL SetWindowText(HWND window, LPCWSTR text);
int GetWindowText(HWND window, LPWSTR buffer, int maxCount);
int GetWindowTextLength(HWND window);
std::wstring GetWindowTextString(HWND window);  // the whole text, no buffer limit
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);  // screen pixels
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
BOOL MapDialogRect(HWND dialog, RECT* rect);
HWND GetParent(HWND window);
HWND GetWindow(HWND window, UINT relation);  // GW_OWNER, GW_CHILD, GW_HWNDNEXT
HWND SetParent(HWND child, HWND newParent);
HWND GetFocus();
HWND SetFocus(HWND window);
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
// Top-level windows: to the top of the window stack; children: above their siblings.
BOOL BringWindowToTop(HWND window);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
LONG_PTR GetWindowLong(HWND window, int index);
LONG_PTR SetWindowLong(HWND window, int index, LONG_PTR value);
inline LONG_PTR GetWindowLongPtr(HWND window, int index) { return GetWindowLong(window, index); }
inline LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  return SetWindowLong(window, index, value);
}
int GetDlgCtrlID(HWND window);
HWND GetDlgItem(HWND dialog, int id);

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND window);  // paints now if the window needs it
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC GetDC(HWND window);  // draws on the window's surface outside painting
int ReleaseDC(HWND window, HDC dc);

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

// Dialogs from templates (resources by id) with a dialog procedure.
INT_PTR DialogBoxParam(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc, LPARAM param);
inline INT_PTR DialogBox(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, templateId, owner, proc, 0);
}
HWND CreateDialogParam(HINSTANCE instance, int templateId, HWND parent, DLGPROC proc, LPARAM param);
inline HWND CreateDialog(HINSTANCE instance, int templateId, HWND parent, DLGPROC proc) {
  return CreateDialogParam(instance, templateId, parent, proc, 0);
}
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPWSTR buffer, int maxCount);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);

// A modal message box owned by window; returns IDOK, IDYES, IDNO or IDCANCEL.
int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// The colour of system colour `index` (COLOR_WINDOW, ...) in the handheld's scheme.
COLORREF GetSysColor(int index);

// Keyboard state: keys held down by keybd_event (a dialog may hold Control down so that
// taps on a list add to its selection).
void keybd_event(BYTE virtualKey, BYTE scanCode, DWORD flags, ULONG_PTR extraInfo);
short GetKeyState(int virtualKey);
short GetAsyncKeyState(int virtualKey);

// Whether the pen-down being handled is a tap-and-hold (the platform's hold recognition;
// front-ends send a pen-down held 0.5 s or more as a hold).
bool RecognizeTapAndHold(HWND window);
// The shell's form of the same question: GN_CONTEXTMENU for a hold, 0 otherwise.
DWORD SHRecognizeGesture(SHRGINFO* info);

// The soft input panel (the on-screen keyboard): raised while an edit box wants typing.
// Snapshots carry its state so that a front-end can offer its keyboard.
BOOL SHSipPreference(HWND window, int state);
bool InputPanelUp();

// Messages the layer itself sends (private to its own window classes).
constexpr UINT UIM_SHEET_SELECT = WM_USER + 0x3E00;  // property sheet: select page wParam as the user would

// Combo box and button function forms.
inline int ComboBox_AddString(HWND h, LPCWSTR s) { return int(SendMessage(h, CB_ADDSTRING, 0, LPARAM(s))); }
inline int ComboBox_InsertString(HWND h, int i, LPCWSTR s) {
  return int(SendMessage(h, CB_INSERTSTRING, WPARAM(i), LPARAM(s)));
}
inline int ComboBox_DeleteString(HWND h, int i) { return int(SendMessage(h, CB_DELETESTRING, WPARAM(i), 0)); }
inline void ComboBox_ResetContent(HWND h) { SendMessage(h, CB_RESETCONTENT, 0, 0); }
inline int ComboBox_GetCount(HWND h) { return int(SendMessage(h, CB_GETCOUNT, 0, 0)); }
inline int ComboBox_GetCurSel(HWND h) { return int(SendMessage(h, CB_GETCURSEL, 0, 0)); }
inline int ComboBox_SetCurSel(HWND h, int i) { return int(SendMessage(h, CB_SETCURSEL, WPARAM(i), 0)); }
inline int ComboBox_GetLBText(HWND h, int i, LPWSTR buffer) {
  return int(SendMessage(h, CB_GETLBTEXT, WPARAM(i), LPARAM(buffer)));
}
inline int ComboBox_GetLBTextLen(HWND h, int i) { return int(SendMessage(h, CB_GETLBTEXTLEN, WPARAM(i), 0)); }
inline int ComboBox_FindString(HWND h, int after, LPCWSTR s) {
  return int(SendMessage(h, CB_FINDSTRING, WPARAM(after), LPARAM(s)));
}
inline int ComboBox_FindStringExact(HWND h, int after, LPCWSTR s) {
  return int(SendMessage(h, CB_FINDSTRINGEXACT, WPARAM(after), LPARAM(s)));
}
inline int ComboBox_SelectString(HWND h, int after, LPCWSTR s) {
  return int(SendMessage(h, CB_SELECTSTRING, WPARAM(after), LPARAM(s)));
}
inline LPARAM ComboBox_GetItemData(HWND h, int i) { return SendMessage(h, CB_GETITEMDATA, WPARAM(i), 0); }
inline int ComboBox_SetItemData(HWND h, int i, LPARAM data) {
  return int(SendMessage(h, CB_SETITEMDATA, WPARAM(i), data));
}
inline int ComboBox_LimitText(HWND h, int limit) {
  return int(SendMessage(h, CB_LIMITTEXT, WPARAM(limit), 0));
}
inline int Button_GetCheck(HWND h) { return int(SendMessage(h, BM_GETCHECK, 0, 0)); }
inline void Button_SetCheck(HWND h, int check) { SendMessage(h, BM_SETCHECK, WPARAM(check), 0); }
inline void Edit_LimitText(HWND h, int limit) { SendMessage(h, EM_LIMITTEXT, WPARAM(limit), 0); }
