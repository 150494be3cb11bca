// The Win32 window functions of WinApi.h over the window tree.
#include <algorithm>
#include <cstring>
#include <cwchar>

#include "ui/Loop.h"
#include "ui/Window.h"
#include "ui/WindowCreate.h"

using ui::Tree;
using ui::Window;

namespace {

// The capacity includes the terminator, the returned count does not: "Hello" into a buffer of 4
// stores "Hel" plus the null and returns 3. Without a usable buffer nothing is written.
int CopyText(const std::wstring& text, LPWSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  int n = std::min<int>(int(text.size()), maxCount - 1);
  std::wmemcpy(buffer, text.data(), size_t(n));
  buffer[n] = 0;
  return n;
}

// Each rect is relative to its parent, so the offsets of all ancestors are added up. A control at
// (10, 20) in a page at (0, 20) in a dialog at (0, 26) lands at (10, 66). The walk ends after the
// first top-level window; owners add nothing.
CRect ScreenRect(Window* w) {
  CRect r = w->rect;
  for (Window* p = w->IsChild() ? w->parent : nullptr; p; p = p->IsChild() ? p->parent : nullptr)
    r.OffsetRect(p->rect.left, p->rect.top);
  return r;
}

// Only records that a paint is due; drawing waits for UpdateWindow or the loop. An erase request
// stays set until a paint clears it, so a later call without erase cannot cancel it.
void Invalidate(Window& w, bool erase) {
  w.paintPending = true;
  w.erasePending = w.erasePending || erase;
}

}  // namespace

// The name is copied into a string that serves as the map key, so lookups do not depend on the
// caller's buffer. A second registration is refused and leaves the first in place.
ATOM RegisterClass(const WNDCLASS* windowClass) {
  if (!windowClass || !windowClass->lpszClassName) return 0;
  auto& classes = Tree().classes;
  std::wstring name = windowClass->lpszClassName;
  if (classes.count(name)) return 0;  // as Win32: already registered
  classes[name] = ui::RegisteredClass{*windowClass, name};
  return ATOM(classes.size());
}

BOOL UnregisterClass(LPCWSTR className, HINSTANCE) {
  if (!className) return FALSE;
  return Tree().classes.erase(className) ? TRUE : FALSE;
}

// Gathers the arguments into a NewWindow, lets ResolveClass settle the class, and hands the result
// to CreateNode. An unknown class or a failed creation gives a null handle.
HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE, LPVOID param) {
  if (!className) return nullptr;
  ui::NewWindow spec;
  if (!ui::ResolveClass(className, style, spec)) return nullptr;
  spec.text = text ? text : L"";
  spec.style = style;
  spec.exStyle = exStyle;
  // Negative sizes become 0, so the right and bottom edges never lie before the left and top ones.
  spec.rect = CRect(x, y, x + std::max(width, 0), y + std::max(height, 0));
  spec.parent = parent;
  // The same argument is a control id for a child window and a menu otherwise. Only the id is
  // kept, and GetDlgItem later searches by it.
  spec.id = (style & WS_CHILD) ? int(reinterpret_cast<intptr_t>(menuOrId)) : 0;
  spec.createParam = param;
  Window* w = ui::CreateNode(std::move(spec));
  return w ? w->Handle() : nullptr;
}

BOOL DestroyWindow(HWND window) {
  Window* w = Tree().Get(window);
  if (!w) return FALSE;
  ui::DestroyNode(*w);
  return TRUE;
}

BOOL IsWindow(HWND window) { return Tree().Get(window) ? TRUE : FALSE; }

// Runs the window's procedure at once and returns its answer. A handle that is no longer in the
// tree yields 0, which cannot be told apart from a procedure that answered 0.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    // The handles are copied first because a procedure may create, destroy or reorder windows and
    // so change the stack during the loop. Each handle is looked up again just before its turn,
    // which skips windows destroyed meanwhile.
    std::vector<HWND> tops;
    for (Window* w : Tree().stack) tops.push_back(w->Handle());
    for (HWND h : tops)
      if (Window* w = Tree().Get(h)) ui::Dispatch(*w, message, wParam, lParam);
    return 0;
  }
  Window* w = Tree().Get(window);
  return w ? ui::Dispatch(*w, message, wParam, lParam) : 0;
}

// TRUE means queued, not handled. The procedure runs later, so anything LPARAM points to must
// still exist by then.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window) return FALSE;
  ui::Loop::Get().PostWindowMessage(window, message, wParam, lParam);
  return TRUE;
}

void PostQuitMessage(int exitCode) { ui::Loop::Get().PostQuit(exitCode); }

// Calls the given procedure directly instead of the one installed on the window. A replacement
// procedure can thus pass a message on to its predecessor without calling itself again.
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : 0;
}

// The fallback for messages a procedure leaves alone. Text, font and icons live on the node, and
// the functions that read or set the text reach it through these messages, so a procedure that
// intercepts them also changes what those functions see.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Tree().Get(window);
  if (!w) return 0;
  switch (message) {
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
      return TRUE;
    case WM_GETTEXT:
      return CopyText(w->text, reinterpret_cast<LPWSTR>(lParam), int(wParam));
    case WM_GETTEXTLENGTH:
      return LRESULT(w->text.size());
    case WM_ERASEBKGND: {
      if (HDC dc = reinterpret_cast<HDC>(wParam)) {
        // The client area is the whole window moved to (0, 0), as in GetClientRect: no border or
        // caption is subtracted.
        CRect client(0, 0, w->rect.Width(), w->rect.Height());
        dc->FillSolidRect(client, w->background);
      }
      return 1;
    }
    case WM_PAINT:  // nothing to draw: the window only stops asking
      w->paintPending = w->erasePending = false;
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SETFONT:
      w->font = reinterpret_cast<HFONT>(wParam);
      // LPARAM is the redraw flag. A caller that sets fonts on many controls before showing them
      // passes 0 and avoids needless paints.
      if (lParam) Invalidate(*w, true);
      return 0;
    case WM_GETFONT:
      return LRESULT(w->font);
    case WM_SETICON: {  // returns the icon it replaces
      // WPARAM indexes the two-element icon array below, so other values must be turned away
      // first.
      if (wParam != ICON_SMALL && wParam != ICON_BIG) return 0;
      HICON old = w->icons[wParam];
      w->icons[wParam] = reinterpret_cast<HICON>(lParam);
      return LRESULT(old);
    }
    case WM_GETICON:
      return wParam == ICON_SMALL || wParam == ICON_BIG ? LRESULT(w->icons[wParam]) : 0;
    default:
      return 0;
  }
}

// Goes through WM_SETTEXT and does not write the text itself, so a control with its own procedure
// can react. Any answer of 0 or less counts as failure.
BOOL SetWindowText(HWND window, LPCWSTR text) {
  if (!Tree().Get(window)) return FALSE;
  return SendMessage(window, WM_SETTEXT, 0, LPARAM(text ? text : L"")) > 0 ? TRUE : FALSE;
}

int GetWindowText(HWND window, LPWSTR buffer, int maxCount) {
  return int(SendMessage(window, WM_GETTEXT, WPARAM(maxCount), LPARAM(buffer)));
}

int GetWindowTextLength(HWND window) { return int(SendMessage(window, WM_GETTEXTLENGTH, 0, 0)); }

// Asks for the length, reads into a buffer with one extra place for the terminator, then trims to
// the count really copied. For a destroyed window both answers are 0 and the result is empty.
std::wstring GetWindowTextString(HWND window) {
  int length = GetWindowTextLength(window);
  std::wstring text(size_t(length) + 1, L'\0');
  int copied = GetWindowText(window, text.data(), length + 1);
  text.resize(size_t(std::max(copied, 0)));
  return text;
}

// Returns the earlier visibility, not success. When nothing would change it returns early, without
// a message or a repaint.
BOOL ShowWindow(HWND window, int command) {
  Window* w = Tree().Get(window);
  if (!w) return FALSE;
  bool wasVisible = w->Visible();
  // Minimizing counts as hiding here; every other command shows the window.
  bool show = command != SW_HIDE && command != SW_MINIMIZE;
  if (show == wasVisible) return wasVisible;
  if (show)
    w->style |= WS_VISIBLE;
  else
    w->style &= ~WS_VISIBLE;
  // The style is already updated, so a handler that asks for the visibility gets the new state.
  ui::Dispatch(*w, WM_SHOWWINDOW, show, 0);
  if (show) {
    if (command == SW_SHOWNOACTIVATE || command == SW_SHOWNA) w->exStyle |= WS_EX_NOACTIVATE;
    Invalidate(*w, true);
  } else if (Tree().focus && (Tree().focus == window)) {
    Tree().focus = nullptr;
  }
  return wasVisible;
}

// A window counts as visible only if it and each ancestor up to its top-level window have the
// style. A visible button on a hidden page gives FALSE.
BOOL IsWindowVisible(HWND window) {
  for (Window* w = Tree().Get(window); w; w = w->IsChild() ? w->parent : nullptr)
    if (!w->Visible()) return FALSE;
  // Needed for a handle that is not in the tree: the loop above then never runs and finds no
  // hidden window.
  return Tree().Get(window) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  Window* w = Tree().Get(window);
  if (!w) return FALSE;
  bool wasDisabled = !w->Enabled();
  if (enable)
    w->style &= ~WS_DISABLED;
  else
    w->style |= WS_DISABLED;
  // True only on a real change: a disabled window being enabled (true and true) or an enabled one
  // being disabled (false and false). Repeated calls therefore send no second WM_ENABLE.
  if (wasDisabled == bool(enable)) {
    ui::Dispatch(*w, WM_ENABLE, WPARAM(enable), 0);
    if (!enable && Tree().focus == window) Tree().focus = nullptr;
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
  Window* w = Tree().Get(window);
  return w && w->Enabled() ? TRUE : FALSE;
}

// Stores the new rectangle first, so a WM_SIZE handler that reads the client area sees the new
// size. A pure move sends no message, and it asks for a paint only if the caller wants one.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  Window* w = Tree().Get(window);
  if (!w) return FALSE;
  bool resized = w->rect.Width() != width || w->rect.Height() != height;
  w->rect = CRect(x, y, x + std::max(width, 0), y + std::max(height, 0));
  if (resized) ui::Dispatch(*w, WM_SIZE, 0, MAKELPARAM(WORD(std::max(width, 0)), WORD(std::max(height, 0))));
  if (repaint || resized) Invalidate(*w, true);
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  Window* w = Tree().Get(window);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->rect.Width(), w->rect.Height()};
  return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  Window* w = Tree().Get(window);
  if (!w || !rect) return FALSE;
  *rect = ScreenRect(w);
  return TRUE;
}

// A client point (5, 5) in a window whose screen corner is (10, 66) becomes (15, 71).
// ScreenToClient subtracts the same corner.
BOOL ClientToScreen(HWND window, POINT* point) {
  Window* w = Tree().Get(window);
  if (!w || !point) return FALSE;
  CRect r = ScreenRect(w);
  point->x += r.left, point->y += r.top;
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  Window* w = Tree().Get(window);
  if (!w || !point) return FALSE;
  CRect r = ScreenRect(w);
  point->x -= r.left, point->y -= r.top;
  return TRUE;
}

// The converter takes a position and a size, so the corners are turned into width and height
// first. The dialog handle is unused because the base units are fixed for all dialogs.
BOOL MapDialogRect(HWND, RECT* rect) {
  if (!rect) return FALSE;
  *rect = ui::DialogUnitsToPixels(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  return TRUE;
}

// A child window gives its parent, a top-level window its owner, which may be null. GetWindow with
// GW_OWNER answers for top-level windows only.
HWND GetParent(HWND window) {
  Window* w = Tree().Get(window);
  if (!w) return nullptr;
  return w->IsChild() ? w->parent->Handle() : w->owner;
}

HWND GetWindow(HWND window, UINT relation) {
  Window* w = Tree().Get(window);
  if (!w) return nullptr;
  switch (relation) {
    case GW_OWNER:
      return w->IsChild() ? nullptr : w->owner;
    case GW_CHILD:
      return w->children.empty() ? nullptr : w->children.front()->Handle();
    // Follows the order of the parent's child list, which BringWindowToTop and SetParent change by
    // moving a window to the end. The last child gives null.
    case GW_HWNDNEXT: {
      if (!w->parent) return nullptr;
      auto& siblings = w->parent->children;
      auto it = std::find(siblings.begin(), siblings.end(), w);
      return it != siblings.end() && std::next(it) != siblings.end() ? (*std::next(it))->Handle() : nullptr;
    }
    default:
      return nullptr;
  }
}

// Accepts only a window that is already a child. Its rectangle is left as it is, so the same
// numbers now count from the new parent's corner. Naming the present parent just moves the window
// to the end of the list.
HWND SetParent(HWND child, HWND newParent) {
  Window* w = Tree().Get(child);
  Window* p = Tree().Get(newParent);
  if (!w || !p || !w->IsChild()) return nullptr;
  HWND old = w->parent->Handle();
  auto& siblings = w->parent->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
  w->parent = p;
  p->children.push_back(w);
  return old;
}

HWND GetFocus() { return Tree().focus; }

HWND SetFocus(HWND window) {
  ui::WindowTree& tree = Tree();
  HWND old = tree.focus;
  if (window && !tree.Get(window)) return nullptr;
  if (old == window) return old;
  // Set before either message goes out, so that a handler calling GetFocus already sees the new
  // owner.
  tree.focus = window;
  if (Window* o = tree.Get(old)) ui::Dispatch(*o, WM_KILLFOCUS, WPARAM(window), 0);
  // The WM_KILLFOCUS handler may have moved the focus or destroyed the window. Checking again
  // keeps a window that no longer has the focus from being told that it gained it.
  if (Window* n = tree.Get(window); n && tree.focus == window) ui::Dispatch(*n, WM_SETFOCUS, WPARAM(old), 0);
  return old;
}

// A handle that is not in the tree leaves the capture where it was; only ReleaseCapture clears it.
HWND SetCapture(HWND window) {
  HWND old = Tree().capture;
  if (Tree().Get(window)) Tree().capture = window;
  return old;
}

BOOL ReleaseCapture() {
  HWND old = Tree().capture;
  // Cleared before the message, so a handler that calls ReleaseCapture again finds no old window
  // and the calls do not recurse.
  Tree().capture = nullptr;
  if (Window* w = Tree().Get(old)) ui::Dispatch(*w, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return Tree().capture; }

// The end of the list is the top: the stack runs bottom first, and a child moves within its
// parent's list in the same way.
BOOL BringWindowToTop(HWND window) {
  Window* w = Tree().Get(window);
  if (!w) return FALSE;
  auto& order = w->IsChild() ? w->parent->children : Tree().stack;
  order.erase(std::remove(order.begin(), order.end(), w), order.end());
  order.push_back(w);
  return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  Window* w = Tree().Get(window);
  if (!w) return FALSE;
  CRect r = w->rect;
  if (!(flags & SWP_NOMOVE)) r = CRect(x, y, x + r.Width(), y + r.Height());
  // Builds on the left and top that the move step may just have changed, so moving and resizing in
  // one call agree. With SWP_NOMOVE the old corner is used.
  if (!(flags & SWP_NOSIZE)) r.right = r.left + std::max(width, 0), r.bottom = r.top + std::max(height, 0);
  if (r != w->rect) MoveWindow(window, r.left, r.top, r.Width(), r.Height(), TRUE);
  // MoveWindow can send WM_SIZE, and its handler may destroy the window, so the handle is checked
  // again before the later steps.
  if (!Tree().Get(window)) return FALSE;
  if (!(flags & SWP_NOZORDER) && (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST))
    BringWindowToTop(window);
  if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
  if (flags & SWP_SHOWWINDOW) ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNOACTIVATE : SW_SHOW);
  return TRUE;
}

BOOL SetForegroundWindow(HWND window) { return BringWindowToTop(window); }

HWND GetForegroundWindow() {
  Window* top = Tree().TopWindow();
  return top ? top->Handle() : nullptr;
}

LONG_PTR GetWindowLong(HWND window, int index) {
  Window* w = Tree().Get(window);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE:
      return LONG_PTR(w->style);
    case GWL_EXSTYLE:
      return LONG_PTR(w->exStyle);
    case GWL_ID:
      return w->id;
    case GWL_USERDATA:
      return w->userData;
    case DWL_MSGRESULT:
      return w->dialog ? w->dialog->messageResult : 0;
    case DWL_USER:
      return w->dialog ? w->dialog->user : 0;
    default:
      return 0;
  }
}

// Returns the previous value, so 0 may mean either an old value of 0 or a refused call. Style bits
// are written as they are: unlike ShowWindow and EnableWindow, this sends no message and asks for
// no repaint.
LONG_PTR SetWindowLong(HWND window, int index, LONG_PTR value) {
  Window* w = Tree().Get(window);
  if (!w) return 0;
  LONG_PTR old = GetWindowLong(window, index);
  switch (index) {
    case GWL_STYLE:
      w->style = DWORD(value);
      break;
    case GWL_EXSTYLE:
      w->exStyle = DWORD(value);
      break;
    case GWL_ID:
      w->id = int(value);
      break;
    case GWL_USERDATA:
      w->userData = value;
      break;
    case DWL_MSGRESULT:
      if (w->dialog) w->dialog->messageResult = value;
      break;
    case DWL_USER:
      if (w->dialog) w->dialog->user = value;
      break;
    default:
      return 0;
  }
  return old;
}

int GetDlgCtrlID(HWND window) {
  Window* w = Tree().Get(window);
  return w ? w->id : 0;
}

// Searches direct children only, in list order, and returns the first match when several share an
// id.
HWND GetDlgItem(HWND dialog, int id) {
  Window* d = Tree().Get(dialog);
  if (!d) return nullptr;
  for (Window* child : d->children)
    if (child->id == id) return child->Handle();
  return nullptr;
}

// The rectangle is ignored: a window is always marked for painting as a whole.
BOOL InvalidateRect(HWND window, const RECT*, BOOL erase) {
  Window* w = Tree().Get(window);
  if (!w) return FALSE;
  Invalidate(*w, erase);
  return TRUE;
}

BOOL UpdateWindow(HWND window) {
  Window* w = Tree().Get(window);
  if (!w) return FALSE;
  // A nonzero painting count means a drawing context is already open, so a paint is not started
  // inside another one.
  if (!w->paintPending || w->painting) return TRUE;
  if (!IsWindowVisible(window)) return TRUE;  // painted when it shows
  ui::Dispatch(*w, WM_PAINT, 0, 0);
  // Looked up again because the procedure may have destroyed the window. Clearing the flags here
  // also stops the requests of a procedure that handled WM_PAINT without clearing them itself.
  if (Window* again = Tree().Get(window)) again->paintPending = again->erasePending = false;
  return TRUE;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  ui::WindowTree& tree = Tree();
  if (window && !tree.Get(window)) return 0;
  // Without a window the caller's id is replaced by a fresh one, the first being 0x7F01. The
  // caller must keep the returned id to stop the timer.
  if (!window) id = ++tree.nextThreadTimer;
  ui::Timer timer;
  timer.periodMs = std::max<UINT>(elapseMs, 1);
  timer.dueMs = ui::Loop::Get().NowMs() + timer.periodMs;
  timer.procedure = proc;
  // The key is window and id together, so setting the same pair again replaces the period, due
  // time and procedure instead of adding a second timer.
  tree.timers[ui::TimerKey{NumberFromHandle(window), id}] = timer;
  // 0 would read as failure, so a window timer with id 0 reports 1. It is still stored under 0,
  // and KillTimer needs that id.
  return window ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  return Tree().timers.erase(ui::TimerKey{NumberFromHandle(window), id}) ? TRUE : FALSE;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCWSTR text) { return SetWindowText(GetDlgItem(dialog, id), text); }

UINT GetDlgItemText(HWND dialog, int id, LPWSTR buffer, int maxCount) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) {
    // Leaves an empty string when the control does not exist, so the caller does not read old
    // buffer contents.
    if (buffer && maxCount > 0) buffer[0] = 0;
    return 0;
  }
  return UINT(GetWindowText(item, buffer, maxCount));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The same bits read two ways: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when not.
  std::wstring text = isSigned ? std::to_wstring(int(value)) : std::to_wstring(value);
  return SetDlgItemText(dialog, id, text.c_str());
}

// Accepts spaces, an optional minus when signed, digits and spaces again, and nothing else: "12a"
// fails. A returned 0 is ambiguous, so callers who care must pass translated.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  std::wstring text = GetWindowTextString(item);
  size_t i = 0;
  while (i < text.size() && text[i] == L' ') ++i;
  bool negative = false;
  if (isSigned && i < text.size() && text[i] == L'-') negative = true, ++i;
  if (i >= text.size() || text[i] < L'0' || text[i] > L'9') return 0;
  unsigned long long value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + unsigned(text[i] - L'0');
    // Checked after each digit, so the 64-bit value cannot overflow however long the text is. The
    // signed limit is one above the largest int because -2147483648 is valid; the same digits
    // without a minus are refused further down.
    if (value > (isSigned ? 0x80000000ull : 0xFFFFFFFFull)) return 0;  // does not fit: not translated
  }
  while (i < text.size() && text[i] == L' ') ++i;
  if (i != text.size()) return 0;
  if (isSigned && !negative && value > 0x7FFFFFFFull) return 0;
  if (translated) *translated = TRUE;
  // Negated in 64 bits, where 2147483648 has a negative counterpart. "-12" comes back as
  // 0xFFFFFFF4, and the caller casts it to int.
  return negative ? UINT(-int64_t(value)) : UINT(value);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessage(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return UINT(SendMessage(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

// Both ends of the id range are included. Each button in it is set or cleared, so a checkId
// outside the range leaves them all unchecked.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  Window* d = Tree().Get(dialog);
  if (!d) return FALSE;
  std::vector<HWND> buttons;
  for (Window* child : d->children)
    if (child->id >= firstId && child->id <= lastId) buttons.push_back(child->Handle());
  // Works on copied handles, since a procedure reacting to BM_SETCHECK could alter the child list
  // while it is being walked.
  for (HWND h : buttons)
    SendMessage(h, BM_SETCHECK, GetDlgCtrlID(h) == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}
