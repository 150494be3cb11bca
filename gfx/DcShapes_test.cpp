/*
 * Draws through CDC into small in-memory bitmaps and reads the pixels back, so the checks need no
 * window. A typical test wraps a gfx::Bitmap in a context, selects pens and brushes, draws, and
 * compares the surface with exact boxes, counts or single pixels. Drawing lands straight in the
 * bitmap the context was built on, so its pixels can be read after each call with nothing to
 * flush. PaintedBounds and Count reduce a surface to a box and a number. Tests that do not select
 * a pen rely on the context starting with a black one of one pixel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "gfx/DeviceContext.h"

namespace {

// These are 0x00RRGGBB surface values, while RGB() puts red in the low byte. A pen of RGB(255, 0,
// 0) must therefore read back as 0xFF0000; without the conversion kRed and kBlue would change
// places.
constexpr gfx::Color kWhite = 0xFFFFFF, kBlack = 0, kRed = 0xFF0000, kBlue = 0x0000FF;

// The bounding box of the pixels that differ from background (empty when none).
CRect PaintedBounds(const gfx::Bitmap& b, gfx::Color background) {
  // The box starts inside out, so the first differing pixel sets all four sides. An untouched 20 x
  // 20 surface gives (20, 20, -1, -1), which matches no expected box.
  CRect r(b.Width(), b.Height(), -1, -1);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.At(x, y) != background)
        r.SetRect(std::min<int>(r.left, x), std::min<int>(r.top, y), std::max<int>(r.right, x),
                  std::max<int>(r.bottom, y));
  return r;  // inclusive corners
}

int Count(const gfx::Bitmap& b, gfx::Color c) {
  int n = 0;
  for (gfx::Color p : b.Pixels()) n += p == c;
  return n;
}

TEST(DcFill, FillRectCoversLeftTopButNotRightBottom) {
  gfx::Bitmap surface(20, 20, kWhite);
  CDC dc(surface);
  CBrush red(RGB(255, 0, 0));
  dc.FillRect(CRect(2, 3, 7, 9), &red);
  EXPECT_EQ(PaintedBounds(surface, kWhite), CRect(2, 3, 6, 8));
  // Columns 2 to 6 and rows 3 to 8 are painted.
  EXPECT_EQ(Count(surface, kRed), 5 * 6);
  dc.FillSolidRect(0, 0, 1, 1, RGB(0, 0, 255));
  EXPECT_EQ(surface.At(0, 0), kBlue);
  EXPECT_EQ(dc.GetBkColor(), RGB(0, 0, 255));  // as MFC's, it sets the background colour
  dc.FillRect(CRect(0, 0, 1, 1), &red);
  EXPECT_EQ(dc.GetBkColor(), RGB(0, 0, 255));  // FillRect does not
  // Outside the surface and with a null brush nothing happens (and nothing breaks).
  CBrush none;
  none.CreateNullBrush();
  dc.FillRect(CRect(-5, -5, 50, 50), &none);
  // Only rows 18 and 19 lie on the surface, each 20 pixels wide once the columns are clipped.
  dc.FillSolidRect(CRect(-5, 18, 50, 50), RGB(0, 0, 0));
  EXPECT_EQ(Count(surface, kBlack), 20 * 2);
}

TEST(DcShapes, RectangleOutlinesWithPenAndFillsWithBrush) {
  gfx::Bitmap surface(20, 20, kWhite);
  CDC dc(surface);
  CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
  CBrush brush(RGB(0, 0, 255));
  dc.SelectObject(&pen);
  dc.SelectObject(&brush);
  dc.Rectangle(2, 2, 8, 6);
  EXPECT_EQ(PaintedBounds(surface, kWhite), CRect(2, 2, 7, 5));
  for (int x = 2; x <= 7; ++x) {
    EXPECT_EQ(surface.At(x, 2), kRed);
    EXPECT_EQ(surface.At(x, 5), kRed);
  }
  for (int y = 2; y <= 5; ++y) {
    EXPECT_EQ(surface.At(2, y), kRed);
    EXPECT_EQ(surface.At(7, y), kRed);
  }
  // The box holds columns 2 to 7 and rows 2 to 5. Taking the pen's ring away leaves columns 3 to 6
  // on rows 3 and 4.
  EXPECT_EQ(Count(surface, kBlue), 4 * 2);
}

TEST(DcShapes, NullPenFigureIsOnePixelSmaller) {
  gfx::Bitmap surface(20, 20, kWhite);
  CDC dc(surface);
  dc.SelectStockObject(NULL_PEN);
  dc.SelectStockObject(BLACK_BRUSH);
  dc.Rectangle(2, 2, 8, 6);
  // Without a pen the right and bottom edges are first pulled in by one, to 7 and 5. Those edges
  // are exclusive, so the last painted column is 6 and the last row 4.
  EXPECT_EQ(PaintedBounds(surface, kWhite), CRect(2, 2, 6, 4));
  surface.Fill(kWhite);
  dc.Ellipse(0, 0, 10, 10);
  EXPECT_EQ(PaintedBounds(surface, kWhite), CRect(0, 0, 8, 8));
}

TEST(DcShapes, NullBrushKeepsTheInside) {
  gfx::Bitmap surface(20, 20, kWhite);
  CDC dc(surface);
  dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(0, 0, 10, 10);
  // Four sides of 10 pixels share their 4 corners: 4 * 10 - 4 = 36.
  EXPECT_EQ(Count(surface, kBlack), 36);
  EXPECT_EQ(surface.At(5, 5), kWhite);
}

// The ellipse touches every side of its box [l, r) x [t, b) and nothing outside it,
// is symmetric, and its outline closes around the filled inside.
TEST(DcShapes, EllipseFitsItsBoundingBox) {
  struct Case {
    int l, t, r, b;
  };
  // The boxes cover even and odd sizes, flat and tall shapes, and two so small (1 x 1 and 2 x 1)
  // that the outline is the whole figure and no brush pixel remains.
  for (Case c : {Case{0, 0, 10, 10}, Case{3, 5, 30, 12}, Case{1, 1, 4, 30}, Case{0, 0, 1, 1},
                 Case{5, 5, 7, 6}, Case{2, 2, 221, 221}}) {
    SCOPED_TRACE(testing::Message() << c.l << "," << c.t << "," << c.r << "," << c.b);
    gfx::Bitmap surface(240, 240, kWhite);
    CDC dc(surface);
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CBrush brush(RGB(0, 0, 255));
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.Ellipse(c.l, c.t, c.r, c.b);
    EXPECT_EQ(PaintedBounds(surface, kWhite), CRect(c.l, c.t, c.r - 1, c.b - 1));
    for (int y = c.t; y < c.b; ++y)
      for (int x = c.l; x < c.r; ++x) {
        // The mirror image within the half-open box: for l = 3 and r = 30, column 3 pairs with 3 +
        // 30 - 1 - 3 = 29, the last one painted.
        const int mx = c.l + c.r - 1 - x, my = c.t + c.b - 1 - y;
        ASSERT_EQ(surface.At(x, y), surface.At(mx, y)) << x << "," << y;
        ASSERT_EQ(surface.At(x, y), surface.At(x, my)) << x << "," << y;
      }
    // No brush pixel touches the white outside: the outline is closed.
    for (int y = 1; y < 239; ++y) {
      // Staying one pixel away from the border keeps the four neighbour reads below on the
      // surface.
      for (int x = 1; x < 239; ++x) {
        if (surface.At(x, y) != kBlue) continue;
        // Diagonal neighbours are left out because the outline may step diagonally, letting a
        // brush pixel meet the outside at a corner.
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          ASSERT_NE(surface.At(x + dx, y + dy), kWhite) << x << "," << y;
        }
      }
    }
  }
}

TEST(DcShapes, CircleOfSkyPlotRingIsRound) {
  // A ring of radius 100 around (120, 120): every outline pixel lies within a pixel of it.
  gfx::Bitmap surface(240, 240, kBlack);
  CDC dc(surface);
  CPen violet(PS_SOLID, 1, RGB(128, 0, 255));
  // The brush matches the background, so a pixel that is not black can only come from the pen.
  CBrush black(RGB(0, 0, 0));
  dc.SelectObject(&violet);
  dc.SelectObject(&black);
  dc.Ellipse(20, 20, 220, 220);
  int ring = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 240; ++x) {
      if (surface.At(x, y) == kBlack) continue;
      ++ring;
      // The box covers pixel columns 20 to 219, so the centre is (20 + 219) / 2 = 119.5 and the
      // border pixels' centres lie 99.5 from it.
      ASSERT_NEAR(std::hypot(x - 119.5, y - 119.5), 99.5, 1.0) << x << "," << y;
    }
  }
  // An empty surface would pass the distance check too, so the count proves that a ring was really
  // drawn. One pixel thick with diagonal steps, it takes roughly 5.66 times the radius, about 560
  // pixels.
  EXPECT_GT(ring, 500);
}

struct LineCase {
  int x0, y0, x1, y1;
};

// A line paints from its start up to, not including, its end point, in one pixel per
// step along the major axis.
TEST(DcLines, LineDoesNotPaintItsLastPoint) {
  // Direction matters because only the start is painted, so horizontal, vertical and shallow lines
  // are drawn both ways. The last case is steep, which makes y the major axis.
  for (LineCase c : {LineCase{0, 0, 10, 0}, LineCase{10, 5, 0, 5}, LineCase{3, 0, 3, 9}, LineCase{3, 9, 3, 0},
                     LineCase{0, 0, 9, 9}, LineCase{9, 0, 0, 9}, LineCase{1, 2, 18, 7}, LineCase{18, 7, 1, 2},
                     LineCase{4, 1, 6, 17}}) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
    gfx::Bitmap surface(20, 20, kWhite);
    CDC dc(surface);
    dc.MoveTo(c.x0, c.y0);
    dc.LineTo(c.x1, c.y1);
    EXPECT_EQ(surface.At(c.x0, c.y0), kBlack);
    EXPECT_EQ(surface.At(c.x1, c.y1), kWhite);
    // From (1, 2) to (18, 7) the distances are 17 and 5, so 17 pixels are expected. A gap or a
    // doubled step would change the count.
    EXPECT_EQ(Count(surface, kBlack), std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0)));
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(c.x1, c.y1));
    // Each painted pixel lies within half a pixel of the ideal line (across the major axis).
    const double len = std::hypot(c.x1 - c.x0, c.y1 - c.y0);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        if (surface.At(x, y) != kBlack) continue;
        // The cross product of the line's direction and the offset from its start, divided by the
        // length, is the perpendicular distance, which is never more than the distance across the
        // major axis.
        const double dist = std::abs((c.x1 - c.x0) * (c.y0 - y) - (c.x0 - x) * (c.y1 - c.y0)) / len;
        EXPECT_LE(dist, 0.75) << x << "," << y;
      }
    }
  }
}

TEST(DcLines, PolylineJoinsSegmentsAndLeavesTheFinalPoint) {
  gfx::Bitmap surface(20, 20, kWhite);
  CDC dc(surface);
  // A position away from all the points makes any change by Polyline visible in the last check.
  dc.MoveTo(15, 15);
  POINT pts[] = {{2, 2}, {10, 2}, {10, 8}};
  dc.Polyline(pts, 3);
  // The first segment paints x = 2 to 9 on row 2, the second y = 2 to 7 in column 10.
  EXPECT_EQ(Count(surface, kBlack), 8 + 6);
  EXPECT_EQ(surface.At(10, 2), kBlack);  // a corner is painted by the next segment
  EXPECT_EQ(surface.At(10, 8), kWhite);
  EXPECT_EQ(dc.GetCurrentPosition(), CPoint(15, 15));  // Polyline leaves the position alone
}

TEST(DcLines, NullPenDrawsNothingButMoves) {
  gfx::Bitmap surface(20, 20, kWhite);
  CDC dc(surface);
  dc.SelectStockObject(NULL_PEN);
  dc.MoveTo(0, 0);
  dc.LineTo(10, 10);
  EXPECT_EQ(Count(surface, kWhite), 400);
  // LineTo moves the position before it looks at the pen, so a chain of calls stays joined even
  // when some of them draw nothing.
  EXPECT_EQ(dc.GetCurrentPosition(), CPoint(10, 10));
}

TEST(DcLines, WidePenPaintsABandAroundThePath) {
  gfx::Bitmap surface(30, 30, kWhite);
  CDC dc(surface);
  CPen wide(PS_SOLID, 3, RGB(0, 0, 0));
  dc.SelectObject(&wide);
  dc.MoveTo(5, 10);
  dc.LineTo(20, 10);
  // The path runs over x = 5 to 19, as the end point is left out. The nib of width 3 adds one
  // pixel on each side, giving 4 to 20 and rows 9 to 11.
  EXPECT_EQ(PaintedBounds(surface, kWhite), CRect(4, 9, 20, 11));
}

// Drawing the same picture twice in exclusive-or mode restores the surface, for pens,
// brushes and block transfers alike.
TEST(DcXor, DrawingTwiceRestoresThePicture) {
  gfx::Bitmap surface(64, 64);
  std::mt19937 rng(7);
  // The mask matters: exclusive-or painting clears everything above the low 24 bits, so stray high
  // bits would be lost and the final comparison would fail.
  for (auto& p : surface.Pixels()) p = rng() & 0xFFFFFF;
  const gfx::Bitmap original = surface;
  CDC dc(surface);
  gfx::Bitmap sprite(13, 9);
  for (auto& p : sprite.Pixels()) p = rng() & 0xFFFFFF;
  CDC spriteDc(sprite);
  CPen pen(PS_SOLID, 1, RGB(128, 0, 255));
  CPen wide(PS_SOLID, 4, RGB(0, 255, 0));
  CBrush brush(RGB(20, 200, 90));
  dc.SelectObject(&brush);
  dc.SetROP2(R2_XORPEN);
  // Both passes must draw exactly the same. Where shapes overlap, a pixel is flipped several times
  // in one pass, but the second pass repeats those flips and they cancel. The thin pen is selected
  // again because the first pass ends with the wide one.
  for (int pass = 0; pass < 2; ++pass) {
    dc.SelectObject(&pen);
    dc.Ellipse(3, 3, 50, 40);
    dc.Rectangle(10, 20, 60, 63);
    POINT tri[] = {{5, 60}, {30, 5}, {58, 50}};
    dc.Polygon(tri, 3);
    dc.MoveTo(0, 0);
    dc.LineTo(63, 40);
    dc.SelectObject(&wide);
    dc.MoveTo(2, 50);
    dc.LineTo(60, 10);
    dc.BitBlt(40, 50, 13, 9, &spriteDc, 0, 0, SRCINVERT);  // partly outside the surface
    // Four columns and three rows fall off the top-left corner, so only 9 x 6 pixels of the sprite
    // are combined.
    dc.BitBlt(-4, -3, 13, 9, &spriteDc, 0, 0, SRCINVERT);
    if (pass == 0) {
      // Without this check the test would also pass if nothing were drawn at all.
      EXPECT_FALSE(surface == original);
    }
  }
  EXPECT_TRUE(surface == original);
}

TEST(DcBlit, CopyStretchAndTransparent) {
  gfx::Bitmap picture(4, 2);
  // White has the same value in either byte order, so this constant and the RGB(255, 255, 255)
  // passed to TransparentBlt name the same colour.
  const gfx::Color key = 0xFFFFFF;
  const gfx::Color row0[] = {kRed, key, kBlue, kRed}, row1[] = {key, key, kBlue, kBlue};
  for (int x = 0; x < 4; ++x) picture.Set(x, 0, row0[x]), picture.Set(x, 1, row1[x]);
  CDC src(picture);

  // The picture contains no black, so black on the surface means a pixel was left alone.
  gfx::Bitmap surface(16, 8, kBlack);
  CDC dc(surface);
  dc.BitBlt(1, 1, 4, 2, &src, 0, 0, SRCCOPY);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(surface.At(1 + x, 1), row0[x]);
    EXPECT_EQ(surface.At(1 + x, 2), row1[x]);
  }

  surface.Fill(kBlack);
  dc.TransparentBlt(0, 0, 4, 2, &src, 0, 0, 4, 2, RGB(255, 255, 255));
  EXPECT_EQ(surface.At(0, 0), kRed);
  EXPECT_EQ(surface.At(1, 0), kBlack);  // the key colour lets the background through
  EXPECT_EQ(surface.At(0, 1), kBlack);
  EXPECT_EQ(surface.At(3, 1), kBlue);

  // Stretched to twice the size: every source pixel becomes a 2 x 2 block.
  surface.Fill(kBlack);
  dc.TransparentBlt(0, 0, 8, 4, &src, 0, 0, 4, 2, RGB(255, 255, 255));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      const gfx::Color s = picture.At(x / 2, y / 2);
      EXPECT_EQ(surface.At(x, y), s == key ? kBlack : s) << x << "," << y;
    }
  }
  surface.Fill(kBlack);
  dc.StretchBlt(0, 0, 2, 1, &src, 0, 0, 4, 2, SRCCOPY);  // halved: the pixels at odd places
  // Destination column d takes source column 2 * d + 1, and the only row takes source row 1.
  EXPECT_EQ(surface.At(0, 0), row1[1]);
  EXPECT_EQ(surface.At(1, 0), row1[3]);
  EXPECT_EQ(surface.At(2, 0), kBlack);
}

TEST(DcBlit, SelectedBitmapIsTheMemorySurface) {
  CDC screen;
  CDC mem;
  mem.CreateCompatibleDC(&screen);
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 10, 10));
  // Even a fresh memory context has a bitmap to hand back, and selecting that one again is how bmp
  // is released from the context.
  CBitmap* old = mem.SelectObject(&bmp);
  ASSERT_NE(old, nullptr);
  mem.FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
  EXPECT_EQ(bmp.Pixels()->At(9, 9), kRed);
  mem.SelectObject(old);
  mem.FillSolidRect(0, 0, 10, 10, RGB(0, 0, 255));
  EXPECT_EQ(bmp.Pixels()->At(9, 9), kRed);  // no longer selected
  // A surface context does not take bitmaps.
  gfx::Bitmap surface(2, 2);
  CDC window(surface);
  EXPECT_EQ(window.SelectObject(&bmp), nullptr);
}

TEST(DcState, ClipViewportAndSaveRestore) {
  gfx::Bitmap surface(20, 20, kWhite);
  CDC dc(surface);
  const int saved = dc.SaveDC();
  dc.SetViewportOrg(5, 5);
  // The clip is given in logical coordinates, so the origin must be set first: 0 to 3 then means
  // device pixels 5 to 8.
  dc.IntersectClipRect(0, 0, 4, 4);
  dc.FillSolidRect(-10, -10, 40, 40, RGB(0, 0, 0));
  EXPECT_EQ(PaintedBounds(surface, kWhite), CRect(5, 5, 8, 8));
  EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 0));
  // Logical (5, 5) is device pixel (10, 10).
  EXPECT_EQ(dc.GetPixel(5, 5), CLR_INVALID);  // outside the clip
  CRect box;
  dc.GetClipBox(&box);
  EXPECT_EQ(box, CRect(0, 0, 4, 4));
  EXPECT_TRUE(dc.RestoreDC(saved));
  EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 0));
  // This pixel lies outside the earlier clip, so painting it shows that the clip came back along
  // with the origin.
  dc.FillSolidRect(19, 19, 1, 1, RGB(0, 0, 0));
  EXPECT_EQ(surface.At(19, 19), kBlack);
  // -1 asks for the most recent saved state, and the only one has already been restored.
  EXPECT_FALSE(dc.RestoreDC(-1));
}

TEST(DcState, SelectObjectReturnsWhatWasSelected) {
  gfx::Bitmap surface(10, 10, kWhite);
  CDC dc(surface);
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* old = dc.SelectObject(&red);
  ASSERT_NE(old, nullptr);
  {
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
    dc.SelectObject(&blue);
  }  // destroyed while selected: the context keeps its own copy
  dc.MoveTo(0, 0);
  dc.LineTo(3, 0);
  EXPECT_EQ(surface.At(0, 0), kBlue);
  dc.SelectObject(old);
  dc.MoveTo(0, 1);
  dc.LineTo(3, 1);
  EXPECT_EQ(surface.At(0, 1), kBlack);
}

TEST(DcShapes, PolygonFillsHalfOpenLikeARectangle) {
  gfx::Bitmap surface(20, 20, kWhite);
  CDC dc(surface);
  dc.SelectStockObject(NULL_PEN);
  dc.SelectStockObject(BLACK_BRUSH);
  POINT square[] = {{2, 2}, {8, 2}, {8, 6}, {2, 6}};
  dc.Polygon(square, 4);
  // All 6 x 4 pixels are filled, whereas Rectangle with a null pen would lose a column and a row.
  EXPECT_EQ(PaintedBounds(surface, kWhite), CRect(2, 2, 7, 5));
  EXPECT_EQ(Count(surface, kBlack), 24);
}

}  // namespace

namespace {

// Coordinates far outside the surface (a bad calculation upstream) draw their visible
// part, quickly and without huge allocations.
TEST(DcShapes, AbsurdCoordinatesDrawTheirVisiblePart) {
  gfx::Bitmap surface(50, 50, 0xFFFFFF);
  CDC dc(surface);
  dc.SelectStockObject(BLACK_BRUSH);
  dc.Rectangle(-1000000000, 10, 1000000000, 13);
  for (int x = 0; x < 50; ++x) {
    ASSERT_EQ(surface.At(x, 10), 0u);
    ASSERT_EQ(surface.At(x, 12), 0u);
    ASSERT_EQ(surface.At(x, 13), 0xFFFFFFu);
  }
  surface.Fill(0xFFFFFF);
  // Runs are built only for the rows the clip shows and one more on each side, so the height of
  // 200 million costs nothing.
  dc.Ellipse(-100000000, -100000000, 100000000, 100000000);  // the surface lies inside it
  EXPECT_EQ(surface.At(25, 25), 0u);
  surface.Fill(0xFFFFFF);
  CPen wide(PS_SOLID, 3, RGB(0, 0, 0));
  dc.SelectObject(&wide);
  dc.MoveTo(-2000000000, 20);
  // The horizontal distance of 4 billion does not fit an int. LinePixels takes it in 64 bits and
  // cuts the line to the visible part before stepping along it.
  dc.LineTo(2000000000, 20);
  EXPECT_EQ(surface.At(0, 20), 0u);
  EXPECT_EQ(surface.At(49, 21), 0u);
  dc.SelectStockObject(BLACK_PEN);
  dc.MoveTo(25, 30);
  dc.LineTo(25, 2000000000);
  EXPECT_EQ(surface.At(25, 49), 0u);
  // The start is inside the visible part, so cutting the far end must not add pixels before it.
  EXPECT_EQ(surface.At(25, 29), 0xFFFFFFu);
  POINT huge[] = {{-1000000000, 40}, {1000000000, 40}, {1000000000, 45}, {-1000000000, 45}};
  // With a pen selected the outline would blacken row 45 and hide that the fill stops before it.
  dc.SelectStockObject(NULL_PEN);
  dc.Polygon(huge, 4);
  EXPECT_EQ(surface.At(0, 44), 0u);
  EXPECT_EQ(surface.At(0, 45), 0xFFFFFFu);
}

}  // namespace
