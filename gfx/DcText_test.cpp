/*
 * Checks font lookup, point-size conversion and font metrics, then text drawing through CDC on
 * in-memory bitmaps. The drawing tests measure a string with GetTextExtent and GetTextMetrics,
 * work out from that where it should land, and compare the result either with a second bitmap
 * drawn by plain TextOut or with the bounding box of the changed pixels. Expected positions are
 * therefore derived from the fonts in use, not from stored images. Contexts that select no font
 * draw in the system font that a new CDC starts with, so two fresh contexts give comparable text.
 */
#include <gtest/gtest.h>

#include "gfx/DeviceContext.h"
#include "gfx/FontFace.h"

namespace {

constexpr gfx::Color kWhite = 0xFFFFFF;

// Bounding box (inclusive corners) of the pixels that are not background; left > right when none.
CRect Ink(const gfx::Bitmap& b, gfx::Color background) {
  // Starts inside out so that the first ink pixel sets all four sides: on a 200 x 40 bitmap, ink
  // at (10, 5) turns (200, 40, -1, -1) into (10, 5, 10, 5).
  CRect r(b.Width(), b.Height(), -1, -1);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.At(x, y) != background)
        r.SetRect(std::min<int>(r.left, x), std::min<int>(r.top, y), std::max<int>(r.right, x),
                  std::max<int>(r.bottom, y));
  return r;
}

// The size is in tenths of a point, so 80 means 8 pt; CreatePointFontIndirect reads lfHeight in
// that unit and not in pixels.
CFont PointFont(int tenths, const wchar_t* face, int weight = FW_NORMAL) {
  LOGFONT lf;
  lf.lfHeight = tenths;
  lf.lfWeight = weight;
  lf.lfFaceName = face;
  CFont f;
  f.CreatePointFontIndirect(&lf);
  return f;
}

// Face names match regardless of case, and an empty or unknown name falls back to DejaVu Sans in
// the requested weight. The listed font files must be installed where the test runs.
TEST(Fonts, FaceNamesMapToInstalledFiles) {
  struct Case {
    const wchar_t* face;
    bool bold;
    const char* file;
  };
  for (Case c :
       {Case{L"Arial", false, "LiberationSans-Regular.ttf"}, Case{L"arial", true, "LiberationSans-Bold.ttf"},
        Case{L"System", false, "DejaVuSans.ttf"}, Case{L"", true, "DejaVuSans-Bold.ttf"},
        Case{L"Tahoma", false, "DejaVuSans.ttf"}, Case{L"No Such Face", false, "DejaVuSans.ttf"},
        Case{L"Courier New", false, "LiberationMono-Regular.ttf"}}) {
    SCOPED_TRACE(c.file);
    const std::string path = gfx::FindFontFile(c.face, c.bold, false);
    ASSERT_FALSE(path.empty());
    // Only the file name is compared, because the font directory differs between systems.
    EXPECT_EQ(path.substr(path.rfind('/') + 1), c.file);
  }
}

TEST(Fonts, PointSizesConvertAt96Dpi) {
  struct Case {
    int tenths;
    int pixels;
  };
  // Pixels are tenths * 96 / 720, rounded to nearest: 80 gives 10.67, so 11; 86 gives 11.47, so
  // 11; 100 gives 13.33, so 13.
  for (Case c : {Case{80, 11}, Case{86, 11}, Case{90, 12}, Case{100, 13}, Case{60, 8}, Case{120, 16}}) {
    CFont f = PointFont(c.tenths, L"Arial");
    LOGFONT lf;
    ASSERT_TRUE(f.GetLogFont(&lf));
    // The stored height is negative, which in GDI means the em height without internal leading;
    // PixelEm holds the same number as a positive value.
    EXPECT_EQ(lf.lfHeight, -c.pixels) << c.tenths;
    EXPECT_EQ(f.Face()->PixelEm(), c.pixels);
  }
}

TEST(Fonts, MetricsFollowSizeAndHeightSign) {
  gfx::Bitmap surface(10, 10);
  CDC dc(surface);
  TEXTMETRIC small, large, cell;
  CFont f8 = PointFont(80, L"Arial"), f12 = PointFont(120, L"Arial");
  dc.SelectObject(&f8);
  dc.GetTextMetrics(&small);
  dc.SelectObject(&f12);
  dc.GetTextMetrics(&large);
  EXPECT_EQ(small.tmHeight, small.tmAscent + small.tmDescent);
  EXPECT_GE(small.tmHeight, 11);
  EXPECT_GT(large.tmHeight, small.tmHeight);
  EXPECT_GT(small.tmAveCharWidth, 0);
  EXPECT_GE(small.tmMaxCharWidth, small.tmAveCharWidth);
  EXPECT_GT(large.tmMaxCharWidth, small.tmMaxCharWidth);
  // A positive height asks for the whole cell.
  CFont bySell;
  bySell.CreateFont(13, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kSystemFontFace);
  dc.SelectObject(&bySell);
  dc.GetTextMetrics(&cell);
  EXPECT_EQ(cell.tmHeight, 13);
  EXPECT_EQ(cell.tmWeight, FW_BOLD);
  // Bold has to come from a real bold font file, not from a thickened regular face.
  EXPECT_NE(bySell.Face()->FilePath().find("Bold"), std::string::npos);
}

// What TextOut draws lies in the box its extent gives; opaque, it fills that box exactly.
TEST(Text, ExtentEqualsWhatIsDrawn) {
  for (const wchar_t* text : {L"GPS: 12", L"Satellites tracked:", L"N", L"W", L"315", L"SBAS: 3"}) {
    for (int tenths : {80, 90, 86}) {
      SCOPED_TRACE(testing::Message() << tenths);
      gfx::Bitmap surface(200, 40, kWhite);
      CDC dc(surface);
      // Sizes 80 and 86 both round to 11 pixels, so the 86 case differs from the 80 case by its
      // weight of 600.
      CFont font = PointFont(tenths, L"Arial", tenths == 86 ? 600 : FW_NORMAL);
      dc.SelectObject(&font);
      const CSize extent = dc.GetTextExtent(text);
      EXPECT_GT(extent.cx, 0);
      dc.SetBkMode(OPAQUE);
      dc.SetBkColor(RGB(0, 0, 255));
      dc.SetTextColor(RGB(255, 255, 0));
      dc.TextOut(10, 5, text);
      // Ink has inclusive corners, hence the -1: an extent of 30 x 13 drawn at (10, 5) covers x 10
      // to 39 and y 5 to 17. Blue cell and yellow text both differ from white, so the whole cell
      // counts as ink.
      EXPECT_EQ(Ink(surface, kWhite), CRect(10, 5, 10 + extent.cx - 1, 5 + extent.cy - 1));
      // Without this fill the opaque cell from the first pass would still count as ink in the
      // transparent pass.
      surface.Fill(kWhite);
      dc.SetBkMode(TRANSPARENT);
      dc.TextOut(10, 5, text);
      const CRect ink = Ink(surface, kWhite);
      EXPECT_GE(ink.left, 10);
      EXPECT_LE(ink.right, 10 + extent.cx - 1);
      EXPECT_GE(ink.top, 5);
      EXPECT_LE(ink.bottom, 5 + extent.cy - 1);
      EXPECT_GE(ink.right - ink.left + 1, extent.cx * 2 / 3);  // the ink fills most of the extent
      RECT calc{0, 0, 0, 0};
      dc.DrawText(text, &calc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
      EXPECT_EQ(CRect(calc).Size(), extent);
    }
  }
}

TEST(Text, NonAntialiasedQualityDrawsTwoColours) {
  gfx::Bitmap surface(100, 30, kWhite);
  CDC dc(surface);
  CFont font;
  font.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0,
                  L"Arial");
  dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(2, 2, L"Ombrel 42");
  // Smoothed edges would leave greys between white and the default black text colour.
  for (gfx::Color c : surface.Pixels()) ASSERT_TRUE(c == kWhite || c == 0) << std::hex << c;
  // Proves that something was drawn: on a blank surface Ink gives a left of 100, and the loop
  // above would pass as well.
  EXPECT_LT(Ink(surface, kWhite).left, 20);
}

TEST(Text, TextAlignMovesTheReferencePoint) {
  gfx::Bitmap a(120, 40, kWhite), b(120, 40, kWhite);
  CDC da(a), db(b);
  const CSize ext = da.GetTextExtent(L"E 90");
  TEXTMETRIC tm;
  da.GetTextMetrics(&tm);
  // Does by hand what TA_CENTER | TA_BASELINE does around (60, 20): half the width to the left and
  // the ascent up. The halving truncates, so a width of 25 starts at 60 - 12 = 48; TextOut must
  // round the same way for the bitmaps to match.
  da.TextOut(60 - ext.cx / 2, 20 - tm.tmAscent, L"E 90");
  db.SetTextAlign(TA_CENTER | TA_BASELINE);
  db.TextOut(60, 20, L"E 90");
  EXPECT_TRUE(a == b);
}

struct AlignCase {
  UINT format;
  const char* name;
};

TEST(DrawText, AlignsInItsRectangle) {
  const CRect box(20, 10, 180, 50);
  gfx::Bitmap plain(200, 60, kWhite);
  CDC pdc(plain);
  const CSize ext = pdc.GetTextExtent(L"Satellites");
  TEXTMETRIC tm;
  pdc.GetTextMetrics(&tm);
  struct Expect {
    UINT format;
    int x, y;
  };
  // The box is 160 x 40, so a text 61 wide is centred at 20 + (160 - 61) / 2 = 69.
  for (Expect e : {Expect{DT_LEFT | DT_SINGLELINE, box.left, box.top},
                   Expect{DT_CENTER | DT_SINGLELINE, box.left + (box.Width() - ext.cx) / 2, box.top},
                   Expect{DT_RIGHT | DT_SINGLELINE, box.right - ext.cx, box.top},
                   Expect{DT_CENTER | DT_VCENTER | DT_SINGLELINE, box.left + (box.Width() - ext.cx) / 2,
                          box.top + (box.Height() - tm.tmHeight) / 2},
                   Expect{DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, box.right - ext.cx, box.bottom - tm.tmHeight},
                   Expect{DT_VCENTER, box.left, box.top}}) {  // vertical centring needs a single line
    SCOPED_TRACE(e.format);
    gfx::Bitmap drawn(200, 60, kWhite), expected(200, 60, kWhite);
    CDC dd(drawn), de(expected);
    RECT r = box;
    const int height = dd.DrawText(L"Satellites", &r, e.format);
    de.TextOut(e.x, e.y, L"Satellites");
    EXPECT_TRUE(drawn == expected);
    // The result runs from the top of the box to the bottom of the text: just tmHeight for
    // top-aligned text, but the full box height of 40 with DT_BOTTOM.
    EXPECT_EQ(height, e.y - box.top + tm.tmHeight);
  }
}

TEST(DrawText, WordBreakWrapsAtBlanksWithinTheWidth) {
  gfx::Bitmap surface(200, 100, kWhite);
  CDC dc(surface);
  TEXTMETRIC tm;
  dc.GetTextMetrics(&tm);
  // Two spare pixels let the first two words fit on one line while "options" has to wrap.
  const int width = dc.GetTextExtent(L"Program list").cx + 2;
  RECT calc{0, 0, width, 0};
  const int h = dc.DrawText(L"Program list options", &calc, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(h, 2 * tm.tmHeight);
  EXPECT_EQ(calc.bottom, 2 * tm.tmHeight);
  EXPECT_LE(calc.right, width);
  // Drawn: exactly the two lines, each where TextOut would put it.
  gfx::Bitmap expected(200, 100, kWhite);
  CDC de(expected);
  de.TextOut(5, 5, L"Program list");
  de.TextOut(5, 5 + tm.tmHeight, L"options");
  RECT r{5, 5, 5 + width, 95};
  dc.DrawText(L"Program list options", &r, DT_WORDBREAK);
  EXPECT_TRUE(surface == expected);
  // A word wider than the line stands alone; explicit line feeds break too.
  RECT narrow{0, 0, 10, 0};
  // Ten pixels is narrower than either word, so each gets its own line and the measured right edge
  // grows past the limit instead of a word being split.
  EXPECT_EQ(dc.DrawText(L"Trouble shooting", &narrow, DT_WORDBREAK | DT_CALCRECT), 2 * tm.tmHeight);
  EXPECT_GT(narrow.right, 10);
  RECT lines{0, 0, 200, 0};
  // A carriage return with its line feed is one break, giving three lines and not four; with
  // DT_SINGLELINE, below, breaks no longer start a new line.
  EXPECT_EQ(dc.DrawText(L"a\r\nb\nc", &lines, DT_CALCRECT), 3 * tm.tmHeight);
  EXPECT_EQ(dc.DrawText(L"a\r\nb\nc", &lines, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
}

TEST(DrawText, EndEllipsisKeepsTheLongestPrefixThatFits) {
  const std::wstring title = L"Satellites tracked";
  gfx::Bitmap surface(200, 30, kWhite), expected(200, 30, kWhite);
  CDC dc(surface), de(expected);
  // One spare pixel is too little for another letter before the dots, so "Satell" is the longest
  // prefix that fits.
  const int width = dc.GetTextExtent(L"Satell...").cx + 1;
  RECT r{3, 3, 3 + width, 25};
  dc.DrawText(title, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  de.TextOut(3, 3, L"Satell...");
  EXPECT_TRUE(surface == expected);
  RECT calc{0, 0, width, 0};
  dc.DrawText(title, &calc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  // Measuring reports the width of the shortened text, not the width that was offered.
  EXPECT_EQ(calc.right, dc.GetTextExtent(L"Satell...").cx);
  // A title that fits is left whole.
  RECT wide{0, 0, 200, 0};
  dc.DrawText(title, &wide, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_EQ(wide.right, dc.GetTextExtent(title).cx);
}

TEST(DrawText, ClipsToItsRectangleUnlessNoClip) {
  gfx::Bitmap surface(200, 30, kWhite);
  CDC dc(surface);
  RECT r{10, 2, 30, 28};
  dc.DrawText(L"Differential Mode", &r, DT_SINGLELINE);
  const CRect ink = Ink(surface, kWhite);
  EXPECT_GE(ink.left, 10);
  // The right side is exclusive, so 29 is the last column that may be painted in a rectangle
  // ending at 30.
  EXPECT_LE(ink.right, 29);
  surface.Fill(kWhite);
  dc.DrawText(L"Differential Mode", &r, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(Ink(surface, kWhite).right, 40);
}

TEST(DrawText, PrefixUnderlinesAndNoPrefixShowsTheAmpersand) {
  gfx::Bitmap withPrefix(100, 30, kWhite), plain(100, 30, kWhite), literal(100, 30, kWhite);
  CDC a(withPrefix), b(plain), c(literal);
  RECT r{0, 0, 100, 30};
  a.DrawText(L"&File", &r, DT_SINGLELINE);
  b.DrawText(L"File", &r, DT_SINGLELINE);
  c.DrawText(L"&File", &r, DT_SINGLELINE | DT_NOPREFIX);
  // The same glyphs, and an underline below them.
  const int glyphBottom = Ink(plain, kWhite).bottom;
  for (int y = 0; y <= glyphBottom; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(withPrefix.At(x, y), plain.At(x, y)) << x << "," << y;
  EXPECT_GT(Ink(withPrefix, kWhite).bottom, glyphBottom);
  EXPECT_GT(Ink(literal, kWhite).right, Ink(plain, kWhite).right);
  RECT calc{0, 0, 0, 0};
  // A doubled ampersand stands for one literal ampersand and underlines nothing, whereas
  // GetTextExtent takes its text as it is.
  a.DrawText(L"A&&B", &calc, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(calc.right, a.GetTextExtent(L"A&B").cx);
}

}  // namespace
