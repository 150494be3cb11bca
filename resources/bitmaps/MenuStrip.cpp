// Bitmap 172: the main menu's image strip, nine 32 x 32 images side by side on magenta
// (the transparent colour). Image 0 is not used; 1 to 8 are the tools in menu order.
#include "resources/bitmaps/BitmapCatalog.h"
#include "resources/bitmaps/Painting.h"

namespace resources::bitmaps {
namespace {

constexpr int kImage = 32, kImages = 9;
constexpr COLORREF kOutline = RGB(32, 40, 64);

// Rectangle leaves out its right and bottom edges, so the panels cover cx - 13 to cx - 5 and cx +
// 5 to cx + 13, symmetrical about the body at cx - 4 to cx + 4.
void Satellite(CDC& dc, int cx, int cy) {
  {
    Ink panel(dc, kOutline, RGB(40, 88, 200));
    dc.Rectangle(cx - 13, cy - 4, cx - 4, cy + 4);
    dc.Rectangle(cx + 5, cy - 4, cx + 14, cy + 4);
  }
  Ink body(dc, kOutline, RGB(208, 208, 216));
  dc.Rectangle(cx - 4, cy - 6, cx + 5, cy + 6);
  dc.MoveTo(cx, cy + 6);
  dc.LineTo(cx, cy + 10);
}

// 1: GNSS settings — a satellite with a gear.
void GnssSettings(CDC& dc) {
  Satellite(dc, 15, 11);
  // Drawn after the satellite so that the gear lies on top. Its outermost teeth round to 31, the
  // last pixel of the cell.
  Gear(dc, 23, 24, 7.6, 5.2, 7, kOutline, RGB(240, 176, 32), RGB(255, 255, 255), 2.2);
}

// 2: differential mode — a mast sending correction waves.
void DifferentialMode(CDC& dc) {
  {
    Ink mast(dc, kOutline, RGB(160, 160, 168));
    POINT legs[] = {{12, 30}, {15, 10}, {17, 10}, {20, 30}};
    dc.Polygon(legs, 4);
  }
  Ink tip(dc, RGB(200, 0, 0), RGB(240, 40, 40));
  dc.Ellipse(13, 6, 20, 13);
  CPen wave(PS_SOLID, 2, RGB(0, 120, 220));
  CPen* old = dc.SelectObject(&wave);
  // Each radius gives one angle bracket on either side of the tip. For r = 7 the left one runs (9,
  // 6), (7, 9), (9, 12), as r / 2 is cut to 3.
  for (int r : {7, 11}) {
    dc.MoveTo(16 - r, 9 - r / 2);
    dc.LineTo(16 - r - 2, 9);
    dc.LineTo(16 - r, 9 + r / 2);
    dc.MoveTo(16 + r, 9 - r / 2);
    dc.LineTo(16 + r + 2, 9);
    dc.LineTo(16 + r, 9 + r / 2);
  }
  // The pen held in old is the one tip selected. It must be back before wave is destroyed, which
  // happens before tip's own clean-up.
  dc.SelectObject(old);
}

// 3: NMEA output — a page of sentence lines with an arrow going out.
void NmeaOutput(CDC& dc) {
  {
    Ink page(dc, kOutline, RGB(255, 255, 250));
    dc.Rectangle(3, 2, 22, 29);
  }
  CPen text(PS_SOLID, 1, RGB(40, 40, 40));
  CPen* old = dc.SelectObject(&text);
  for (int y = 6; y <= 24; y += 4) {
    dc.MoveTo(6, y);
    dc.LineTo(y % 8 ? 19 : 15, y);
  }
  dc.SelectObject(old);
  Ink arrow(dc, RGB(0, 96, 0), RGB(40, 176, 40));
  POINT pts[] = {{17, 15}, {24, 15}, {24, 10}, {31, 18}, {24, 26}, {24, 21}, {17, 21}};
  dc.Polygon(pts, 7);
}

// 4: GNSS status — a small sky plot.
void GnssStatus(CDC& dc) {
  {
    Ink disc(dc, RGB(128, 0, 255), RGB(0, 0, 0));
    dc.Ellipse(1, 1, 31, 31);
    dc.Ellipse(8, 8, 24, 24);
    dc.MoveTo(16, 1);
    dc.LineTo(16, 31);
    dc.MoveTo(1, 16);
    dc.LineTo(31, 16);
  }
  // The dots repeat the sky plot's colours for satellites in use with signal: yellow for GPS, red
  // for GLONASS, both with a grey rim.
  Ink gps(dc, RGB(128, 128, 128), RGB(255, 255, 0));
  dc.Ellipse(19, 7, 25, 13);
  dc.Ellipse(7, 18, 13, 24);
  Ink glonass(dc, RGB(128, 128, 128), RGB(255, 0, 0));
  dc.Ellipse(20, 19, 26, 25);
}

// 5: reset — a circular arrow.
void Reset(CDC& dc) {
  CPen ring(PS_SOLID, 4, RGB(0, 104, 200));
  CPen* old = dc.SelectObject(&ring);
  const double pi = 3.14159265358979;
  std::vector<POINT> arc;
  // Subtracting the sine makes angles run anticlockwise, since y grows downwards. The arc goes
  // from (21, 7) over the left and bottom to (25, 19), leaving a gap at the right; the head below
  // covers its upper end.
  for (int deg = 60; deg <= 340; deg += 10)
    arc.push_back({LONG(std::lround(16 + 10 * std::cos(deg * pi / 180))),
                   LONG(std::lround(16 - 10 * std::sin(deg * pi / 180)))});
  dc.Polyline(arc.data(), int(arc.size()));
  dc.SelectObject(old);
  Ink head(dc, RGB(0, 64, 160), RGB(0, 104, 200));
  POINT pts[] = {{16, 1}, {26, 5}, {18, 13}};
  dc.Polygon(pts, 3);
}

// 6: troubleshooting — a wrench.
void Troubleshooting(CDC& dc) {
  Ink steel(dc, kOutline, RGB(176, 180, 192));
  POINT handle[] = {{6, 29}, {3, 26}, {17, 12}, {20, 15}};
  dc.Polygon(handle, 4);
  dc.Ellipse(15, 2, 30, 17);
  // Painting in the transparent colour cuts the jaw out of the wrench head, so this has to come
  // after the ellipse. The outline is magenta too, or the cut would get a visible rim.
  Ink jaw(dc, RGB(255, 0, 255), RGB(255, 0, 255));
  POINT notch[] = {{21, 1}, {31, 1}, {31, 11}, {24, 9}};
  dc.Polygon(notch, 4);
}

// 7: about — an "i" on a blue disc.
void About(CDC& dc) {
  {
    Ink disc(dc, RGB(0, 48, 140), RGB(32, 96, 208));
    dc.Ellipse(2, 2, 30, 30);
  }
  // Outline and fill are the same white, so the overlapping rectangles merge into one letter
  // without seams.
  Ink letter(dc, RGB(255, 255, 255), RGB(255, 255, 255));
  dc.Ellipse(14, 7, 19, 12);
  dc.Rectangle(14, 14, 19, 25);
  dc.Rectangle(12, 14, 15, 16);
  dc.Rectangle(12, 23, 21, 25);
}

// 8: turn off — the power sign in red.
void TurnOff(CDC& dc) {
  {
    Ink disc(dc, RGB(120, 0, 0), RGB(208, 24, 24));
    dc.Ellipse(1, 1, 31, 31);
  }
  CPen mark(PS_SOLID, 3, RGB(255, 255, 255));
  CPen* old = dc.SelectObject(&mark);
  const double pi = 3.14159265358979;
  std::vector<POINT> arc;
  // Going on past 360 to 420 keeps the points in one unbroken sequence from (12, 10) round the
  // bottom to (20, 10). The 60 degrees left open at the top make room for the upright stroke.
  for (int deg = 120; deg <= 420; deg += 15)
    arc.push_back({LONG(std::lround(16 + 8 * std::cos(deg * pi / 180))),
                   LONG(std::lround(17 - 8 * std::sin(deg * pi / 180)))});
  dc.Polyline(arc.data(), int(arc.size()));
  dc.MoveTo(16, 5);
  dc.LineTo(16, 15);
  dc.SelectObject(old);
}

gfx::Bitmap Strip() {
  using Painter = void (*)(CDC&);
  // The index is the cell number in the strip, so the order here decides which picture a menu item
  // gets. Cell 0 has no painter and stays magenta, which is why the loop starts at 1.
  const Painter images[kImages] = {nullptr,         GnssSettings, DifferentialMode,
                                   NmeaOutput,      GnssStatus,   Reset,
                                   Troubleshooting, About,        TurnOff};
  return PaintOn(kImage * kImages, kImage, kMagenta, [&](CDC& dc) {
    for (int i = 1; i < kImages; ++i) {
      // Each painter works in 0 to 31; the moved origin puts it in its cell, for example Reset (5)
      // at x = 160. The clip rectangle is in logical coordinates and so must follow the move.
      // Without the restore, the next cell would be intersected with this one's clip and nothing
      // would show.
      const int saved = dc.SaveDC();
      dc.SetViewportOrg(i * kImage, 0);
      dc.IntersectClipRect(0, 0, kImage, kImage);
      images[i](dc);
      dc.RestoreDC(saved);
    }
  });
}

}  // namespace

std::vector<BitmapEntry> MenuStripBitmaps() { return {{172, Strip}}; }

}  // namespace resources::bitmaps
