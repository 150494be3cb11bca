#include <gtest/gtest.h>

#include "gfx/ImageList.h"
#include "gfx/Resources.h"

namespace {

constexpr gfx::Color kWhite = 0xFFFFFF, kGrey = 0x808080, kMagenta = 0xFF00FF;

TEST(SatelliteDots, SixDotsWithRimCornersBodyAndCentre) {
  struct Case {
    int id;
    gfx::Color body, centre;
  };
  const gfx::Color yellow = 0xFFFF00, red = 0xFF0000, darkGreen = 0x008000, silver = 0xC0C0C0,
                   purple = 0x800080;
  for (Case c : {Case{142, yellow, red}, Case{143, darkGreen, red}, Case{141, silver, kGrey},
                 Case{139, red, yellow}, Case{140, purple, yellow}, Case{138, silver, kGrey}}) {
    SCOPED_TRACE(c.id);
    auto dot = gfx::LoadResourceBitmap(c.id);
    ASSERT_TRUE(dot.has_value());
    ASSERT_EQ(dot->Width(), 7);
    ASSERT_EQ(dot->Height(), 7);
    int body = 0, centre = 0, rim = 0, white = 0;
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 7; ++x) {
        const gfx::Color p = dot->At(x, y);
        const int dx = std::abs(x - 3), dy = std::abs(y - 3);
        if (dx + dy <= 1) {
          EXPECT_EQ(p, c.centre) << x << "," << y;  // the plus
          ++centre;
        } else if (p == kWhite) {
          EXPECT_GE(dx + dy, 4) << x << "," << y;  // white only in the corners
          ++white;
        } else if (p == c.body && !(c.body == kGrey)) {
          EXPECT_LE(dx * dx + dy * dy, 5) << x << "," << y;
          ++body;
        } else {
          EXPECT_EQ(p, kGrey) << x << "," << y;
          ++rim;
        }
      }
    EXPECT_EQ(centre, 5);
    EXPECT_EQ(white, 12);
    EXPECT_EQ(body, 16);
    EXPECT_EQ(rim, 16);
    // The rim closes the dot: every edge midpoint is grey.
    for (auto [x, y] : {std::pair{3, 0}, {0, 3}, {6, 3}, {3, 6}}) EXPECT_EQ(dot->At(x, y), kGrey);
  }
}

TEST(MenuStrip, NineImagesOf32PixelsOnMagenta) {
  auto strip = gfx::LoadResourceBitmap(172);
  ASSERT_TRUE(strip.has_value());
  EXPECT_EQ(strip->Height(), 32);
  EXPECT_EQ(strip->Width(), 9 * 32);
  for (int image = 1; image <= 8; ++image) {
    int magenta = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) magenta += strip->At(image * 32 + x, y) == kMagenta;
    EXPECT_GT(magenta, 50) << image;             // a transparent background
    EXPECT_LT(magenta, 32 * 32 - 150) << image;  // and a picture
  }
  // As the main menu builds it: image n is the n-th 32-pixel cell, magenta transparent.
  CImageList list;
  ASSERT_TRUE(list.Create(172, 32, 1, RGB(255, 0, 255)));
  EXPECT_EQ(list.GetImageCount(), 9);
  gfx::Bitmap surface(32, 32, 0x123456);
  CDC dc(surface);
  ASSERT_TRUE(list.Draw(&dc, 4, CPoint(0, 0), ILD_TRANSPARENT));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const gfx::Color s = strip->At(4 * 32 + x, y);
      EXPECT_EQ(surface.At(x, y), s == kMagenta ? 0x123456 : s);
    }
}

TEST(TodayPictures, EighteenPixelPicturesWithWhiteTransparent) {
  for (int id : {109, 110, 111, 114}) {
    SCOPED_TRACE(id);
    auto p = gfx::LoadResourceBitmap(id);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->Width(), 18);
    EXPECT_EQ(p->Height(), 18);
    EXPECT_EQ(p->At(0, 0), kWhite);
    int white = 0;
    for (gfx::Color c : p->Pixels()) white += c == kWhite;
    EXPECT_GT(white, 0);
    EXPECT_LT(white, 18 * 18 - 60);
  }
  // Previous and next page are the same button, the chevron turned over.
  auto up = *gfx::LoadResourceBitmap(109), down = *gfx::LoadResourceBitmap(110);
  int differing = 0;
  for (int y = 4; y < 14; ++y)
    for (int x = 0; x < 18; ++x) differing += up.At(x, y) != down.At(x, 17 - y);
  EXPECT_EQ(differing, 0);
  EXPECT_FALSE(up == down);
  // The gear has a hole through which the background shows.
  EXPECT_EQ(gfx::LoadResourceBitmap(114)->At(8, 8), kWhite);
}

TEST(ProgramIcons, DrawnAtSixteenAndThirtyTwoAndScaledOtherwise) {
  for (int id : {128, 184, 102}) {
    for (int size : {16, 32, 48}) {
      SCOPED_TRACE(testing::Message() << id << " at " << size);
      auto icon = gfx::LoadResourceIcon(id, size);
      ASSERT_TRUE(icon.has_value());
      EXPECT_EQ(icon->Width(), size);
      EXPECT_EQ(icon->Height(), size);
      int transparent = 0;
      for (uint8_t t : icon->transparent) transparent += t;
      EXPECT_GT(transparent, 0);
      EXPECT_LT(transparent, size * size * 3 / 4);  // mostly picture
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
          if (!icon->IsTransparent(x, y)) {
            ASSERT_NE(icon->image.At(x, y), kMagenta);
          }
        }
      }
    }
  }
  EXPECT_FALSE(gfx::LoadResourceIcon(128, 0).has_value());
  EXPECT_FALSE(gfx::LoadResourceIcon(999).has_value());
  EXPECT_FALSE(gfx::LoadResourceBitmap(999).has_value());
  CBitmap bmp;
  EXPECT_FALSE(bmp.LoadBitmap(999));
  EXPECT_TRUE(bmp.LoadBitmap(142));
}

}  // namespace

namespace {

// A sky-plot symbol as the plot draws it: the dot keyed on white and a label on a black
// off-screen bitmap, combined with the plot by exclusive-or; a second combination at the
// same place removes it.
TEST(SatelliteDots, SymbolShowsInItsColoursOnBlackAndGoesAwayWhenDrawnAgain) {
  gfx::Bitmap plot(120, 120, 0);
  CDC plotDc(plot);
  CPen violet(PS_SOLID, 1, RGB(128, 0, 255));
  plotDc.SelectObject(&violet);
  plotDc.SelectStockObject(NULL_BRUSH);
  plotDc.Ellipse(5, 5, 115, 115);
  plotDc.MoveTo(60, 0);
  plotDc.LineTo(60, 120);
  const gfx::Bitmap grid = plot;

  CFont font;
  font.CreatePointFont(80, L"Arial");
  CDC measure;
  measure.SelectObject(&font);
  TEXTMETRIC tm;
  measure.GetTextMetrics(&tm);
  const int w = 5 * tm.tmMaxCharWidth, h = 3 * tm.tmHeight;
  CBitmap dot;
  ASSERT_TRUE(dot.LoadBitmap(142));
  CDC dotDc;
  dotDc.SelectObject(&dot);
  CBitmap symbol;
  symbol.CreateBitmap(w, h);
  CDC symbolDc;
  symbolDc.SelectObject(&symbol);
  symbolDc.SelectObject(&font);
  symbolDc.FillSolidRect(0, 0, w, h, RGB(0, 0, 0));
  symbolDc.TransparentBlt(w / 2 - 7 / 2, 0, 7, 7, &dotDc, 0, 0, 7, 7, RGB(255, 255, 255));
  symbolDc.SetBkMode(TRANSPARENT);
  symbolDc.SetTextColor(RGB(255, 255, 0));
  RECT label{0, 7, w, h};
  symbolDc.DrawText(L"12", &label, DT_CENTER | DT_NOPREFIX);

  const int x = 30, y = 40;  // on black, left of the spoke
  plotDc.BitBlt(x - w / 2, y - 7 / 2, w, h, &symbolDc, 0, 0, SRCINVERT);
  EXPECT_EQ(plot.At(x, y), 0xFF0000u);                      // the red centre
  EXPECT_EQ(plot.At(x - 2, y), 0xFFFF00u);                  // the yellow body
  EXPECT_EQ(plot.At(x - 3, y - 3), grid.At(x - 3, y - 3));  // a white corner let the plot through
  EXPECT_FALSE(plot == grid);
  plotDc.BitBlt(x - w / 2, y - 7 / 2, w, h, &symbolDc, 0, 0, SRCINVERT);
  EXPECT_TRUE(plot == grid);
}

}  // namespace
