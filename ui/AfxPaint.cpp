/*
 * Draws on a window's surface from construction to destruction: the constructor opens the surface,
 * or a scratch bitmap, and the destructor closes it, so a context should live only as long as its
 * drawing.
 */
#include "ui/AfxPaint.h"

#include "ui/Surface.h"
#include "ui/Window.h"

namespace {
// A context on no window draws on a private 1 x 1 bitmap and changes nothing.
std::shared_ptr<gfx::Bitmap> SurfaceOrScratch(HWND window) {
  auto surface = ui::OpenSurface(window);
  return surface ? surface : std::make_shared<gfx::Bitmap>(1, 1);
}
}  // namespace

CPaintDC::CPaintDC(CWnd* window) : window_(window ? window->m_hWnd : nullptr) {
  bool erase = ui::StartPaint(window_);
  surface_ = SurfaceOrScratch(window_);
  Attach(*surface_);
  m_ps.hdc = this;
  m_ps.rcPaint = RECT{0, 0, surface_->Width(), surface_->Height()};
  // The background handler draws through this context, so Attach must come first; its nonzero
  // answer means erased and clears fErase.
  if (erase)
    if (ui::Window* w = ui::Tree().Get(window_))
      m_ps.fErase = ui::Dispatch(*w, WM_ERASEBKGND, WPARAM(this), 0) ? FALSE : TRUE;
}

CPaintDC::~CPaintDC() { ui::CloseSurface(window_); }

CClientDC::CClientDC(CWnd* window) : window_(window ? window->m_hWnd : nullptr) {
  surface_ = SurfaceOrScratch(window_);
  Attach(*surface_);
}

CClientDC::~CClientDC() { ui::CloseSurface(window_); }
