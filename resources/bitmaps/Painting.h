#pragma once
// Small drawing helpers for the built-in pictures: each is painted with the device
// context itself on a background that later becomes transparent.
#include <cmath>
#include <functional>
#include <vector>

#include "gfx/DeviceContext.h"

namespace resources::bitmaps {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kWhiteKey = RGB(255, 255, 255);

inline gfx::Bitmap PaintOn(int width, int height, COLORREF background,
                           const std::function<void(CDC&)>& paint) {
  gfx::Bitmap b(width, height, gfx::ToColor(background));
  CDC dc(b);
  paint(dc);
  return b;
}

// Selects a one-pixel pen and a brush for the scope of a figure.
class Ink {
 public:
  Ink(CDC& dc, COLORREF outline, COLORREF fill, int width = 1)
      : dc_(dc), pen_(PS_SOLID, width, outline), brush_(fill) {
    oldPen_ = dc_.SelectObject(&pen_);
    oldBrush_ = dc_.SelectObject(&brush_);
  }
  ~Ink() {
    dc_.SelectObject(oldPen_);
    dc_.SelectObject(oldBrush_);
  }

 private:
  CDC& dc_;
  CPen pen_;
  CBrush brush_;
  CPen* oldPen_;
  CBrush* oldBrush_;
};

// A toothed wheel centred on (cx, cy) with its hole in the hole colour.
inline void Gear(CDC& dc, double cx, double cy, double outer, double inner, int teeth, COLORREF rim,
                 COLORREF body, COLORREF hole, double holeRadius) {
  std::vector<POINT> pts;
  const double pi = 3.14159265358979;
  for (int i = 0; i < teeth * 4; ++i) {
    const double a = (i + 0.5) * 2 * pi / (teeth * 4);
    const double r = (i % 4 < 2) ? outer : inner;
    pts.push_back({LONG(std::lround(cx + r * std::cos(a))), LONG(std::lround(cy + r * std::sin(a)))});
  }
  {
    Ink ink(dc, rim, body);
    dc.Polygon(pts.data(), int(pts.size()));
  }
  Ink ink(dc, rim, hole);
  dc.Ellipse(int(std::lround(cx - holeRadius)), int(std::lround(cy - holeRadius)),
             int(std::lround(cx + holeRadius)) + 1, int(std::lround(cy + holeRadius)) + 1);
}

}  // namespace resources::bitmaps
