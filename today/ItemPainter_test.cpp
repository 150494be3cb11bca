// The item's pixels: tabs and their lines, arrows and the settings icon, the pressed
// highlight, the background and the icons; and the labels' shortening as a table.
#include "today/ItemPainter.h"

#include <gtest/gtest.h>

#include "gfx/ImageFiles.h"
#include "platform/TestFolder.h"
#include "platform/Text.h"
#include "today/ItemTestSupport.h"

namespace {

using today::testing::ConfigWithItems;
using today::testing::ItemFixture;

constexpr gfx::Color kWhite = gfx::Rgb(255, 255, 255);
constexpr gfx::Color kBlack = gfx::Rgb(0, 0, 0);
constexpr COLORREF kHighlight = RGB(0, 0, 128);

// The constructor loads fonts and pictures but no icons, so a test that needs icons loads them
// itself. Flags in `f.config` take effect at the next Paint; a changed picture path needs
// LoadGroupPictures again.
struct Painted {
  ItemFixture f;
  today::ItemResources resources;

  explicit Painted(LauncherConfig config) : f(std::move(config)) {
    today::CreateItemFonts(resources);
    today::LoadGroupPictures(f.config, resources);
  }
  // Each call starts on a fresh white surface, so nothing is left over from an earlier paint,
  // while config and state persist. No watermark function is set, which also covers the empty
  // case.
  gfx::Bitmap Paint() {
    gfx::Bitmap surface(f.width, f.height, kWhite);
    CDC dc(surface);
    today::PaintContext context;
    context.textColor = RGB(0, 0, 0);
    context.highlightColor = kHighlight;
    today::PaintItem(dc, f.config, f.controller, f.state, resources, context);
    return surface;
  }
};

// The right and bottom bounds are exclusive, so 202 to 220 covers one 18-pixel picture.
bool AllWhite(const gfx::Bitmap& b, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (b.At(x, y) != kWhite) return false;
  return true;
}

// Leaves groups 0 to enabled - 1 as they are and turns off the rest of the eight; `items` decides
// between one page and several.
LauncherConfig Groups(int enabled, int items) {
  LauncherConfig c = ConfigWithItems({items});
  for (int g = enabled; g < 8; ++g) c.Groups[size_t(g)].Enabled = 0;
  return c;
}

// In a 240-pixel item the arrow slots begin at 202 (240 - 38) and 220 (240 - 20). Pixel (220, 0)
// belongs to the picture's white ground: it stays white normally and turns black when inverted.
TEST(ItemPainter, PageArrowsOnlyWithSeveralPagesAndInvertedWhilePressed) {
  Painted one(Groups(3, 3));
  gfx::Bitmap b = one.Paint();
  EXPECT_TRUE(AllWhite(b, 202, 0, 240, 18)) << "one page: no arrows";
  EXPECT_FALSE(AllWhite(b, 0, 0, 18, 18)) << "the settings icon";

  Painted two(Groups(3, 60));
  b = two.Paint();
  EXPECT_FALSE(AllWhite(b, 202, 0, 220, 18)) << "previous page";
  EXPECT_FALSE(AllWhite(b, 220, 0, 238, 18)) << "next page";
  EXPECT_EQ(b.At(220, 0), kWhite) << "white is transparent";
  two.f.state.pressed = today::kHitRightSlot;
  b = two.Paint();
  EXPECT_EQ(b.At(220, 0), kBlack) << "inverted while pressed";
  EXPECT_EQ(b.At(202, 0), kWhite);
  // Replaces the arrow's code, so only the settings icon is inverted now.
  two.f.state.pressed = today::kHitSettings;
  EXPECT_EQ(two.Paint().At(0, 0), kBlack);

  Painted scrolled(Groups(8, 3));  // tabs hidden: the tab-scroll arrow, on one page too
  EXPECT_FALSE(AllWhite(scrolled.Paint(), 202, 0, 220, 18));
}

// Rows of the rectangle that hold a dark pixel.
int DarkRows(const gfx::Bitmap& b, int x0, int y0, int x1, int y1) {
  int rows = 0;
  for (int y = y0; y < y1; ++y) {
    bool dark = false;
    for (int x = x0; x < x1; ++x) {
      const gfx::Color c = b.At(x, y);
      // Dark means a channel average below 128: grey 127 sums to 381 and counts, grey 128 sums to
      // 384 and does not.
      dark = dark || ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 128;
    }
    rows += dark;
  }
  return rows;
}

// Counting rows tells letters from dots: a letter covers many rows, the dots at most three. A name
// merely clipped at the edge would leave tall strokes there and fail the second check.
TEST(ItemPainter, ANameWiderThanItsTabEndsInAnEllipsis) {
  LauncherConfig config = Groups(2, 1);
  config.Groups[1].Name = L"Utilities";
  Painted p(config);
  gfx::Bitmap b = p.Paint();
  // The second tab lies at 65 to 110 with its text in 67 to 108: at the end of the text,
  // only the dots of the ellipsis on the base of the letters, not letters cut off.
  EXPECT_GT(DarkRows(b, 67, 3, 90, 17), 6) << "the first letters";
  EXPECT_LE(DarkRows(b, 98, 3, 108, 17), 3) << "the dots at the end";
}

TEST(ItemPainter, AnItemWithoutAnyProgramSaysHowToAddThem) {
  // The rectangle stays clear of the tabs above and of the wrap-around lines at x = 0, x = 239 and
  // y = 99, so only the hint can darken it.
  const auto iconAreaDarkRows = [](const LauncherConfig& config) {
    Painted p(config);
    return DarkRows(p.Paint(), 2, 22, 238, 98);
  };
  LauncherConfig empty = Groups(3, 0);
  EXPECT_GT(iconAreaDarkRows(empty), 8) << "a line of text";
  LauncherConfig elsewhere = empty;  // the group shown is empty, another one is not
  elsewhere.Groups[2].Items.push_back(LauncherItem{L"Notes", L"\\Windows\\notes.exe", L"", L"", 0, 0});
  EXPECT_EQ(iconAreaDarkRows(elsewhere), 0);
}

// One Painted is changed step by step, and each block builds on the settings of the blocks before
// it. Eight 45-pixel tabs overflow: from x = 20 four of them end at 200, and a fifth would reach
// 245, beyond the arrows' start at 202.
TEST(ItemPainter, TabsOutlinesAndBaseLines) {
  Painted p(Groups(8, 1));
  gfx::Bitmap b = p.Paint();
  // Tabs at 20, 65, 110, 155 (45 wide), the current one (group 0) open to the icons.
  EXPECT_EQ(b.At(20, 10), kBlack) << "left edge of the first tab";
  EXPECT_EQ(b.At(64, 10), kBlack) << "its right edge";
  EXPECT_EQ(b.At(30, 0), kBlack) << "its top edge";
  EXPECT_EQ(b.At(40, 18), kWhite) << "no base line under the current tab";
  EXPECT_EQ(b.At(80, 18), kBlack) << "base line under another tab";
  EXPECT_EQ(b.At(10, 18), kBlack) << "extended from 0";
  EXPECT_EQ(b.At(230, 18), kBlack) << "and from the overflow to the right end";
  EXPECT_EQ(b.At(0, 50), kBlack) << "wrapped round the icon area";
  EXPECT_EQ(b.At(239, 50), kBlack);
  EXPECT_EQ(b.At(120, 99), kBlack);

  p.f.config.TabLineWrapAround = 0;
  p.f.config.SettingsIconEnable = 0;
  b = p.Paint();
  EXPECT_EQ(b.At(0, 50), kWhite);
  EXPECT_EQ(b.At(120, 99), kWhite);
  EXPECT_EQ(b.At(0, 10), kBlack) << "without the settings icon the tabs start at x = 0";
  EXPECT_TRUE(AllWhite(b, 1, 4, 4, 17));

  // The settings icon is still off, so the current tab covers 0 to 45 and the next one 45 to 90; x
  // = 20 and x = 60 probe one of each.
  p.f.config.MenuAtBottom = 1;
  b = p.Paint();  // tabs' y = 100 - 22 = 78, base line at 78
  EXPECT_EQ(b.At(0, 85), kBlack);
  EXPECT_EQ(b.At(20, 96), kBlack) << "the mirrored outline's bottom edge";
  EXPECT_EQ(b.At(60, 78), kBlack) << "base line under another tab";
  EXPECT_EQ(b.At(20, 78), kWhite) << "none under the current one";

  p.f.config.TabBorder3d = 1;
  p.f.config.MenuAtBottom = 0;
  p.f.config.TabLineWrapAround = 1;
  p.f.config.Groups[1].Name = L"";
  b = p.Paint();
  EXPECT_EQ(b.At(1, 50), kWhite) << "the white line beside the wrap-around line";
  EXPECT_EQ(b.At(80, 19), kWhite) << "white below the base line";
}

// Without the settings icon the tabs cover 0 to 45 and 45 to 90. Column 43 lies between the end of
// the text and the border at 44. The second tab's text area is 47 to 88, so a centred W leaves its
// first pixels blank.
TEST(ItemPainter, ALongGroupNameIsLeftAlignedAndKeptInsideItsTab) {
  Painted p(Groups(2, 1));
  p.f.config.SettingsIconEnable = 0;
  p.f.config.Groups[0].Name = L"Wonderfully long";
  p.f.config.Groups[1].Name = L"W";
  gfx::Bitmap b = p.Paint();
  // First tab 0..45: its text from x = 2, clipped at 43; the second tab's short name centred.
  EXPECT_FALSE(AllWhite(b, 2, 3, 6, 16)) << "left-aligned";
  EXPECT_TRUE(AllWhite(b, 43, 3, 44, 16)) << "clipped before the edge";
  EXPECT_TRUE(AllWhite(b, 47, 3, 55, 16)) << "a short name is centred";
  EXPECT_FALSE(AllWhite(b, 55, 3, 80, 16));
}

TEST(ItemPainter, PressedCellHighlightBackgroundAndIcons) {
  platform::TestFolder folder;
  // Three magenta pixels and one red: stretched to 240 x 100, red fills x below 120 and y below
  // 50, so (60, 30) is red and (180, 80) shows the surface.
  gfx::Bitmap picture(2, 2, gfx::Rgb(255, 0, 255));
  picture.Set(0, 0, gfx::Rgb(200, 0, 0));
  ASSERT_TRUE(gfx::WriteBmpFile((folder.Path() / "back.bmp").string(), picture));

  LauncherConfig config = Groups(1, 2);
  config.Groups[0].BackBmpFile = platform::Utf8ToWide((folder.Path() / "back.bmp").string());
  config.Groups[0].StretchBackBmp = 1;
  Painted p(config);
  gfx::Bitmap b = p.Paint();
  EXPECT_EQ(b.At(60, 30), gfx::Rgb(200, 0, 0)) << "stretched: the red quarter covers the top left";
  EXPECT_EQ(b.At(180, 80), kWhite) << "magenta is transparent";

  p.f.config.Groups[0].StretchBackBmp = 0;
  b = p.Paint();
  // The settings icon covers this pixel too, but its white corner is transparent and the red shows
  // through.
  EXPECT_EQ(b.At(0, 0), gfx::Rgb(200, 0, 0)) << "unscaled: one pixel";
  EXPECT_EQ(b.At(60, 30), kWhite);
  EXPECT_TRUE(AllWhite(b, 2, 22, 18, 38)) << "labels only before the icons load";

  // Clearing the path is not enough: the loaded background stays in the resources until the
  // pictures are loaded again.
  p.f.config.Groups[0].BackBmpFile.clear();
  today::LoadGroupPictures(p.f.config, p.resources);
  today::LoadGroupIcons(p.f.config, p.resources);
  // Item 1 is the second cell, which begins at x = 19; x = 18 must stay outside the highlight.
  p.f.state.pressed = 1;
  b = p.Paint();
  EXPECT_FALSE(AllWhite(b, 2, 22, 18, 38)) << "the default icon in the first cell";
  EXPECT_EQ(b.At(19, 21), gfx::ToColor(kHighlight)) << "the pressed cell";
  EXPECT_EQ(b.At(18, 21), kWhite);
}

// At width 40 the label holds 38 pixels, or 6 characters, and two go to the dots, leaving "Very".
// At 70 it holds 11, leaving the 9 of "Calculato"; below the icon only "Calculator" would be
// measured, and its 60 pixels would fit. At width 4 no character fits and only the dots remain.
TEST(ItemPainter, LabelsAreShortenedByTheirMeasuredPart) {
  struct Case {
    const wchar_t* name;
    bool below;
    int width;
    const wchar_t* text;
    bool shortened;
  };
  // Six pixels a character; the label holds width - 2 pixels.
  const Case cases[] = {
      {L"Ab Cdefghijkl", true, 70, L"Ab Cdefghijkl", false},  // the first word fits: the whole name, wrapped
      {L"Verylongfirst word", true, 40, L"Very", true},       // 6 characters fit, two more dropped
      {L"Notes", false, 70, L"Notes", false},
      {L"Calculator tool", false, 70, L"Calculato", true},  // beside: the whole name is measured
      {L"Abc", true, 4, L"", true},
  };
  for (const Case& c : cases) {
    const today::LabelPlan plan = today::PlanLabel(c.name, c.below, c.width, today::testing::FixedMeasure);
    EXPECT_EQ(plan.text, c.text) << testing::PrintToString(std::wstring(c.name));
    EXPECT_EQ(plan.shortened, c.shortened) << testing::PrintToString(std::wstring(c.name));
  }
}

}  // namespace
