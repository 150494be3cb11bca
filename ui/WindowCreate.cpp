/*
 * Turns a class name and creation settings into a live node of the window tree, and takes nodes
 * out again. ResolveClass fills in the kind, class name and procedure of a NewWindow; CreateNode
 * then builds the Window, links it under a parent or into the top-level stack, registers it by
 * number and sends WM_CREATE. DestroyNode undoes those links, recursing through owned windows and
 * children. Both send messages in the middle of their work, so handlers can change the tree
 * meanwhile, and handles are looked up again before they are used.
 */
#include "ui/WindowCreate.h"

#include <algorithm>
#include <cwctype>

#include "ui/CWnd.h"
#include "ui/Loop.h"

namespace ui {

namespace {

std::wstring Upper(std::wstring s) {
  for (wchar_t& c : s) c = wchar_t(std::towupper(c));
  return s;
}

// The button type is a number in the low style bits, not a set of flags, so it is masked out and
// compared whole.
WindowKind ButtonKind(DWORD style) {
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return WindowKind::CheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return WindowKind::RadioButton;
    case BS_GROUPBOX:
      return WindowKind::GroupBox;
    default:
      return WindowKind::Button;
  }
}

// Static, GroupBox and Custom have no state of their own and get monostate.
ControlData InitialData(WindowKind kind) {
  switch (kind) {
    case WindowKind::Button:
    case WindowKind::CheckBox:
    case WindowKind::RadioButton:
      return ButtonData{};
    case WindowKind::Edit:
      return EditData{};
    case WindowKind::ComboBox:
      return ComboData{};
    case WindowKind::ListView:
      return ListViewData{};
    case WindowKind::Header:
      return HeaderData{};
    case WindowKind::Tab:
      return TabData{};
    case WindowKind::Slider:
      return SliderData{};
    case WindowKind::UpDown:
      return UpDownData{};
    default:
      return std::monostate{};
  }
}

}  // namespace

bool ResolveClass(const std::wstring& className, DWORD style, NewWindow& out) {
  struct BuiltIn {
    const wchar_t* name;
    WindowKind kind;
  };
  // Names must be in upper case here, as they are compared with the upper-cased class name.
  static const BuiltIn kBuiltIn[] = {
      {L"STATIC", WindowKind::Static},
      {L"BUTTON", WindowKind::Button},
      {L"EDIT", WindowKind::Edit},
      {L"COMBOBOX", WindowKind::ComboBox},
      {L"SYSLISTVIEW32", WindowKind::ListView},
      {L"SYSHEADER32", WindowKind::Header},
      {L"SYSTABCONTROL32", WindowKind::Tab},
      {L"MSCTLS_TRACKBAR32", WindowKind::Slider},
      {L"MSCTLS_UPDOWN32", WindowKind::UpDown},
  };
  std::wstring upper = Upper(className);
  for (const BuiltIn& b : kBuiltIn) {
    if (upper != b.name) continue;
    out.kind = b.kind == WindowKind::Button ? ButtonKind(style) : b.kind;
    out.className = className;
    WNDPROC proc = BuiltInProcedure(out.kind);
    out.procedure = proc;
    return true;
  }
  // Built-in names are tried first, so a registered class of the same name is not reached. On
  // failure `out` is left untouched.
  auto it = Tree().classes.find(className);
  if (it == Tree().classes.end()) return false;
  out.kind = WindowKind::Custom;
  out.className = className;
  WNDPROC proc = it->second.info.lpfnWndProc ? it->second.info.lpfnWndProc : DefWindowProc;
  out.procedure = proc;
  if (it->second.info.hbrBackground) out.background = it->second.info.hbrBackground->Color();
  return true;
}

Window* CreateNode(NewWindow spec) {
  WindowTree& tree = Tree();
  Window* parent = spec.parent ? tree.Get(spec.parent) : nullptr;
  if (spec.parent && !parent) return nullptr;
  auto node = std::make_shared<Window>();
  node->number = tree.nextNumber++;
  // Keeps 0 and the number of HWND_BROADCAST, which addresses all top-level windows, from being
  // given to a window.
  if (tree.nextNumber == 0 || tree.nextNumber == NumberFromHandle(HWND_BROADCAST)) ++tree.nextNumber;
  node->kind = spec.kind;
  node->className = spec.className;
  node->text = spec.text;
  node->style = spec.style;
  node->exStyle = spec.exStyle;
  node->rect = spec.rect;
  node->id = spec.id;
  node->procedure = std::move(spec.procedure);
  node->background = spec.background;
  node->data = InitialData(spec.kind);
  // For a child, spec.parent is its parent; otherwise it becomes the owner. WS_CHILD without a
  // parent is dropped and the window becomes top-level.
  if ((spec.style & WS_CHILD) && parent) {
    node->parent = parent;
    parent->children.push_back(node.get());
  } else {
    node->style &= ~WS_CHILD;
    node->owner = spec.parent;
    tree.stack.push_back(node.get());
  }
  node->paintPending = node->erasePending = true;
  Window& w = *node;
  // Registration comes before WM_CREATE because Dispatch finds the window through the tree.
  tree.windows.emplace(w.number, std::move(node));

  CREATESTRUCT create;
  create.lpCreateParams = spec.createParam;
  create.hwndParent = spec.parent;
  create.x = w.rect.left, create.y = w.rect.top, create.cx = w.rect.Width(), create.cy = w.rect.Height();
  create.style = LONG(w.style);
  create.dwExStyle = w.exStyle;
  create.lpszName = w.text.c_str();
  create.lpszClass = w.className.c_str();
  HWND handle = w.Handle();
  if (Dispatch(w, WM_CREATE, 0, LPARAM(&create)) == -1) {
    if (Window* again = tree.Get(handle)) DestroyNode(*again);
    return nullptr;
  }
  // Looked up afresh: a WM_CREATE handler may have destroyed the window, which gives nullptr.
  return tree.Get(handle);
}

void DestroyNode(Window& window) {
  WindowTree& tree = Tree();
  if (window.destroyed) return;
  std::shared_ptr<Window> hold = tree.Hold(window.Handle());
  if (!hold) return;
  // Windows this one owns go first, as their owner disappears.
  std::vector<HWND> owned;
  // Handles are collected first, since each nested call erases from tree.stack; the same goes for
  // the children below.
  for (Window* top : tree.stack)
    if (top->owner == window.Handle()) owned.push_back(top->Handle());
  for (HWND h : owned)
    if (Window* w = tree.Get(h)) DestroyNode(*w);
  Dispatch(window, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  for (Window* child : window.children) children.push_back(child->Handle());
  for (HWND h : children)
    if (Window* w = tree.Get(h)) DestroyNode(*w);
  // Set only after WM_DESTROY and the children's teardown, because Get and Hold refuse a destroyed
  // window and messages to it would be lost.
  window.destroyed = true;
  if (window.parent) {
    auto& siblings = window.parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &window), siblings.end());
  }
  tree.stack.erase(std::remove(tree.stack.begin(), tree.stack.end(), &window), tree.stack.end());
  for (auto it = tree.timers.begin(); it != tree.timers.end();)
    it = it->first.window == window.number ? tree.timers.erase(it) : std::next(it);
  if (tree.focus == window.Handle()) tree.focus = nullptr;
  if (tree.capture == window.Handle()) tree.capture = nullptr;
  // A dialog that disabled its owner gives it back its input here.
  if (window.dialog && window.dialog->disabledOwner) {
    if (Window* owner = tree.Get(window.dialog->disabledOwner)) owner->style &= ~WS_DISABLED;
    window.dialog->disabledOwner = nullptr;
  }
  if (window.object) CWnd::DetachFromDestroyedWindow(window.object);
  window.object = nullptr;
  if (window.plainObject) CWnd::DetachFromDestroyedWindow(window.plainObject.get());
  window.plainObject.reset();
  window.children.clear();
  window.parent = nullptr;
  // Drops the tree's reference; `hold` keeps `window` valid until this call returns.
  tree.windows.erase(window.number);
}

}  // namespace ui
