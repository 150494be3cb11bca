#pragma once
// The live window tree: one Window per window handle, owned by the tree, touched only on
// the user-interface thread. Win32 functions (WinApi.h) and MFC-style classes both work on
// these nodes; snapshots are built from them.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "gfx/Bitmap.h"
#include "ui/Snapshot.h"
#include "ui/WinApi.h"

class CWnd;

namespace ui {

struct ButtonData {
  int check = BST_UNCHECKED;
};
struct EditData {
  int limit = 0;  // 0: no limit
  wchar_t passwordChar = 0;
  std::wstring cueBanner;  // shown greyed while the edit is empty
};
struct ComboData {
  std::vector<std::wstring> items;
  std::vector<LPARAM> itemData;
  int selected = -1;
  int limit = 0;
  bool dropped = false;
};
struct ListColumn {
  std::wstring title;
  int width = 0;
  int format = LVCFMT_LEFT;
};
struct ListRow {
  std::vector<std::wstring> texts;  // one per column, column 0 first
  std::vector<bool> onDemand;       // the text is asked of the parent (LPSTR_TEXTCALLBACK)
  int image = -1;                   // I_IMAGECALLBACK: asked of the parent
  LPARAM data = 0;
  UINT state = 0;  // LVIS_SELECTED, LVIS_FOCUSED
};
struct ListViewData {
  std::vector<ListColumn> columns;
  std::vector<ListRow> rows;
  int selectionMark = -1;
  int topIndex = 0;
  int rowHeight = 17;
  DWORD exStyle = 0;
  HWND header = nullptr;
  CImageList* imageLists[3] = {nullptr, nullptr, nullptr};  // normal, small, state (not owned)
};
struct HeaderItem {
  std::wstring text;
  int width = 0;
  int format = HDF_LEFT | HDF_STRING;
  LPARAM data = 0;
};
struct HeaderData {
  std::vector<HeaderItem> items;
};
struct TabData {
  std::vector<std::wstring> tabs;
  std::vector<LPARAM> itemData;
  int selected = -1;
};
struct SliderData {
  int min = 0, max = 100, position = 0;
};
struct UpDownData {
  int min = 0, max = 100, position = 0;
  HWND buddy = nullptr;
};
struct MessageBoxData {
  std::wstring caption;
  UINT type = MB_OK;
};
struct SheetData {
  std::vector<std::wstring> pages;
  int active = -1;
};
using ControlData = std::variant<std::monostate, ButtonData, EditData, ComboData, ListViewData, HeaderData,
                                 TabData, SliderData, UpDownData, MessageBoxData, SheetData>;

// What dialogs (and sheets, pages and message boxes) add to a window.
struct DialogData {
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  bool fullScreen = false;
  bool okButton = true;
  DLGPROC procedure = nullptr;
  LONG_PTR messageResult = 0;    // DWL_MSGRESULT
  LONG_PTR user = 0;             // DWL_USER
  HWND disabledOwner = nullptr;  // the owner this modal dialog disabled, enabled again at its end
};

using WindowProcedure = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

class Window {
 public:
  uint32_t number = 0;
  WindowKind kind = WindowKind::Custom;
  std::wstring className;
  int id = 0;
  std::wstring text;
  DWORD style = 0;
  DWORD exStyle = 0;
  CRect rect;  // pixels, in the parent's client coordinates (screen coordinates for top-level)
  Window* parent = nullptr;
  HWND owner = nullptr;
  std::vector<Window*> children;
  WindowProcedure procedure;
  CWnd* object = nullptr;             // the MFC-style object attached to this window
  std::unique_ptr<CWnd> plainObject;  // handed out by CWnd::FromHandle when none is attached
  LONG_PTR userData = 0;
  COLORREF background = RGB(255, 255, 255);
  HFONT font = nullptr;
  HICON icons[2] = {nullptr, nullptr};  // ICON_SMALL, ICON_BIG (WM_SETICON)
  ControlData data;
  std::optional<DialogData> dialog;

  // Painting: a window that paints itself draws on its surface; the revision grows with
  // every paint so that front-ends know when to fetch the pixels again.
  std::shared_ptr<gfx::Bitmap> surface;
  uint64_t surfaceRevision = 0;
  std::shared_ptr<const gfx::Bitmap> publishedPixels;
  uint64_t publishedRevision = 0;
  bool paintPending = false;
  bool erasePending = false;
  int painting = 0;  // BeginPaint/GetDC contexts open on the surface

  bool destroyed = false;

  HWND Handle() const { return HandleFromNumber(number); }
  bool Visible() const { return (style & WS_VISIBLE) != 0; }
  bool Enabled() const { return (style & WS_DISABLED) == 0; }
  bool IsChild() const { return (style & WS_CHILD) != 0 && parent != nullptr; }
  template <class T>
  T* Data() {
    return std::get_if<T>(&data);
  }
  Window* TopLevel();
  // The surface at the client size, created (white) or resized (cleared) when needed.
  gfx::Bitmap& EnsureSurface();
  void SurfaceChanged() { ++surfaceRevision; }
};

struct TimerKey {
  uint32_t window;
  UINT_PTR id;
  bool operator<(const TimerKey& o) const { return window != o.window ? window < o.window : id < o.id; }
};
struct Timer {
  UINT periodMs = 0;
  uint64_t dueMs = 0;
  TIMERPROC procedure = nullptr;
};

struct RegisteredClass {
  WNDCLASS info;
  std::wstring name;
};

// The one window tree of the process.
class WindowTree {
 public:
  std::unordered_map<uint32_t, std::shared_ptr<Window>> windows;
  std::vector<Window*> stack;  // top-level windows, bottom first
  std::map<std::wstring, RegisteredClass> classes;
  std::map<TimerKey, Timer> timers;
  HWND focus = nullptr;
  HWND capture = nullptr;
  uint32_t nextNumber = 1;
  UINT_PTR nextThreadTimer = 0x7F00;

  Window* Get(HWND handle) const;
  std::shared_ptr<Window> Hold(HWND handle) const;  // keeps the node alive across a call
  Window* TopWindow() const;                        // the top-level window that takes input
};

WindowTree& Tree();

// Sends a message to a live window; the node stays alive while its procedure runs even if
// the window is destroyed meanwhile.
LRESULT Dispatch(Window& window, UINT message, WPARAM wParam, LPARAM lParam);

// Notifications from a control to its parent.
LRESULT NotifyCommand(Window& control, WORD code);
LRESULT NotifyParent(Window& control, NMHDR& header);

// The procedure of a built-in control kind; nullptr for kinds without one.
WNDPROC BuiltInProcedure(WindowKind kind);

// Dialog units of a template to pixels.
CRect DialogUnitsToPixels(int x, int y, int cx, int cy);
Rect PixelsToDialogUnits(const CRect& r);

// Screen layout: the handheld's 240 x 320 screen with a caption bar at the top and a
// menu bar at the bottom; dialogs fill the space between.
constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;
constexpr int kCaptionHeight = 26;
constexpr int kMenuBarHeight = 26;
constexpr int kSheetTabHeight = 20;
CRect WorkArea();

}  // namespace ui
