#pragma once
// Opening and closing a window's surface for drawing (BeginPaint/GetDC and the MFC
// CPaintDC/CClientDC share these).
#include <memory>

#include "gfx/Bitmap.h"
#include "ui/WinApi.h"

namespace ui {
// The window's surface at its client size, held open; nullptr for a dead window.
std::shared_ptr<gfx::Bitmap> OpenSurface(HWND window);
// Closes one opening; the surface counts as repainted (its revision grows).
void CloseSurface(HWND window);
// Starts a paint: clears the window's paint request; true when the background must be erased.
bool StartPaint(HWND window);
}  // namespace ui
