#include "status/SortHeaderPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace status {
namespace {

const HeaderColours kColours{RGB(200, 200, 200), RGB(0, 0, 0), RGB(255, 255, 255), RGB(100, 100, 100)};
using Pixels = std::set<std::pair<int, int>>;

// The header item 0..80 x 0..20 (h = 5), drawn with `look`.
struct Item {
  gfx::Bitmap surface{100, 24, gfx::Rgb(1, 2, 3)};
  CDC dc{surface};
  explicit Item(const HeaderItemLook& look) { PaintHeaderItem(dc, CRect(0, 0, 80, 20), look, kColours); }
  Pixels Coloured(COLORREF colour, int fromX) {
    Pixels found;
    for (int y = 0; y < 24; ++y)
      for (int x = fromX; x < 100; ++x)
        if (dc.GetPixel(x, y) == colour) found.insert({x, y});
    return found;
  }
};

// The pixels of GDI lines from point to point (the last point left out).
Pixels Line(std::initializer_list<std::pair<int, int>> points) {
  gfx::Bitmap surface(100, 24, gfx::Rgb(0, 0, 0));
  CDC dc(surface);
  CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
  dc.SelectObject(&pen);
  auto p = points.begin();
  dc.MoveTo(p->first, p->second);
  for (++p; p != points.end(); ++p) dc.LineTo(p->first, p->second);
  Pixels found;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 100; ++x)
      if (dc.GetPixel(x, y) == RGB(255, 255, 255)) found.insert({x, y});
  return found;
}

Pixels Minus(Pixels a, const Pixels& b) {
  for (const auto& p : b) a.erase(p);
  return a;
}

TEST(SortHeaderPainter, TheSortColumnShowsAHollowTriangleEachWay) {
  // R = 80, B = 20, h = 5; the triangle lies right of x = 60, clear of the title.
  HeaderItemLook up{L"Station", DT_LEFT, false, SortMark::kAscending};
  Item ascending(up);
  // Highlight first, then the shadow over it where they meet.
  const Pixels upShadow = Line({{64, 14}, {70, 4}});
  EXPECT_EQ(ascending.Coloured(kColours.highlight, 60), Minus(Line({{70, 5}, {75, 14}, {63, 14}}), upShadow));
  EXPECT_EQ(ascending.Coloured(kColours.shadow, 60), upShadow);

  HeaderItemLook down = up;
  down.mark = SortMark::kDescending;
  Item descending(down);
  const Pixels downShadow = Line({{68, 15}, {64, 5}, {74, 5}});
  EXPECT_EQ(descending.Coloured(kColours.highlight, 60), Minus(Line({{74, 5}, {69, 15}}), downShadow));
  EXPECT_EQ(descending.Coloured(kColours.shadow, 60), downShadow);
  // Up: the apex on top and the base below; down: the base on top and the apex below.
  auto inRow = [](const Pixels& pixels, int y) {
    return std::count_if(pixels.begin(), pixels.end(), [y](const auto& p) { return p.second == y; });
  };
  EXPECT_TRUE(ascending.Coloured(kColours.highlight, 60).contains({70, 5}));
  EXPECT_GE(inRow(ascending.Coloured(kColours.highlight, 60), 14), 10);
  EXPECT_GE(inRow(descending.Coloured(kColours.shadow, 60), 5), 10);
}

TEST(SortHeaderPainter, FillsTheItemOnlyAndDrawsNoMarkOffTheSortColumn) {
  Item plain(HeaderItemLook{L"Name", DT_LEFT, false, SortMark::kNone});
  EXPECT_TRUE(plain.Coloured(kColours.highlight, 0).empty());
  EXPECT_TRUE(plain.Coloured(kColours.shadow, 0).empty());
  EXPECT_EQ(plain.dc.GetPixel(79, 19), kColours.face);
  EXPECT_EQ(plain.dc.GetPixel(80, 10), RGB(1, 2, 3));      // right of the item: untouched
  EXPECT_EQ(plain.dc.GetPixel(10, 21), RGB(1, 2, 3));      // below it
  EXPECT_FALSE(plain.Coloured(kColours.text, 0).empty());  // the title
}

TEST(SortHeaderPainter, ShortensTitlesThatDoNotFit) {
  gfx::Bitmap surface(10, 10);
  CDC dc(surface);
  const std::wstring title = L"Distance from here";
  const int full = dc.GetTextExtent(title).cx;
  EXPECT_EQ(ShortenedTitle(dc, title, full), title);
  const std::wstring cut = ShortenedTitle(dc, title, full / 2);
  ASSERT_TRUE(cut.ends_with(L"...")) << cut;
  EXPECT_TRUE(title.starts_with(cut.substr(0, cut.size() - 3)));
  EXPECT_LE(dc.GetTextExtent(cut).cx, full / 2);
  // One character more would not fit.
  EXPECT_GT(dc.GetTextExtent(title.substr(0, cut.size() - 2) + L"...").cx, full / 2);
  EXPECT_EQ(ShortenedTitle(dc, title, dc.GetTextExtent(L"..").cx), L"..");
  EXPECT_EQ(ShortenedTitle(dc, title, 0), L"");
}

}  // namespace
}  // namespace status
