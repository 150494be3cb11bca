// Painting: a window that paints itself gets a surface (a gfx bitmap at its client size)
// the first time it opens a device context on it. Each context closed on the surface
// counts as a repaint and raises the surface's revision.
#include <memory>

#include "ui/Surface.h"
#include "ui/Window.h"

namespace ui {

std::shared_ptr<gfx::Bitmap> OpenSurface(HWND window) {
  Window* w = Tree().Get(window);
  if (!w) return nullptr;
  w->EnsureSurface();
  ++w->painting;
  return w->surface;
}

void CloseSurface(HWND window) {
  if (Window* w = Tree().Get(window)) {
    if (w->painting > 0) --w->painting;
    w->SurfaceChanged();
  }
}

bool StartPaint(HWND window) {
  Window* w = Tree().Get(window);
  if (!w) return false;
  bool erase = w->erasePending || !w->surface;
  w->paintPending = w->erasePending = false;
  return erase;
}

}  // namespace ui

namespace {
// A device context that keeps its window's surface alive while it is open.
class SurfaceDC : public CDC {
 public:
  explicit SurfaceDC(std::shared_ptr<gfx::Bitmap> surface) : CDC(*surface), surface_(std::move(surface)) {}

 private:
  std::shared_ptr<gfx::Bitmap> surface_;
};
}  // namespace

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  if (!paint || !ui::Tree().Get(window)) return nullptr;
  bool erase = ui::StartPaint(window);
  auto surface = ui::OpenSurface(window);
  HDC dc = new SurfaceDC(surface);
  paint->hdc = dc;
  paint->rcPaint = RECT{0, 0, surface->Width(), surface->Height()};
  paint->fErase = FALSE;
  if (erase)
    if (ui::Window* w = ui::Tree().Get(window))
      paint->fErase = ui::Dispatch(*w, WM_ERASEBKGND, WPARAM(dc), 0) ? FALSE : TRUE;
  return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!paint || !paint->hdc) return FALSE;
  delete static_cast<SurfaceDC*>(paint->hdc);
  ui::CloseSurface(window);
  return TRUE;
}

HDC GetDC(HWND window) {
  auto surface = ui::OpenSurface(window);
  return surface ? new SurfaceDC(surface) : nullptr;
}

int ReleaseDC(HWND window, HDC dc) {
  if (!dc) return 0;
  delete static_cast<SurfaceDC*>(dc);
  ui::CloseSurface(window);
  return 1;
}
