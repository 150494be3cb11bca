#pragma once
// Device contexts on a window's surface: CPaintDC inside OnPaint (erases the background
// first when asked), CClientDC for drawing outside painting. Closing either counts as a
// repaint of the surface.
#include <memory>

#include "gfx/DeviceContext.h"
#include "ui/CWnd.h"

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* window);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps;

 private:
  HWND window_;
  std::shared_ptr<gfx::Bitmap> surface_;
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* window);
  ~CClientDC() override;

 private:
  HWND window_;
  std::shared_ptr<gfx::Bitmap> surface_;
};
