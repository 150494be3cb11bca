/*
 * Connects C++ objects to windows of the tree and turns raw messages into virtual calls and bound
 * handlers. An object gets its window by creating it, by subclassing it, or through the first
 * message that reaches ObjectProcedure. From there Route records the message and calls WindowProc,
 * which offers notifications to the child's object first, then to this object's bindings, and
 * passes what is left to the previous procedure. Handlers may send messages, bind more handlers or
 * delete the object, so the dispatch code works on copies and checks the shared alive_ flag before
 * touching members again.
 */
#include "ui/CWnd.h"

#include "ui/AfxControls.h"
#include "ui/Loop.h"
#include "ui/Window.h"
#include "ui/WindowCreate.h"

using ui::Tree;
using ui::Window;

namespace {

// A wrapper of the right class for a window that has no object of its own, so that
// GetDlgItem(id) may be cast to the control's class as in MFC.
std::unique_ptr<CWnd> PlainWrapper(ui::WindowKind kind) {
  // Callers cast the result, so the class made here must fit the window kind. The four button
  // kinds share CButton, and a kind without a case gets a bare CWnd.
  switch (kind) {
    case ui::WindowKind::Static:
      return std::make_unique<CStatic>();
    case ui::WindowKind::Button:
    case ui::WindowKind::CheckBox:
    case ui::WindowKind::RadioButton:
    case ui::WindowKind::GroupBox:
      return std::make_unique<CButton>();
    case ui::WindowKind::Edit:
      return std::make_unique<CEdit>();
    case ui::WindowKind::ComboBox:
      return std::make_unique<CComboBox>();
    case ui::WindowKind::ListView:
      return std::make_unique<CListCtrl>();
    case ui::WindowKind::Header:
      return std::make_unique<CHeaderCtrl>();
    case ui::WindowKind::Tab:
      return std::make_unique<CTabCtrl>();
    case ui::WindowKind::Slider:
      return std::make_unique<CSliderCtrl>();
    case ui::WindowKind::UpDown:
      return std::make_unique<CSpinButtonCtrl>();
    default:
      return std::make_unique<CWnd>();
  }
}

}  // namespace

CWnd::CWnd() : alive_(std::make_shared<bool>(true)) {}

// Clears the alive flag first, so a procedure still installed in a window falls back to
// ::DefWindowProc instead of calling into this object. A wait cursor left on is ended here to keep
// the loop's begin and end calls paired.
CWnd::~CWnd() {
  *alive_ = false;
  if (inWaitCursor_) ui::Loop::Get().EndWait();
  if (!m_hWnd) return;
  Window* w = Tree().Get(m_hWnd);
  if (w && w->object == this) {
    HWND handle = m_hWnd;
    // Detaching before the destruction clears w->object, so the window no longer leads back to an
    // object whose derived parts are already gone.
    UnsubclassWindow();
    // An object that goes while its window lives takes the window with it, as MFC's does.
    ::DestroyWindow(handle);
  } else if (w && w->plainObject.get() != this) {
    m_hWnd = nullptr;
  }
}

// An attached object takes precedence over a plain wrapper. The wrapper is made on first request
// and kept by the window, so repeated calls return the same pointer. It only carries the handle:
// the window's procedure is not replaced, and its messages do not pass through the wrapper.
CWnd* CWnd::FromHandle(HWND window) {
  Window* w = Tree().Get(window);
  if (!w) return nullptr;
  if (w->object) return w->object;
  if (!w->plainObject) {
    w->plainObject = PlainWrapper(w->kind);
    w->plainObject->m_hWnd = window;
  }
  return w->plainObject.get();
}

void CWnd::DetachFromDestroyedWindow(CWnd* object) {
  if (!object) return;
  object->m_hWnd = nullptr;
  object->previous_ = nullptr;
  // Comes last because an override may delete the object; no member is touched after it.
  object->PostNcDestroy();
}

// The closure holds a raw this and its own share of the alive flag. The flag outlives the object,
// so it can be tested before this is used.
std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> CWnd::ObjectProcedure() {
  std::shared_ptr<bool> alive = alive_;
  return [this, alive](HWND h, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (!*alive) return ::DefWindowProc(h, message, wParam, lParam);
    // Attaching on the first message gives handlers that run during creation, such as OnCreate, a
    // valid m_hWnd.
    if (!m_hWnd) AttachObject(h);  // the first message of a window this object creates
    return Route(message, wParam, lParam);
  };
}

void CWnd::AttachObject(HWND window) {
  m_hWnd = window;
  if (Window* w = Tree().Get(window)) {
    w->object = this;
    if (w->plainObject) {
      // Pointers to the plain wrapper from earlier FromHandle or GetDlgItem calls end here and
      // must be fetched again. With its handle cleared, the wrapper's destructor returns without
      // looking at the window.
      w->plainObject->m_hWnd = nullptr;
      w->plainObject.reset();
    }
  }
}

// Keeps a stack of messages because sends can nest. If OnTimer sends WM_SIZE, the stack holds two
// entries; Default called in OnSize uses the WM_SIZE one, and after the pop the timer message is
// current again.
LRESULT CWnd::Route(UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<bool> alive = alive_;
  current_.push_back({message, wParam, lParam});
  LRESULT result = WindowProc(message, wParam, lParam);
  // A handler may have deleted this object, and current_ with it; the local share of the flag
  // tells whether the pop is still allowed.
  if (*alive) current_.pop_back();
  return result;
}

BOOL CWnd::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, className, text, style, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id) {
  // One object serves one window at a time, so a second create fails and leaves the first window
  // as it was.
  if (m_hWnd) return FALSE;
  ui::NewWindow spec;
  if (!className || !ui::ResolveClass(className, style, spec)) return FALSE;
  // The class's own procedure must be saved before it is overwritten, and before the window
  // exists, since messages sent during creation may already need it through Default.
  previous_ = spec.procedure;
  spec.procedure = ObjectProcedure();
  spec.text = text ? text : L"";
  spec.style = style;
  spec.exStyle = exStyle;
  spec.rect = CRect(rect);
  spec.parent = parent ? parent->m_hWnd : nullptr;
  // The id has a meaning for child windows only; others get 0.
  spec.id = (style & WS_CHILD) ? int(id) : 0;
  Window* w = ui::CreateNode(std::move(spec));
  if (!w) {
    previous_ = nullptr;
    m_hWnd = nullptr;
    return FALSE;
  }
  // Covers a window that sent no message while it was created, where the procedure had no chance
  // to attach.
  if (!m_hWnd) AttachObject(w->Handle());
  return TRUE;
}

BOOL CWnd::SubclassWindow(HWND window) {
  Window* w = Tree().Get(window);
  // Refuses a dead handle, an object that already has a window, and a window that already has an
  // object, so previous_ is never overwritten while in use.
  if (!w || m_hWnd || w->object) return FALSE;
  previous_ = w->procedure;
  w->procedure = ObjectProcedure();
  AttachObject(window);
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  return parent ? SubclassWindow(::GetDlgItem(parent->m_hWnd, int(id))) : FALSE;
}

// Puts the saved procedure back if there was one and returns the handle, which stays a live
// window. If another object is attached to the window, the window is left alone and only this
// object forgets it.
HWND CWnd::UnsubclassWindow() {
  HWND handle = m_hWnd;
  if (Window* w = Tree().Get(handle); w && w->object == this) {
    if (previous_) w->procedure = previous_;
    w->object = nullptr;
  }
  previous_ = nullptr;
  m_hWnd = nullptr;
  return handle;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

void CWnd::SetWindowText(const std::wstring& text) { ::SetWindowText(m_hWnd, text.c_str()); }
std::wstring CWnd::GetWindowText() const { return GetWindowTextString(m_hWnd); }
int CWnd::GetWindowText(LPWSTR buffer, int maxCount) const {
  return ::GetWindowText(m_hWnd, buffer, maxCount);
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(const RECT& r, BOOL repaint) {
  ::MoveWindow(m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, repaint);
}
void CWnd::GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::ScreenToClient(POINT* point) const { ::ScreenToClient(m_hWnd, point); }
void CWnd::ScreenToClient(RECT* rect) const {
  // Both corners are converted on their own. With the client origin at screen (100, 50), the
  // rectangle (110, 60, 150, 90) becomes (10, 10, 50, 40), the same size.
  POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
  ::ScreenToClient(m_hWnd, &a);
  ::ScreenToClient(m_hWnd, &b);
  *rect = RECT{a.x, a.y, b.x, b.y};
}
void CWnd::ClientToScreen(POINT* point) const { ::ClientToScreen(m_hWnd, point); }
void CWnd::ClientToScreen(RECT* rect) const {
  POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
  ::ClientToScreen(m_hWnd, &a);
  ::ClientToScreen(m_hWnd, &b);
  *rect = RECT{a.x, a.y, b.x, b.y};
}
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
void CWnd::SetDlgItemText(int id, const std::wstring& text) { ::SetDlgItemText(m_hWnd, id, text.c_str()); }
std::wstring CWnd::GetDlgItemText(int id) const { return GetWindowTextString(::GetDlgItem(m_hWnd, id)); }
void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}
void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
  ::CheckRadioButton(m_hWnd, firstId, lastId, checkId);
}
DWORD CWnd::GetStyle() const { return DWORD(::GetWindowLong(m_hWnd, GWL_STYLE)); }
// Returns TRUE only if the style changed, and repaints only then. Bits are removed before others
// are added, so a bit in both masks ends up set: style 5 with remove 1 and add 2 gives 6.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  if (!Tree().Get(m_hWnd)) return FALSE;
  DWORD style = GetStyle();
  DWORD next = (style & ~remove) | add;
  if (next == style) return FALSE;
  ::SetWindowLong(m_hWnd, GWL_STYLE, LONG_PTR(next));
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return TRUE;
}
// The returned object stands for the window that had the focus before, not for this one.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
// The message carries a CFont pointer, not a GDI handle; GetFont casts it back the same way.
void CWnd::SetFont(CFont* font, BOOL redraw) { ::SendMessage(m_hWnd, WM_SETFONT, WPARAM(font), redraw); }
CFont* CWnd::GetFont() const { return reinterpret_cast<CFont*>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)); }
HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
  return reinterpret_cast<HICON>(
      ::SendMessage(m_hWnd, WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, LPARAM(icon)));
}
HICON CWnd::GetIcon(BOOL bigIcon) const {
  return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_GETICON, bigIcon ? ICON_BIG : ICON_SMALL, 0));
}
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  return ::SetTimer(m_hWnd, id, elapseMs, proc);
}
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(const RECT* rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
void CWnd::RedrawWindow() {
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  ::UpdateWindow(m_hWnd);
}
CDC* CWnd::GetDC() { return ::GetDC(m_hWnd); }
int CWnd::ReleaseDC(CDC* dc) { return ::ReleaseDC(m_hWnd, dc); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
int CWnd::MessageBox(LPCWSTR text, LPCWSTR caption, UINT type) {
  return ::MessageBox(m_hWnd, text, caption, type);
}
// The flag makes repeated calls count once per object: two begins need a single end, and an extra
// end does nothing.
void CWnd::BeginWaitCursor() {
  if (!inWaitCursor_) ui::Loop::Get().BeginWait();
  inWaitCursor_ = true;
}
void CWnd::EndWaitCursor() {
  if (inWaitCursor_) ui::Loop::Get().EndWait();
  inWaitCursor_ = false;
}

// Bindings are searched in the order they were added and the search stops at the first match, so a
// second binding for the same id and code is not reached.
void CWnd::BindCommand(int id, WORD code, std::function<void()> handler) {
  commands_.push_back({id, code, std::move(handler)});
}
void CWnd::BindNotify(int id, UINT code, std::function<void(NMHDR*, LRESULT*)> handler) {
  notifies_.push_back({id, code, std::move(handler)});
}
// Consulted only for messages without a case in CWnd::WindowProc. A binding for WM_TIMER, for
// example, would not run, as that goes to OnTimer.
void CWnd::BindMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler) {
  messages_.push_back({message, std::move(handler)});
}
// The id is stored as 0 and not compared: the control is handling its own notification, so the
// code alone decides.
void CWnd::BindReflectedCommand(WORD code, std::function<void()> handler) {
  reflectedCommands_.push_back({0, code, std::move(handler)});
}
void CWnd::BindReflectedNotify(UINT code, std::function<void(NMHDR*, LRESULT*)> handler) {
  reflectedNotifies_.push_back({0, code, std::move(handler)});
}

LRESULT CWnd::Default() {
  if (current_.empty()) return 0;
  // Copied because the call below may route nested messages, which can move the vector's storage.
  // Outside a message the stack is empty and the result is 0.
  CurrentMessage m = current_.back();
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (previous_) {
    // The procedure may destroy or unsubclass the window, which clears previous_ while it is
    // running; the local copy stays valid until it returns.
    auto previous = previous_;
    return previous(m_hWnd, message, wParam, lParam);
  }
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Handles only commands and notifications. For the draw and scroll messages that WindowProc also
// offers to a child, it returns FALSE and the parent goes on, unless the control's class overrides
// it.
BOOL CWnd::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    // The code travels in the high word of wParam; the caller passes it in lParam's place
    // for commands (see OnCommand).
    for (const CommandBinding& b : reflectedCommands_)
      if (b.code == WORD(lParam)) {
        auto handler = b.handler;
        handler();
        return TRUE;
      }
    return FALSE;
  }
  if (message == WM_NOTIFY) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    for (const NotifyBinding& b : reflectedNotifies_)
      if (nm && b.code == nm->code) {
        auto handler = b.handler;
        handler(nm, result);
        return TRUE;
      }
  }
  return FALSE;
}

// Splits wParam into id and code: 0x000103E9 is id 1001 with code 1. A nonzero lParam is the
// control's handle, and that control's attached object may take the command before the bindings
// here see it.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  int id = LOWORD(wParam);
  WORD code = HIWORD(wParam);
  if (HWND control = reinterpret_cast<HWND>(lParam)) {
    Window* w = Tree().Get(control);
    // Plain wrappers are not asked, only attached objects. The test against this keeps a window
    // from reflecting its own message to itself.
    if (w && w->object && w->object != this) {
      LRESULT ignored = 0;
      if (w->object->OnChildNotify(WM_COMMAND, wParam, LPARAM(code), &ignored)) return TRUE;
    }
  }
  for (const CommandBinding& b : commands_)
    if (b.id == id && b.code == code) {
      auto handler = b.handler;  // a handler may bind more handlers
      handler();
      return TRUE;
    }
  return FALSE;
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  if (!nm) return FALSE;
  Window* w = Tree().Get(nm->hwndFrom);
  // The child's object and the bindings share one result pointer, so whichever handles the
  // notification sets the value WindowProc returns.
  if (w && w->object && w->object != this && w->object->OnChildNotify(WM_NOTIFY, wParam, lParam, result))
    return TRUE;
  for (const NotifyBinding& b : notifies_)
    if (b.id == int(nm->idFrom) && b.code == nm->code) {
      auto handler = b.handler;
      handler(nm, result);
      return TRUE;
    }
  return FALSE;
}

// The base handlers pass the current message on with its original parameters. An override that
// does not call its base, or Default, suppresses the control's built-in behaviour for that
// message.
int CWnd::OnCreate(CREATESTRUCT*) { return int(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return BOOL(Default()); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CWnd*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CWnd*) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // An unhandled command leaves the switch and still reaches the previous procedure.
      if (OnCommand(wParam, lParam)) return 0;
      break;
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (OnNotify(wParam, lParam, &result)) return result;
      break;
    }
    case WM_DRAWITEM: {
      auto* draw = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
      Window* child = draw ? Tree().Get(draw->hwndItem) : nullptr;
      // Starts as TRUE, so a child that draws itself without setting a result still reports the
      // message as handled.
      LRESULT result = TRUE;
      if (child && child->object && child->object != this &&
          child->object->OnChildNotify(message, wParam, lParam, &result))
        return result;
      OnDrawItem(int(wParam), draw);
      return TRUE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
      // The handle is null when the window's own scroll bar sent the message. For a control, its
      // object gets the first chance to handle it.
      HWND control = reinterpret_cast<HWND>(lParam);
      Window* child = Tree().Get(control);
      LRESULT result = 0;
      if (child && child->object && child->object != this &&
          child->object->OnChildNotify(message, wParam, lParam, &result))
        return result;
      // The code is in the low word and the position in the high word: 0x00320005 is code 5 at
      // position 50. The position has 16 bits, so it cannot exceed 65535.
      if (message == WM_HSCROLL)
        OnHScroll(LOWORD(wParam), HIWORD(wParam), FromHandle(control));
      else
        OnVScroll(LOWORD(wParam), HIWORD(wParam), FromHandle(control));
      return 0;
    }
    case WM_CREATE:
      return OnCreate(reinterpret_cast<CREATESTRUCT*>(lParam));
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_TIMER:
      OnTimer(UINT_PTR(wParam));
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      return OnEraseBkgnd(reinterpret_cast<CDC*>(wParam));
    case WM_LBUTTONDOWN:
      // The coordinates are read as signed words, because a captured mouse can be left of or above
      // the client area: 0xFFFB means -5, not 65531.
      OnLButtonDown(UINT(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(UINT(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(UINT(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    case WM_KEYDOWN:
      // Overrides receive a repeat count of 1 and flags of 0 whatever lParam holds; Default still
      // forwards the real lParam.
      OnKeyDown(UINT(wParam), 1, 0);
      return 0;
    case WM_SIZE:
      // The client width is in the low word and the height in the high word: 0x00F00140 is 320 by
      // 240.
      OnSize(UINT(wParam), LOWORD(uintptr_t(lParam)), HIWORD(uintptr_t(lParam)));
      return 0;
    case WM_SETFOCUS:
      OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
      return 0;
    case WM_KILLFOCUS:
      OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
      return 0;
    default:
      for (const MessageBinding& b : messages_)
        if (b.message == message) {
          auto handler = b.handler;
          // The handler's return value is the message's result, and the previous procedure does
          // not see the message unless the handler calls Default.
          return handler(wParam, lParam);
        }
      break;
  }
  return DefWindowProc(message, wParam, lParam);
}
