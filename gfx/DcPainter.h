#pragma once
// Pixel-level helpers shared by the parts of CDC (shapes, text, blits). Internal to gfx.
#include <vector>

#include "gfx/DeviceContext.h"

namespace gfx {

// One row run of a shape, in logical coordinates: pixels x0..x1 inclusive on row y.
struct Span {
  int y, x0, x1;
};

// The result of drawing mode rop2 with pen colour pen over dst (0x00RRGGBB).
inline Color ApplyRop2(int rop2, Color dst, Color pen) {
  switch (rop2) {
    case R2_BLACK:
      return 0;
    case R2_WHITE:
      return 0xFFFFFF;
    case R2_NOP:
      return dst;
    case R2_NOT:
      return ~dst & 0xFFFFFF;
    case R2_XORPEN:
      return (pen ^ dst) & 0xFFFFFF;
    case R2_NOTXORPEN:
      return ~(pen ^ dst) & 0xFFFFFF;
    default:
      return pen;
  }
}

}  // namespace gfx

class CDC::Painter {
 public:
  // Paints logical pixels x0..x1 of row y, clipped, in the given drawing mode.
  static void PaintSpan(CDC& dc, int y, int x0, int x1, gfx::Color c, int rop2) {
    const int dy = y + dc.state_.origin.y;
    const CRect& clip = dc.state_.clip;
    if (dy < clip.top || dy >= clip.bottom) return;
    int a = std::max<int>(x0 + dc.state_.origin.x, clip.left);
    int b = std::min<int>(x1 + dc.state_.origin.x, clip.right - 1);
    if (a > b) return;
    gfx::Color* row = dc.surface_->Row(dy);
    if (rop2 == R2_COPYPEN) {
      std::fill(row + a, row + b + 1, c);
    } else {
      for (int x = a; x <= b; ++x) row[x] = gfx::ApplyRop2(rop2, row[x], c);
    }
  }
  static void PaintSpans(CDC& dc, const std::vector<gfx::Span>& spans, gfx::Color c, int rop2) {
    for (const auto& s : spans) PaintSpan(dc, s.y, s.x0, s.x1, c, rop2);
  }
  // Device pixel (x, y) if it lies inside the clip; null otherwise.
  static gfx::Color* DevicePixel(CDC& dc, int dx, int dy) {
    if (!dc.state_.clip.PtInRect(CPoint(dx, dy))) return nullptr;
    return dc.surface_->Row(dy) + dx;
  }
  static const CDC::State& StateOf(const CDC& dc) { return dc.state_; }
};
