#pragma once
// CWnd: the MFC-style object over a window of the tree. A CWnd attached to a window
// receives its messages in WindowProc, which calls the virtual handlers (OnTimer,
// OnPaint, ...) and the handlers bound to commands and notifications:
//
//   BindClicked(IDC_ACTION, [this] { OnAction(); });
//   BindCommand(IDC_PORT, CBN_SELCHANGE, [this] { OnPortChanged(); });
//   BindNotify(IDC_LIST, LVN_ITEMCHANGED, [this](NMHDR* nm, LRESULT*) { OnItemChanged(nm); });
//
// A notification goes first to the child control's own object (OnChildNotify, MFC's
// reflection), then to the bound handlers of the parent.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/WinApi.h"

class CWnd {
 public:
  CWnd();
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  // The object attached to the window, or a plain wrapper of the window's kind owned by
  // the window (valid while the window lives); nullptr for a dead handle.
  static CWnd* FromHandle(HWND window);
  // Called by the tree when the window is destroyed under the object.
  static void DetachFromDestroyedWindow(CWnd* object);

  // Creates a window of a registered or built-in class and attaches this object to it.
  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent,
                UINT id);
  // Routes the window's messages to this object; the previous procedure stays the default.
  BOOL SubclassWindow(HWND window);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();
  virtual BOOL DestroyWindow();

  // Window state.
  void SetWindowText(const std::wstring& text);
  std::wstring GetWindowText() const;
  int GetWindowText(LPWSTR buffer, int maxCount) const;
  int GetWindowTextLength() const;
  BOOL ShowWindow(int command);
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowVisible() const;
  BOOL IsWindowEnabled() const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
  void GetClientRect(RECT* rect) const;
  void GetWindowRect(RECT* rect) const;
  void ScreenToClient(POINT* point) const;
  void ScreenToClient(RECT* rect) const;
  void ClientToScreen(POINT* point) const;
  void ClientToScreen(RECT* rect) const;
  CWnd* GetParent() const;
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  void SetDlgItemText(int id, const std::wstring& text);
  std::wstring GetDlgItemText(int id) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int firstId, int lastId, int checkId);
  DWORD GetStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  CWnd* SetFocus();
  static CWnd* GetFocus();
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  // The window's big or small icon (WM_SETICON); returns the icon it replaces.
  HICON SetIcon(HICON icon, BOOL bigIcon);
  HICON GetIcon(BOOL bigIcon) const;
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr);
  BOOL KillTimer(UINT_PTR id);
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
  void UpdateWindow();
  void RedrawWindow();  // invalidates and paints at once
  CDC* GetDC();
  int ReleaseDC(CDC* dc);
  CWnd* SetCapture();
  int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = MB_OK);
  void BeginWaitCursor();
  void EndWaitCursor();

  // Handlers bound at run time (usually in the constructor or OnInitDialog).
  void BindCommand(int id, WORD code, std::function<void()> handler);
  void BindClicked(int id, std::function<void()> handler) { BindCommand(id, BN_CLICKED, std::move(handler)); }
  void BindNotify(int id, UINT code, std::function<void(NMHDR*, LRESULT*)> handler);
  // A message with no virtual handler of its own (WM_USER + n, registered messages).
  void BindMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler);
  // Notifications this control sends to its parent, handled by the control itself.
  void BindReflectedCommand(WORD code, std::function<void()> handler);
  void BindReflectedNotify(UINT code, std::function<void(NMHDR*, LRESULT*)> handler);

 protected:
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The previous procedure (the control's own, or the default) with the current message.
  LRESULT Default();
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A notification of this control to its parent; TRUE when handled here.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual int OnCreate(CREATESTRUCT* create);
  virtual void OnDestroy();
  virtual void OnTimer(UINT_PTR id);
  virtual void OnPaint();
  virtual BOOL OnEraseBkgnd(CDC* dc);
  virtual void OnLButtonDown(UINT flags, CPoint point);
  virtual void OnLButtonUp(UINT flags, CPoint point);
  virtual void OnMouseMove(UINT flags, CPoint point);
  virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
  virtual void OnHScroll(UINT code, UINT position, CWnd* control);
  virtual void OnVScroll(UINT code, UINT position, CWnd* control);
  virtual void OnSize(UINT type, int cx, int cy);
  virtual void OnSetFocus(CWnd* old);
  virtual void OnKillFocus(CWnd* next);
  virtual void OnDrawItem(int id, LPDRAWITEMSTRUCT draw);
  // After the window is gone (MFC's PostNcDestroy): a modeless object may delete itself.
  virtual void PostNcDestroy() {}

  // Attaches this object as the window's handler (used by Create, dialogs and sheets).
  void AttachObject(HWND window);

 public:
  // The procedure that routes a window's messages to this object (for the layer's own
  // window builders: dialogs, sheets and pages).
  std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> ObjectProcedure();

 private:
  struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  struct CommandBinding {
    int id;
    WORD code;
    std::function<void()> handler;
  };
  struct NotifyBinding {
    int id;
    UINT code;
    std::function<void(NMHDR*, LRESULT*)> handler;
  };
  struct MessageBinding {
    UINT message;
    std::function<LRESULT(WPARAM, LPARAM)> handler;
  };
  LRESULT Route(UINT message, WPARAM wParam, LPARAM lParam);

  std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> previous_;
  std::vector<CurrentMessage> current_;
  std::vector<CommandBinding> commands_;
  std::vector<NotifyBinding> notifies_;
  std::vector<MessageBinding> messages_;
  std::vector<CommandBinding> reflectedCommands_;
  std::vector<NotifyBinding> reflectedNotifies_;
  std::shared_ptr<bool> alive_;  // shared with the window's procedure: false once this object is gone
  bool inWaitCursor_ = false;
};

using POSITION = void*;
