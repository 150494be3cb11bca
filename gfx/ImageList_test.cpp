/*
 * Tests CImageList by drawing small lists onto in-memory surfaces and reading single pixels back.
 * The drawing tests share one strip with a single keyed pixel, and whether that pixel shows the
 * surface, the background colour or the key itself tells how the mask was treated. The last test
 * covers icon scaling, replacement and removal.
 */
#include "gfx/ImageList.h"

#include <gtest/gtest.h>

namespace {

constexpr gfx::Color kRed = 0xFF0000, kKey = 0xFF00FF, kBack = 0x204060;

// A strip of two 2 x 2 images: image 0 red with a keyed pixel at (1, 1), image 1 blue.
gfx::Bitmap Strip() {
  gfx::Bitmap b(4, 2, kRed);
  b.Set(1, 1, kKey);
  for (int y = 0; y < 2; ++y) b.Set(2, y, 0x0000FF), b.Set(3, y, 0x0000FF);
  return b;
}

TEST(ImageList, MaskedListLetsTheBackgroundThrough) {
  CImageList list;
  ASSERT_TRUE(list.Create(2, 2, ILC_COLOR32 | ILC_MASK, 2, 2));
  // The strip adds two images, but the result is the index of the first.
  EXPECT_EQ(list.Add(Strip(), RGB(255, 0, 255)), 0);
  EXPECT_EQ(list.GetImageCount(), 2);
  gfx::Bitmap surface(4, 4, kBack);
  CDC dc(surface);
  EXPECT_TRUE(list.Draw(&dc, 0, CPoint(1, 1), ILD_NORMAL));
  EXPECT_EQ(surface.At(1, 1), kRed);
  // Image pixel (1, 1) drawn at offset (1, 1) lands on (2, 2).
  EXPECT_EQ(surface.At(2, 2), kBack);  // the keyed pixel
  EXPECT_EQ(surface.At(0, 0), kBack);
  // With a background colour, ILD_NORMAL paints it under the mask; ILD_TRANSPARENT does not.
  list.SetBkColor(RGB(0, 255, 0));
  list.Draw(&dc, 0, CPoint(1, 1), ILD_NORMAL);
  EXPECT_EQ(surface.At(2, 2), 0x00FF00u);
  // The draw before left green at (2, 2); without this refill a transparent draw would keep it and
  // the next check would fail.
  surface.Fill(kBack);
  list.Draw(&dc, 0, CPoint(1, 1), ILD_TRANSPARENT);
  EXPECT_EQ(surface.At(2, 2), kBack);
  EXPECT_FALSE(list.Draw(&dc, 2, CPoint(0, 0), ILD_NORMAL));
}

TEST(ImageList, UnmaskedListKeepsEveryPixel) {
  CImageList list;
  ASSERT_TRUE(list.Create(2, 2, ILC_COLOR32, 1, 1));
  list.Add(Strip(), RGB(255, 0, 255));
  gfx::Bitmap surface(2, 2, kBack);
  CDC dc(surface);
  list.Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT);
  EXPECT_EQ(surface.At(1, 1), kKey);
}

TEST(ImageList, SelectedImagesBlendWithTheHighlight) {
  CImageList list;
  list.Create(2, 2, ILC_MASK, 1, 1);
  list.Add(Strip(), RGB(255, 0, 255));
  gfx::Bitmap surface(2, 2, kBack);
  CDC dc(surface);
  list.Draw(&dc, 0, CPoint(0, 0), ILD_SELECTED);
  const COLORREF h = gfx::kSelectionBlendColor;
  // The highlight is (0, 0, 128), so red becomes (255 / 2, 0, 128 / 2) = (127, 0, 64).
  EXPECT_EQ(surface.At(0, 0), gfx::Rgb((255 + GetRValue(h)) / 2, GetGValue(h) / 2, GetBValue(h) / 2));
  // Transparent pixels are skipped before blending, so the highlight does not tint them.
  EXPECT_EQ(surface.At(1, 1), kBack);
}

TEST(ImageList, IconsAreScaledToTheListSizeAndReplaced) {
  CImageList small, large;
  small.Create(16, 16, ILC_MASK, 4, 4);
  large.Create(32, 32, ILC_MASK, 4, 4);
  gfx::Icon icon(32, 32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) icon.SetOpaque(x, y, kRed);  // top half opaque
  EXPECT_EQ(small.Add(icon), 0);
  EXPECT_EQ(large.Add(icon), 0);
  gfx::Icon s = small.ExtractIcon(0);
  ASSERT_EQ(s.Width(), 16);
  // Scaling 32 rows to 16 puts the lower edge of the opaque half between rows 7 and 8.
  EXPECT_FALSE(s.IsTransparent(5, 7));
  EXPECT_TRUE(s.IsTransparent(5, 8));
  gfx::Icon blue(16, 16);
  blue.SetOpaque(0, 0, 0x0000FF);
  EXPECT_TRUE(small.Replace(0, blue));
  EXPECT_EQ(small.GetImageCount(), 1);
  EXPECT_EQ(small.ExtractIcon(0).image.At(0, 0), 0x0000FFu);
  EXPECT_TRUE(small.Remove(-1));
  EXPECT_EQ(small.GetImageCount(), 0);
  CImageList none;
  EXPECT_EQ(none.Add(icon), -1);  // not created
}

}  // namespace
