#include "status/SkyPlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "gfx/Resources.h"
#include "status/SatelliteGroups.h"

namespace status {
namespace {

constexpr gfx::Color kWhite = gfx::Rgb(255, 255, 255);
constexpr gfx::Color kBlack = 0;
constexpr gfx::Color kViolet = gfx::Rgb(128, 0, 255);

// The sky plot as the satellites page sets it up.
void SetUpAsSatellitesPage(SkyPlot& plot) {
  plot.SetGroupFlags(kSkyPlotShowGps | kSkyPlotShowGlonassSbas);
  plot.SetFontSize(80);
  plot.SetSpokeStep(45);
  plot.SetRingStep(15);
  // The pairs are used with SNR, used without SNR and not used, GPS first in each: GPS gets 142,
  // 143 and 141, the other group 139, 140 and 138.
  plot.SetSymbolBitmaps(142, 139, 143, 140, 141, 138);
  plot.SetLabelFormat(L"%d");
}

// The surface must be declared before dc, which is built on it. The constructor erases before it
// paints, because Paint draws nothing until the erase has set the geometry.
struct Screen {
  gfx::Bitmap surface;
  CDC dc;
  SkyPlot plot;
  explicit Screen(int width = 230, int height = 270) : surface(width, height, kWhite), dc(surface) {
    SetUpAsSatellitesPage(plot);
    plot.EraseBackground(dc, CRect(0, 0, width, height));
    plot.Paint(dc);
  }
  void Show(const SkyPlotTable& table) { plot.Update(table, &dc); }
};

// The other slots keep PRN 0 and so draw nothing.
SkyPlotTable OneSatellite(int group, SkyPlotEntry e) {
  SkyPlotTable t{};
  t[size_t(group)][0] = e;
  return t;
}

// The pixels that changed between two pictures (exclusive-or of both).
gfx::Bitmap Changes(const gfx::Bitmap& before, const gfx::Bitmap& after) {
  gfx::Bitmap d(before.Width(), before.Height());
  // Untouched grid pixels give 0. Under a symbol, grid ^ symbol ^ grid leaves the symbol's own
  // colour.
  for (int y = 0; y < d.Height(); ++y)
    for (int x = 0; x < d.Width(); ++x) d.Set(x, y, before.At(x, y) ^ after.At(x, y));
  return d;
}

// Right and bottom are exclusive: a single changed pixel at (5, 7) gives (5, 7, 6, 8). The
// rectangle starts inside out, so that the first changed pixel sets all four sides; if right is
// still -1 at the end, nothing changed and the result is empty.
CRect ChangedBounds(const gfx::Bitmap& changes) {
  CRect r(changes.Width(), changes.Height(), -1, -1);
  for (int y = 0; y < changes.Height(); ++y)
    for (int x = 0; x < changes.Width(); ++x)
      if (changes.At(x, y) != 0) {
        r.left = std::min<int>(r.left, x), r.top = std::min<int>(r.top, y);
        r.right = std::max<int>(r.right, x + 1), r.bottom = std::max<int>(r.bottom, y + 1);
      }
  return r.right < 0 ? CRect() : r;
}

// The dot of bitmap `id` lies centred on p in the changes, its white corners unchanged,
// and the rest of the symbol is the label in `text` colour below the dot.
void ExpectSymbolAt(const gfx::Bitmap& changes, CPoint p, int id, gfx::Color text, const CSize& symbol) {
  const gfx::Bitmap dot = *gfx::LoadResourceBitmap(id);
  // The dots are 7 pixels square, so 7 / 2 = 3 puts the middle pixel on p. White is the
  // transparent colour when the dot is copied, so its white pixels must show no change.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      const gfx::Color want = dot.At(x, y) == kWhite ? 0 : dot.At(x, y);
      ASSERT_EQ(changes.At(p.x - 3 + x, p.y - 3 + y), want) << "dot pixel " << x << "," << y;
    }
  // Everything that changed lies within the symbol's box, anchored at the dot's middle.
  const CRect box(p.x - symbol.cx / 2, p.y - 3, p.x - symbol.cx / 2 + symbol.cx, p.y - 3 + symbol.cy);
  CRect bounds = ChangedBounds(changes);
  EXPECT_GE(bounds.left, box.left);
  EXPECT_GE(bounds.top, box.top);
  EXPECT_LE(bounds.right, box.right);
  EXPECT_LE(bounds.bottom, box.bottom);
  // The label sits under the dot; its fully covered pixels are the text colour.
  int full = 0;
  // The box starts at p.y - 3 and the dot takes 7 rows, so the label begins at p.y + 4. Columns
  // are clipped to the picture because a symbol near the rim can reach past its edge.
  for (int y = p.y + 4; y < box.bottom; ++y)
    for (int x = std::max<int>(box.left, 0); x < std::min<int>(box.right, changes.Width()); ++x) {
      if (changes.At(x, y) == text) ++full;
    }
  // A few pixels of the pure colour are enough, which keeps the check independent of the exact
  // letter shapes.
  EXPECT_GT(full, 3);
}

// The field loses 5 pixels left and right and 20 at the bottom, then 2 more on each side: 230 by
// 270 becomes 216 by 246. Half the shorter side is the radius, 108. Columns 2 and 227 lie in the
// side margins.
TEST(SkyPlot, BackgroundGivesThePlotRectangleCentreAndRadius) {
  Screen wide(230, 270);
  EXPECT_EQ(wide.plot.PlotRect(), CRect(7, 2, 223, 248));
  EXPECT_DOUBLE_EQ(wide.plot.CentreX(), 115.0);
  EXPECT_DOUBLE_EQ(wide.plot.CentreY(), 125.0);
  EXPECT_DOUBLE_EQ(wide.plot.Radius(), 108.0);
  // Outside the plot rectangle's field nothing is drawn: the margins stay white.
  for (int y = 0; y < 270; ++y) {
    EXPECT_EQ(wide.surface.At(2, y), kWhite);
    EXPECT_EQ(wide.surface.At(227, y), kWhite);
  }
}

TEST(SkyPlot, NarrowPageGetsADiscAsWideAsThePlotRectangle) {
  Screen narrow(151, 300);
  const CRect plot = narrow.plot.PlotRect();
  ASSERT_EQ(plot, CRect(7, 2, 144, 278));
  EXPECT_DOUBLE_EQ(narrow.plot.Radius(), 68.5);
  const int cy = int(narrow.plot.CentreY());
  int left = -1, right = -1, top = -1, bottom = -1;
  for (int x = 0; x < 151; ++x)
    if (narrow.surface.At(x, cy) != kWhite) (left < 0 ? left : right) = x, right = x;
  const int cx = int(narrow.plot.CentreX());
  for (int y = 0; y < plot.bottom; ++y)  // the legend stands below the plot rectangle
    if (narrow.surface.At(cx, y) != kWhite) (top < 0 ? top : bottom) = y, bottom = y;
  EXPECT_NEAR(left, plot.left, 1);
  EXPECT_NEAR(right + 1, plot.right, 1);
  EXPECT_NEAR(bottom + 1 - top, plot.Width(), 2);  // the disc is round, not stretched to the height
  EXPECT_LT(bottom - top, plot.Height() - 50);
}

TEST(SkyPlot, GridHasSixRingsAndEightSpokes) {
  Screen s;
  const double cx = s.plot.CentreX(), cy = s.plot.CentreY(), r = s.plot.Radius();
  const int icx = int(cx), icy = int(cy);
  EXPECT_EQ(s.surface.At(icx, icy), kViolet);  // where the spokes meet
  // Along azimuth 22.5 (between two spokes): violet next to each ring's radius, black
  // halfway between two rings.
  const double a = 22.5 * std::numbers::pi / 180;
  // Azimuth 22.5 keeps clear of the spokes and of the labels, which stand at multiples of 45
  // degrees.
  auto at = [&](double rho) { return CPoint(icx + int(rho * std::sin(a)), icy - int(rho * std::cos(a))); };
  // A curve in whole pixels can miss the computed point by one, so the neighbours count as well.
  auto violetNear = [&](CPoint p) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (s.surface.At(p.x + dx, p.y + dy) == kViolet) return true;
    return false;
  };
  int rings = 0;
  for (int d = 0; d <= 89; d += 15, ++rings) {
    const int ring = int(r - d * r / 90);
    EXPECT_TRUE(violetNear(at(ring - 0.5))) << "ring " << d;
    // Rings are r / 6 = 18 pixels apart, so r / 12 = 9 further in is the middle of the gap. Black
    // there shows that a larger ring's fill did not hide the smaller rings.
    const CPoint between = at(ring - r / 12);
    EXPECT_EQ(s.surface.At(between.x, between.y), kBlack) << "inside ring " << d;
  }
  EXPECT_EQ(rings, 6);
  // A point on each spoke, halfway out.
  for (int spoke = 0; spoke < 360; spoke += 45) {
    const double b = spoke * std::numbers::pi / 180;
    // A distance of 0.4 * 108 = 43 lies between the rings at 36 and 54, so violet found here
    // belongs to the spoke.
    const int x = icx + int(0.4 * r * std::sin(b)), y = icy - int(0.4 * r * std::cos(b));
    bool found = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) found |= s.surface.At(x + dx, y + dy) == kViolet;
    EXPECT_TRUE(found) << "spoke " << spoke;
  }
}

TEST(SkyPlot, CompassLabelsStandOnTheLabelRing) {
  Screen s;
  const double r = s.plot.Radius();
  // "N" at elevation 15 due north: white letter pixels on an opaque black box.
  const CPoint n = s.plot.PolarPoint(0, 15);
  // Elevation 15 is 75 degrees from the zenith: 75 * 108 / 90 = 90 pixels up from the centre, at
  // (115, 35).
  EXPECT_EQ(n, CPoint(115, 125 - int(75 * r / 90)));
  int bright = 0;
  for (int y = n.y - 6; y <= n.y + 6; ++y)
    for (int x = n.x - 6; x <= n.x + 6; ++x) {
      const gfx::Color c = s.surface.At(x, y);
      // Asking for more than 100 in all three channels leaves out the violet grid, which has no
      // green, and counts just the light parts of the letter.
      bright += (c >> 16) > 100 && ((c >> 8) & 0xFF) > 100 && (c & 0xFF) > 100;
    }
  EXPECT_GT(bright, 8);
}

TEST(SkyPlot, PolarRulePutsNorthUpAndEastRight) {
  Screen s;  // centre (115, 125), radius 108
  struct Case {
    int azimuth, elevation;
    CPoint at;
  };
  // On the horizon the distance is the full 108, so due east is 115 + 108 = 223. At 90/45 it is
  // 54, giving x = 169. At 45/30 it is 72, or 50.9 along each axis, which is cut to 50.
  const Case cases[] = {
      {90, 0, {223, 125}}, {0, 0, {115, 17}},    {180, 0, {115, 233}},          {270, 0, {7, 125}},
      {0, 90, {115, 125}}, {90, 45, {169, 125}}, {45, 30, {115 + 50, 125 - 50}}};
  for (const Case& c : cases)
    EXPECT_EQ(s.plot.PolarPoint(c.azimuth, c.elevation), c.at) << c.azimuth << "/" << c.elevation;
}

// The point (223, 125) is the right edge of the plot rectangle, so part of the symbol falls in the
// margin. Used with SNR 44 selects bitmap 142.
TEST(SkyPlot, SatelliteOnTheHorizonDueEastSitsOnTheOuterRingAtTheRight) {
  Screen s;
  const gfx::Bitmap before = s.surface;
  s.Show(OneSatellite(0, {.prn = 7, .azimuth = 90, .elevation = 0, .used = 1, .snr = 44}));
  ExpectSymbolAt(Changes(before, s.surface), CPoint(223, 125), 142, gfx::Rgb(255, 255, 0),
                 s.plot.SymbolSize());
}

// At elevation 90 the distance is 0, so azimuth 200 has no effect. SNR 0 on a used satellite
// selects 143 but keeps the yellow text.
TEST(SkyPlot, SatelliteAtTheZenithSitsInTheCentre) {
  Screen s;
  const gfx::Bitmap before = s.surface;
  s.Show(OneSatellite(0, {.prn = 12, .azimuth = 200, .elevation = 90, .used = 1, .snr = 0}));
  ExpectSymbolAt(Changes(before, s.surface), CPoint(115, 125), 143, gfx::Rgb(255, 255, 0),
                 s.plot.SymbolSize());
}

TEST(SkyPlot, EntriesThatAreNotVisibleDrawNothing) {
  const SkyPlotEntry hidden[] = {
      {.prn = 5, .azimuth = 0, .elevation = 0, .used = 1, .snr = 40},    // position unknown
      {.prn = 5, .azimuth = 10, .elevation = 91, .used = 1, .snr = 40},  // above the zenith
      {.prn = 0, .azimuth = 10, .elevation = 40, .used = 1, .snr = 40},  // empty entry
  };
  for (const SkyPlotEntry& e : hidden) {
    // A new screen for each entry keeps one case from affecting the next.
    Screen s;
    const gfx::Bitmap before = s.surface;
    s.Show(OneSatellite(0, e));
    EXPECT_TRUE(s.surface == before) << e.prn << " " << e.azimuth << "/" << e.elevation;
    EXPECT_FALSE(IsVisible(e));
  }
  // At azimuth 0 a satellite above the horizon is drawn.
  EXPECT_TRUE(IsVisible({.prn = 5, .azimuth = 0, .elevation = 1}));
  EXPECT_TRUE(IsVisible({.prn = 5, .azimuth = 90, .elevation = 0}));
}

TEST(SkyPlot, UsedFlagChangeIsRedrawnInPlaceInSilver) {
  Screen s;
  const gfx::Bitmap empty = s.surface;
  SkyPlotEntry e{.prn = 23, .azimuth = 135, .elevation = 40, .used = 1, .snr = 38};
  s.Show(OneSatellite(0, e));
  e.used = 0;
  s.Show(OneSatellite(0, e));
  const gfx::Color silver = gfx::Rgb(192, 192, 192);
  // The comparison is with the empty plot, not with the yellow symbol: remains of the first
  // drawing would mix into the dot and the label and fail the check.
  ExpectSymbolAt(Changes(empty, s.surface), s.plot.PolarPoint(135, 40), 141, silver, s.plot.SymbolSize());
  EXPECT_EQ(s.plot.Drawn()[0][0].bitmap, 141);
  EXPECT_EQ(s.plot.Drawn()[0][0].textColor, RGB(192, 192, 192));
  // Taking it away leaves the plot as it was.
  s.Show(SkyPlotTable{});
  EXPECT_TRUE(s.surface == empty);
}

TEST(SkyPlot, UnchangedEntriesAreNotDrawnAgainAndMovedOnesAreErased) {
  Screen s;
  const gfx::Bitmap empty = s.surface;
  SkyPlotTable t{};
  t[0][0] = {.prn = 3, .azimuth = 60, .elevation = 30, .used = 1, .snr = 40};
  t[0][1] = {.prn = 9, .azimuth = 250, .elevation = 55, .used = 0, .snr = 20};
  s.Show(t);
  const gfx::Bitmap shown = s.surface;
  t[0][0].snr = 41;  // neither colour nor bitmap changes: nothing to redraw
  s.Show(t);
  EXPECT_TRUE(s.surface == shown);
  // Satellite 3 moves and satellite 9 goes: the picture is what drawing the new table
  // on an empty plot gives.
  t[0][0].azimuth = 62;
  t[0][1] = {};
  s.Show(t);
  EXPECT_FALSE(s.surface == shown);
  // The reference has seen no earlier tables, so equal pictures mean that the moves and removals
  // left no trace.
  Screen reference;
  reference.Show(t);
  EXPECT_TRUE(s.surface == reference.surface);
  // Guards against both pictures being equal merely because nothing was drawn.
  EXPECT_FALSE(reference.surface == empty);
}

TEST(SkyPlot, RepaintDrawsTheCurrentTableOverTheGrid) {
  Screen s;
  SkyPlotTable t{};
  t[0][0] = {.prn = 3, .azimuth = 60, .elevation = 30, .used = 1, .snr = 40};
  // Slot 4 is filled while slots 0 to 3 stay empty: a gap does not end the drawing of a group.
  t[1][4] = {.prn = 120, .azimuth = 200, .elevation = 35, .used = 1, .snr = 40};
  s.Show(t);
  const gfx::Bitmap updated = s.surface;
  gfx::Bitmap fresh(230, 270, kWhite);
  CDC dc(fresh);
  // The same client size gives the same geometry. Paint then takes the satellites from the table
  // that Update stored, so drawing over a new grid must match the picture built up by the update.
  s.plot.EraseBackground(dc, CRect(0, 0, 230, 270));
  s.plot.Paint(dc);
  EXPECT_TRUE(fresh == updated);
}

TEST(SkyPlot, GroupsHaveTheirOwnColoursAndBitmaps) {
  struct Case {
    int group, used, snr;
    int bitmap;
    COLORREF text;
  };
  // The columns are group, used, SNR, expected bitmap and expected text colour. SNR matters just
  // for used satellites: 40 and 0 select 142 and 143 in group 0, while an unused one gets 141 even
  // with SNR 40.
  const Case cases[] = {
      {0, 1, 40, 142, RGB(255, 255, 0)},   {0, 1, 0, 143, RGB(255, 255, 0)},
      {0, 0, 40, 141, RGB(192, 192, 192)}, {1, 1, 40, 139, RGB(0, 240, 60)},
      {1, 1, 0, 140, RGB(0, 240, 60)},     {1, 0, 0, 138, RGB(192, 192, 192)},
      {0, 2, 40, 141, RGB(192, 192, 192)},  // only 1 means used
  };
  for (const Case& c : cases) {
    Screen s;
    const gfx::Bitmap before = s.surface;
    s.Show(OneSatellite(
        c.group, {.prn = c.group ? 70 : 4, .azimuth = 300, .elevation = 50, .used = c.used, .snr = c.snr}));
    EXPECT_EQ(s.plot.Drawn()[size_t(c.group)][0].bitmap, c.bitmap);
    EXPECT_EQ(s.plot.Drawn()[size_t(c.group)][0].textColor, c.text);
    ExpectSymbolAt(Changes(before, s.surface), s.plot.PolarPoint(300, 50), c.bitmap, gfx::ToColor(c.text),
                   s.plot.SymbolSize());
  }
}

// Under the disc a legend says what the colours mean: a dot of each look beside its word.
TEST(SkyPlot, ALegendUnderTheDiscNamesTheColours) {
  Screen s;
  const auto& legend = s.plot.Legend();
  ASSERT_EQ(legend.size(), 3u);
  const int ids[] = {142, 139, 141};  // GPS used, GLONASS or SBAS used, not used
  const char* labels[] = {"GPS", "GLONASS/SBAS", "not used"};
  int right = 0;
  for (size_t i = 0; i < legend.size(); ++i) {
    const SkyPlotLegendItem& item = legend[i];
    SCOPED_TRACE(labels[i]);
    EXPECT_EQ(item.bitmap, ids[i]);
    EXPECT_EQ(item.label, std::wstring(labels[i], labels[i] + std::strlen(labels[i])));
    // Below the disc, inside the control, one after the other.
    EXPECT_GE(item.dot.top, s.plot.PlotRect().bottom);
    EXPECT_LE(item.dot.bottom, 270);
    EXPECT_GE(item.dot.left, right);
    EXPECT_LE(item.text.right, 225);
    right = item.text.right;
    // The dot is drawn as the plot draws it, and the word in ink beside it.
    const gfx::Bitmap dot = *gfx::LoadResourceBitmap(ids[i]);
    EXPECT_EQ(s.surface.At(item.dot.left + 3, item.dot.top + 1), dot.At(3, 1));
    EXPECT_EQ(s.surface.At(item.dot.left + 3, item.dot.top + 3), dot.At(3, 3));
    int ink = 0;
    for (int y = item.text.top; y < item.text.bottom; ++y)
      for (int x = item.text.left; x < item.text.right; ++x) ink += s.surface.At(x, y) != kWhite;
    EXPECT_GT(ink, 5);
  }
}

TEST(SkyPlot, OnlyTheChosenGroupsAreDrawn) {
  struct Case {
    int flags;
    bool gps, other;
  };
  // With flags 0 GroupRange falls back to the GPS group, hence true for gps in the last case.
  for (Case c :
       {Case{0x30, true, true}, Case{0x10, true, false}, Case{0x20, false, true}, Case{0, true, false}}) {
    Screen s;
    s.plot.SetGroupFlags(c.flags);
    const gfx::Bitmap before = s.surface;
    SkyPlotTable t{};
    t[0][0] = {.prn = 4, .azimuth = 60, .elevation = 30, .used = 1, .snr = 40};
    t[1][0] = {.prn = 70, .azimuth = 240, .elevation = 30, .used = 1, .snr = 40};
    s.Show(t);
    const gfx::Bitmap changes = Changes(before, s.surface);
    // The two satellites stand on opposite sides, 72 pixels from the centre, so neither symbol
    // reaches the other's dot. The middle pixel of a dot is coloured, so a change there shows that
    // it was drawn.
    const CPoint g = s.plot.PolarPoint(60, 30), o = s.plot.PolarPoint(240, 30);
    EXPECT_EQ(changes.At(g.x, g.y) != 0, c.gps) << c.flags;
    EXPECT_EQ(changes.At(o.x, o.y) != 0, c.other) << c.flags;
  }
}

TEST(SkyPlot, EntryWithoutBitmapGetsACross) {
  Screen s;
  // Id 0 makes SymbolBitmap return null, which leads DrawSymbol to the cross.
  s.plot.SetSymbolBitmaps(0, 0, 0, 0, 0, 0);
  const gfx::Bitmap before = s.surface;
  s.Show(OneSatellite(0, {.prn = 8, .azimuth = 90, .elevation = 45, .used = 1, .snr = 30}));
  const gfx::Bitmap changes = Changes(before, s.surface);
  const CPoint p = s.plot.PolarPoint(90, 45);
  const int top = p.y - 2;  // the anchor of a cross is 2
  // The two strokes of the cross in the mark colour (exclusive-or onto black gives itself).
  const gfx::Color green = gfx::Rgb(0, 255, 0);
  // DrawSymbol centres its box with the same whole-number w / 2, so left + w / 2 is p.x again, for
  // odd widths too.
  const int w = s.plot.SymbolSize().cx, left = p.x - w / 2;
  // One stroke runs down to the right, the other down to the left; at i = 2 both are at p itself.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(changes.At(left + w / 2 - 2 + i, top + i), green) << i;
    EXPECT_EQ(changes.At(left + w / 2 + 2 - i, top + i), green) << i;
  }
}

TEST(SatelliteGroups, SkyPlotTableSortsIntoTwoGroupsOfTwenty) {
  SatelliteTable sats{};
  int n = 0;
  // The fields are PRN, elevation, azimuth, SNR and used. PRN 6 therefore gets elevation 16 and
  // azimuth 18, which is what slot 5 must hold below.
  for (int prn = 1; prn <= 21; ++prn) sats[size_t(n++)] = {prn, 10 + prn, 3 * prn, 40, 1};
  sats[size_t(n++)] = {33, 20, 20, 40, 1};   // not shown
  sats[size_t(n++)] = {100, 20, 20, 40, 1};  // not shown
  sats[size_t(n++)] = {120, 30, 200, 35, 0};
  sats[size_t(n++)] = {139, 30, 200, 35, 0};  // past the SBAS range
  sats[size_t(n++)] = {65, 45, 100, 0, 1};
  const SkyPlotTable t = BuildSkyPlotTable(sats, n);
  // PRN 21 finds its group full and is dropped; it does not push out an earlier one.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(t[0][size_t(i)].prn, i + 1);
  }
  EXPECT_EQ(t[0][5].elevation, 16);
  EXPECT_EQ(t[0][5].azimuth, 18);
  // The group keeps the order of the input, so 120 stands before 65. PRN 139 between them takes no
  // slot.
  EXPECT_EQ(t[1][0].prn, 120);
  EXPECT_EQ(t[1][0].used, 0);
  EXPECT_EQ(t[1][0].snr, 35);
  EXPECT_EQ(t[1][1].prn, 65);
  EXPECT_EQ(t[1][2].prn, 0);
  // A count the table cannot hold is held to it.
  EXPECT_EQ(BuildSkyPlotTable(sats, 99)[0][19].prn, 20);
  // A negative count is treated as no satellites.
  EXPECT_EQ(BuildSkyPlotTable(sats, -1)[0][0].prn, 0);
}

TEST(SkyPlot, TwentyFirstGpsSatelliteIsNotShown) {
  SatelliteTable sats{};
  // Steps of 17 degrees end at 20 * 17 = 340, short of a full turn, so no two satellites share a
  // position.
  for (int i = 0; i < 21; ++i) sats[size_t(i)] = {i + 1, 40, i * 17, 40, 1};
  Screen s;
  const gfx::Bitmap before = s.surface;
  s.Show(BuildSkyPlotTable(sats, 21));
  const gfx::Bitmap changes = Changes(before, s.surface);
  // Elevation 40 puts both points 60 pixels from the centre, at azimuths 323 and 340. The second
  // belongs to PRN 21, which has no slot, so its place must stay unchanged.
  const CPoint twentieth = s.plot.PolarPoint(19 * 17, 40), last = s.plot.PolarPoint(20 * 17, 40);
  EXPECT_EQ(changes.At(twentieth.x, twentieth.y), gfx::Rgb(255, 0, 0));  // the red centre of its dot
  EXPECT_EQ(changes.At(last.x, last.y), 0u);
}

}  // namespace
}  // namespace status
