// Icons 128 (the program), 184 (the About dialog's emblem) and 102 (the default icon of
// a program without one), drawn for 16 and 32 pixels on magenta, which becomes the mask.
#include "resources/bitmaps/BitmapCatalog.h"
#include "resources/bitmaps/Painting.h"

namespace resources::bitmaps {
namespace {

// Coordinates are given on a 32-pixel grid and scaled to the icon's size.
struct Grid {
  int size;
  // Halves round away from zero: at size 16, g(4) is 2 and g(13) is 6.5, giving 7. At size 32
  // whole coordinates stay unchanged.
  int operator()(double v) const { return int(std::lround(v * size / 32.0)); }
};

// A globe with an orbit and a satellite.
void Emblem(CDC& dc, Grid g) {
  {
    Ink globe(dc, RGB(0, 40, 112), RGB(24, 104, 208));
    dc.Ellipse(g(4), g(4), g(28), g(28));
  }
  {
    Ink land(dc, RGB(24, 120, 40), RGB(48, 168, 64));
    POINT pts[] = {{g(9), g(10)}, {g(15), g(8)}, {g(17), g(14)}, {g(13), g(20)}, {g(10), g(17)}};
    dc.Polygon(pts, 5);
  }
  // The thicker line is used only from 32 pixels up. The emblem inside the large About icon is 26
  // pixels wide and so gets the thin one.
  CPen orbit(PS_SOLID, g.size >= 32 ? 2 : 1, RGB(255, 208, 0));
  CPen* old = dc.SelectObject(&orbit);
  // With an ordinary brush the orbit's ellipse would be filled and hide the middle of the globe.
  dc.SelectStockObject(NULL_BRUSH);
  dc.Ellipse(g(0), g(13), g(32), g(23));
  dc.SelectObject(old);
  Ink satellite(dc, RGB(128, 128, 128), RGB(255, 255, 0));
  dc.Rectangle(g(23), g(17), g(29), g(23));
}

gfx::Icon ProgramIcon(int size) {
  // Whatever Emblem leaves unpainted is still magenta and becomes transparent, so the drawing
  // itself must not use that colour.
  return gfx::Icon::FromKeyedBitmap(PaintOn(size, size, kMagenta, [&](CDC& dc) { Emblem(dc, Grid{size}); }),
                                    gfx::ToColor(kMagenta));
}

gfx::Icon AboutIcon(int size) {
  const Grid g{size};
  return gfx::Icon::FromKeyedBitmap(PaintOn(size, size, kMagenta,
                                            [&](CDC& dc) {
                                              {
                                                Ink tile(dc, RGB(96, 104, 128), RGB(240, 244, 252));
                                                dc.RoundRect(0, 0, size, size, g(10), g(10));
                                              }
                                              // The tile's pen and brush are already deselected
                                              // here, so the saved state does not refer to them.
                                              // The restore undoes the shifted origin.
                                              const int saved = dc.SaveDC();
                                              dc.SetViewportOrg(g(3), g(3));
                                              // The emblem is shrunk by the margin on both sides:
                                              // at 32 the margin is 3 and the emblem 26, at 16
                                              // they are 2 and 12.
                                              Emblem(dc, Grid{size - 2 * g(3)});
                                              dc.RestoreDC(saved);
                                            }),
                                    gfx::ToColor(kMagenta));
}

gfx::Icon DefaultProgramIcon(int size) {
  const Grid g{size};
  return gfx::Icon::FromKeyedBitmap(
      PaintOn(size, size, kMagenta,
              [&](CDC& dc) {
                {
                  Ink frame(dc, RGB(64, 64, 72), RGB(255, 255, 255));
                  dc.Rectangle(g(2), g(4), g(30), g(28));
                }
                // At 32 pixels the frame's outline lies on columns 2 and 29 and on row 4. The
                // title bar fills columns 3 to 28 from row 5, just inside it.
                dc.FillSolidRect(CRect(g(3), g(5), g(29), g(10)), RGB(0, 64, 176));
                dc.FillSolidRect(CRect(g(6), g(13), g(20), g(15)), RGB(160, 160, 168));
                dc.FillSolidRect(CRect(g(6), g(18), g(24), g(20)), RGB(160, 160, 168));
              }),
      gfx::ToColor(kMagenta));
}

}  // namespace

std::vector<IconEntry> ProgramIcons() {
  // Each painter is called with 16 or 32 only; other sizes are scaled from those by the catalogue.
  return {{128, ProgramIcon}, {184, AboutIcon}, {102, DefaultProgramIcon}};
}

}  // namespace resources::bitmaps
