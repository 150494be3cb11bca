#pragma once
// Conversions between GDI's COLORREF (0x00BBGGRR) and the surfaces' gfx::Color
// (0x00RRGGBB); the device context converts at its edge.
#include "gfx/Bitmap.h"
#include "win32/Types.h"

namespace gfx {
constexpr Color ToColor(COLORREF c) { return Rgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
constexpr COLORREF ToColorRef(Color c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
}  // namespace gfx
