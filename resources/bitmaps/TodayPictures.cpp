// The Today item's built-in 18 x 18 pictures; white is their transparent colour.
#include "resources/bitmaps/BitmapCatalog.h"
#include "resources/bitmaps/Painting.h"

namespace resources::bitmaps {
namespace {

constexpr int kEdge = 18;
constexpr COLORREF kButtonRim = RGB(80, 88, 112), kButtonFace = RGB(216, 222, 236);
constexpr COLORREF kMark = RGB(24, 40, 96);

// The rounded corners leave the white background untouched, which makes them transparent.
void Button(CDC& dc) {
  Ink ink(dc, kButtonRim, kButtonFace);
  dc.RoundRect(0, 0, kEdge, kEdge, 7, 7);
  CPen light(PS_SOLID, 1, RGB(244, 246, 252));
  CPen* old = dc.SelectObject(&light);
  // A highlight under the top rim, on row 2 from column 3 to 14, as LineTo leaves out its end
  // point.
  dc.MoveTo(3, 2);
  dc.LineTo(15, 2);
  dc.SelectObject(old);
}

// A chevron pointing up (or down when flipped), three pixels thick.
void Chevron(CDC& dc, bool down) {
  // Mirrors a row within the picture: the tip at 5 moves to 12 and the feet at 13 to 4. Both page
  // buttons thus share one shape.
  auto y = [&](int v) { return down ? kEdge - 1 - v : v; };
  POINT pts[] = {{3, y(11)},  {9, y(5)}, {15, y(11)}, {15, y(13)},
                 {13, y(13)}, {9, y(9)}, {5, y(13)},  {3, y(13)}};
  Ink ink(dc, kMark, kMark);
  dc.Polygon(pts, 8);
}

gfx::Bitmap PreviousPage() {
  return PaintOn(kEdge, kEdge, kWhiteKey, [](CDC& dc) {
    Button(dc);
    Chevron(dc, false);
  });
}

gfx::Bitmap NextPage() {
  return PaintOn(kEdge, kEdge, kWhiteKey, [](CDC& dc) {
    Button(dc);
    Chevron(dc, true);
  });
}

gfx::Bitmap TabScroll() {
  return PaintOn(kEdge, kEdge, kWhiteKey, [](CDC& dc) {
    POINT arrow[] = {{2, 7}, {9, 7}, {9, 3}, {16, 9}, {9, 15}, {9, 11}, {2, 11}};
    Ink ink(dc, kMark, RGB(64, 112, 208));
    dc.Polygon(arrow, 7);
  });
}

gfx::Bitmap Settings() {
  return PaintOn(kEdge, kEdge, kWhiteKey, [](CDC& dc) {
    // The centre 8.5 is the middle of pixels 0 to 17, and the teeth reach both edges. The hole is
    // painted in the key colour, so the background shows through it.
    Gear(dc, 8.5, 8.5, 8.4, 6.0, 8, RGB(64, 64, 72), RGB(150, 154, 166), kWhiteKey, 2.5);
  });
}

}  // namespace

std::vector<BitmapEntry> TodayPictureBitmaps() {
  return {{109, PreviousPage}, {110, NextPage}, {111, TabScroll}, {114, Settings}};
}

}  // namespace resources::bitmaps
