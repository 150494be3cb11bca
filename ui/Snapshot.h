#pragma once
// What a front-end sees of the user interface: an immutable picture of the window stack,
// published by the loop after every handled event and whenever the wait cursor turns on
// or off. Plain values only (no handles into the live tree), so any thread may read it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "gfx/Bitmap.h"

namespace ui {

enum class WindowKind : uint8_t {
  Static,
  Button,
  CheckBox,
  RadioButton,
  GroupBox,
  Edit,
  ComboBox,
  ListView,
  Header,
  Tab,
  Slider,
  UpDown,
  Custom,  // a window of a registered class that paints itself
  Dialog,
  PropertySheet,
  PropertyPage,
  MessageBox,
};
std::string_view KindName(WindowKind kind);  // "static", "checkbox", "listview", ...
std::optional<WindowKind> KindFromName(std::string_view name);

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

struct StaticState {
  int align = 0;  // 0 left, 1 centre, 2 right
  int image = 0;  // icon or bitmap resource shown by an icon/bitmap static; 0 none
  bool operator==(const StaticState&) const = default;
};
struct ButtonState {
  int check = 0;  // BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE
  bool defaultButton = false;
  bool operator==(const ButtonState&) const = default;
};
struct EditState {
  int maxLength = 0;      // 0: no limit set
  bool password = false;  // the snapshot's text is then a mask, never the typed text
  bool digitsOnly = false;
  bool readOnly = false;
  bool multiline = false;
  int align = 0;
  std::wstring hint;  // the cue banner an empty edit shows
  bool operator==(const EditState&) const = default;
};
struct ComboState {
  bool editable = false;  // editable drop-down; otherwise a drop-down list
  bool sorted = false;
  std::vector<std::wstring> items;
  int selected = -1;
  int maxLength = 0;  // of the edit part; 0: no limit set
  bool operator==(const ComboState&) const = default;
};
struct ListColumnState {
  std::wstring title;
  int width = 0;
  int format = 0;  // LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_CENTER
  bool operator==(const ListColumnState&) const = default;
};
struct ListItemState {
  std::vector<std::wstring> texts;  // column 0 first
  int image = -1;
  bool selected = false;
  bool focused = false;
  bool cut = false;  // LVIS_CUT: shown dimmed
  bool operator==(const ListItemState&) const = default;
};
struct ListViewState {
  std::string view = "report";  // "report", "icon", "smallIcon", "list"
  std::vector<ListColumnState> columns;
  std::vector<ListItemState> items;
  int selectionMark = -1;
  int topIndex = 0;  // first row scrolled into view
  bool singleSelection = false;
  bool showSelectionAlways = false;
  bool gridLines = false;
  bool fullRowSelect = false;
  bool oneClickActivate = false;
  bool noColumnHeader = false;
  bool noScroll = false;
  uint32_t header = 0;       // handle of the header child (report view)
  uint32_t smallImages = 0;  // image list ids (0: none)
  uint32_t largeImages = 0;
  bool operator==(const ListViewState&) const = default;
};
struct HeaderItemState {
  std::wstring text;
  int width = 0;
  int format = 0;  // HDF_ justification
  bool ownerDrawn = false;
  bool operator==(const HeaderItemState&) const = default;
};
struct HeaderState {
  std::vector<HeaderItemState> items;
  bool operator==(const HeaderState&) const = default;
};
struct TabState {
  std::vector<std::wstring> tabs;
  int selected = -1;
  bool operator==(const TabState&) const = default;
};
struct SliderState {
  int min = 0, max = 100, position = 0;
  bool vertical = false;
  bool operator==(const SliderState&) const = default;
};
struct UpDownState {
  int min = 0, max = 100, position = 0;
  uint32_t buddy = 0;  // handle of the number box it drives
  bool operator==(const UpDownState&) const = default;
};
struct DialogState {
  bool modal = false;
  bool fullScreen = false;  // full-screen dialog with a Done button in the title bar
  bool okButton = true;     // OK (Done) in the title bar
  int icon = 0;             // icon resource the caption shows: the small icon, else the big one; 0 none
  int bigIcon = 0;          // icon resource of the big icon; 0 none
  bool operator==(const DialogState&) const = default;
};
struct SheetState {
  std::vector<std::wstring> pages;  // tab captions, page order
  int active = -1;
  bool operator==(const SheetState&) const = default;
};
struct MessageBoxState {
  std::wstring caption;
  std::vector<int> buttons;   // IDOK, IDYES, IDNO, IDCANCEL in display order
  std::string icon = "none";  // "none", "stop", "question", "exclamation", "information"
  // The button Enter answers, focused when the box opens: 0 for the first one, else the
  // one MB_DEFBUTTON2 or MB_DEFBUTTON3 names.
  int defaultButton = 0;
  bool operator==(const MessageBoxState&) const = default;
};

using KindState =
    std::variant<std::monostate, StaticState, ButtonState, EditState, ComboState, ListViewState, HeaderState,
                 TabState, SliderState, UpDownState, DialogState, SheetState, MessageBoxState>;

// The pixels of a window that paints itself. The revision grows each time the window is
// repainted; pixels are shared, immutable copies taken when the revision changed.
struct SurfaceState {
  uint64_t revision = 0;
  int width = 0, height = 0;
  std::shared_ptr<const gfx::Bitmap> pixels;
  bool operator==(const SurfaceState&) const = default;
};

// The font a window was given (WM_SETFONT); windows without one use the system font.
struct FontState {
  std::wstring face;
  int height = 0;  // pixels (character height)
  int weight = 400;
  bool operator==(const FontState&) const = default;
};

struct WindowState {
  uint32_t handle = 0;
  int id = 0;  // control identifier (dialog item id); 0 for top-level windows
  WindowKind kind = WindowKind::Static;
  std::string className;  // registered class of a custom window
  std::wstring text;
  Rect rect;  // pixels, relative to the parent's client area (screen for top-level)
  Rect dlu;   // the same rectangle in dialog units
  bool visible = true;
  bool enabled = true;
  bool focused = false;
  bool noActivate =
      false;  // a popup shown without activation (it takes taps but the window below stays on top)
  KindState state;
  std::optional<FontState> font;
  std::optional<SurfaceState> surface;
  std::vector<WindowState> children;  // in creation (z and tab) order
  bool operator==(const WindowState&) const = default;
};

// The pictures of an image list a list view shows, composed over white. The revision
// changes when any picture changes.
struct ImageListState {
  uint32_t id = 0;
  int width = 0, height = 0;
  uint64_t revision = 0;
  std::shared_ptr<const std::vector<gfx::Bitmap>> images;
  bool operator==(const ImageListState& o) const {
    return id == o.id && width == o.width && height == o.height && revision == o.revision;
  }
};

// One item of the status line that the front-end keeps in sight on every page (the
// program's solution, satellites, age of corrections, correction link). `tone` names how
// it is coloured: "bad", "poor", "fair", "good", "best", "muted" or "" (plain).
struct StatusLineItem {
  std::string key;  // what it tells, for the front-end and tests: "quality", "link", ...
  std::wstring text;
  std::string tone;
  bool operator==(const StatusLineItem&) const = default;
};

struct BusyState {
  bool on = false;          // the wait cursor is shown
  uint32_t sinceMs = 0;     // tick count when it turned on
  std::wstring waitingFor;  // the receiver operation being waited for, if known
  uint32_t waitLimitMs = 0;
  uint32_t waitStartMs = 0;
  uint32_t actionSinceMs = 0;  // tick count when the user's action began (it may span many waits)
};

struct Snapshot {
  uint64_t revision = 0;
  uint32_t tickMs = 0;         // tick count when published
  uint64_t lastEvent = 0;      // sequence number of the last front-end event the loop took
  bool idle = false;           // published by the loop while it waits for input (not from inside a handler)
  uint64_t rejectedEvent = 0;  // last event the loop refused when it came to apply it
  std::string rejectedReason;
  BusyState busy;
  int screenWidth = 240, screenHeight = 320;
  uint32_t focus = 0;  // handle of the focused window, 0 none
  uint32_t messageBox = 0;
  bool inputPanel =
      false;  // the soft input panel is raised                 // handle of the message box on top, 0 none
  std::vector<WindowState> stack;          // top-level windows, bottom first; the last one is on top
  std::vector<ImageListState> imageLists;  // the image lists the list views of the stack use
  std::vector<StatusLineItem> statusLine;  // set by the program (Loop::SetStatusLine); empty: none

  const WindowState* Find(uint32_t handle) const;
  const WindowState* FindById(int id) const;  // first window with that control id, top window first
  // The visible top-level window that takes input (popups shown without activation are
  // passed over).
  const WindowState* Top() const;
  // The window lies inside the top window, or inside a visible no-activate popup above it.
  bool IsOnTop(uint32_t handle) const;
  // The window and all its ancestors are visible and enabled.
  bool IsUsable(uint32_t handle) const;
};

template <class T>
const T* StateOf(const WindowState& w) {
  return std::get_if<T>(&w.state);
}

}  // namespace ui
