/*
 * Holds the lookups in the window tree, the sending of messages to window procedures, and the
 * dialog unit conversions. Messages go through Dispatch, which finds the window by handle in the
 * one shared tree; the two notify functions use it to reach a control's parent. The tree may be
 * used on the user-interface thread only, and Tree() aborts the process otherwise.
 */
#include <cstdio>
#include <cstdlib>

#include "ui/Loop.h"
#include "ui/Window.h"

namespace ui {

WindowTree& Tree() {
  static WindowTree* tree = new WindowTree();
  if (!Loop::Get().IsUiThread()) {
    std::fprintf(stderr, "ui: the window tree was touched outside the user-interface thread\n");
    std::abort();
  }
  return *tree;
}

Window* WindowTree::Get(HWND handle) const {
  auto it = windows.find(NumberFromHandle(handle));
  if (it == windows.end() || it->second->destroyed) return nullptr;
  return it->second.get();
}

// Like Get, but shares ownership, so the window outlives its removal from the tree while the
// caller runs handlers.
std::shared_ptr<Window> WindowTree::Hold(HWND handle) const {
  auto it = windows.find(NumberFromHandle(handle));
  if (it == windows.end() || it->second->destroyed) return nullptr;
  return it->second;
}

// The back of `stack` is the topmost window, hence the reverse walk.
Window* WindowTree::TopWindow() const {
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if ((*it)->Visible() && ((*it)->exStyle & WS_EX_NOACTIVATE) == 0) return *it;
  return nullptr;
}

Window* Window::TopLevel() {
  Window* w = this;
  while (w->IsChild()) w = w->parent;
  return w;
}

gfx::Bitmap& Window::EnsureSurface() {
  int width = std::max(rect.Width(), 1), height = std::max(rect.Height(), 1);
  // A changed size replaces the bitmap and loses what was drawn; sizes below 1 are raised to 1.
  if (!surface || surface->Width() != width || surface->Height() != height)
    surface = std::make_shared<gfx::Bitmap>(width, height, gfx::ToColor(background));
  return *surface;
}

LRESULT Dispatch(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Window> hold = Tree().Hold(window.Handle());
  if (!hold || !hold->procedure) return 0;
  // Calling a copy keeps the running procedure alive even if the handler assigns a new one.
  WindowProcedure procedure = hold->procedure;  // a procedure may replace itself (subclassing)
  return procedure(hold->Handle(), message, wParam, lParam);
}

LRESULT NotifyCommand(Window& control, WORD code) {
  if (!control.parent) return 0;
  // The id shares wParam with the code, so just its low 16 bits arrive.
  return Dispatch(*control.parent, WM_COMMAND, MAKEWPARAM(WORD(control.id), code), LPARAM(control.Handle()));
}

LRESULT NotifyParent(Window& control, NMHDR& header) {
  header.hwndFrom = control.Handle();
  header.idFrom = UINT_PTR(control.id);
  if (!control.parent) return 0;
  return Dispatch(*control.parent, WM_NOTIFY, WPARAM(control.id), LPARAM(&header));
}

CRect DialogUnitsToPixels(int x, int y, int cx, int cy) {
  // Four horizontal or eight vertical units make one base unit: x = 4 gives kDialogBaseUnitX.
  // Sizes are converted apart from positions, so equal cx gives equal width wherever the control
  // stands.
  int left = MulDiv(x, kDialogBaseUnitX, 4), top = MulDiv(y, kDialogBaseUnitY, 8);
  return CRect(left, top, left + MulDiv(cx, kDialogBaseUnitX, 4), top + MulDiv(cy, kDialogBaseUnitY, 8));
}

Rect PixelsToDialogUnits(const CRect& r) {
  return Rect{MulDiv(r.left, 4, kDialogBaseUnitX), MulDiv(r.top, 8, kDialogBaseUnitY),
              MulDiv(r.Width(), 4, kDialogBaseUnitX), MulDiv(r.Height(), 8, kDialogBaseUnitY)};
}

CRect WorkArea() { return CRect(0, kCaptionHeight, kScreenWidth, kScreenHeight - kMenuBarHeight); }

}  // namespace ui
