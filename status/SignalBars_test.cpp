#include "status/SignalBars.h"

#include <gtest/gtest.h>

#include "status/SatelliteGroups.h"

namespace status {
namespace {

constexpr gfx::Color kWhite = gfx::Rgb(255, 255, 255);
// The margins leave a work area of x 10 to 230 and y 10 to 238, that is 220 x 228. The numbers 10,
// 228 and 238 in the tests below come from this.
const CRect kClient(0, 0, 240, 268);

struct Sat {
  int prn, snr, used = 1;
};

// The chart after the page's tick with these satellites.
void Feed(SignalBarChart& chart, std::initializer_list<Sat> sats) {
  SatelliteTable table{};
  int n = 0;
  for (const Sat& s : sats) table[size_t(n++)] = {s.prn, 30, 100, s.snr, uint8_t(s.used)};
  const SignalBarInput in = BuildSignalBarInput(table, n);
  chart.listA = in.listA;
  chart.listB = in.listB;
  chart.gpsWithSignal = in.gpsWithSignal;
  chart.sbasWithSignal = in.sbasWithSignal;
  chart.glonassWithSignal = in.glonassWithSignal;
  chart.furtherLists = in.furtherLists;
  chart.furtherWithSignal = in.furtherWithSignal;
}

struct Screen {
  gfx::Bitmap surface{kClient.Width(), kClient.Height(), kWhite};
  // Draws on the bitmap declared above it, so the order of these two members matters.
  CDC dc{surface};
  SignalBarChart chart;
  Screen() { chart.groupFlags = kSignalShowGpsSbas | kSignalShowGlonass; }
  void Show(std::initializer_list<Sat> sats) {
    Feed(chart, sats);
    chart.Render(dc, kClient);
  }
  // at() throws if nothing was drawn, where an index would read outside the vector.
  const SignalBarChartLayout& Upper() const { return chart.LastCharts().at(0); }
};

// The PRNs that really got a bar, in cell order; entries without a signal have an empty rectangle.
std::vector<int> BarPrns(const SignalBarChartLayout& chart) {
  std::vector<int> prns;
  for (const SignalBarCell& c : chart.cells)
    if (!c.bar.IsRectEmpty()) prns.push_back(c.entry.prn);
  return prns;
}

TEST(SignalBars, SatellitesWithoutSignalGetNoBarLabelOrCell) {
  Screen s;
  s.Show({{5, 40}, {7, 0}, {9, 35}});
  const SignalBarChartLayout& upper = s.Upper();
  EXPECT_EQ(s.chart.gpsWithSignal, 2);
  EXPECT_EQ(upper.cellWidth, upper.box.Width() / 2);  // two cells: SNR 0 does not count
  EXPECT_EQ(BarPrns(upper), (std::vector<int>{5, 9}));
  for (const SignalBarCell& c : upper.cells) {
    if (c.entry.prn == 7 || c.entry.prn == 0) {
      EXPECT_TRUE(c.bar.IsRectEmpty());
      EXPECT_TRUE(c.snrText.empty());
      EXPECT_TRUE(c.prnText.empty());
    }
  }
  // Satellite 7 follows the empty entries (they sort first) in the cells after the bars,
  // which only clear their label cells: the label row right of the bars holds no text.
  ASSERT_EQ(upper.cells.size(), 28u);
  // The list holds 3 satellites and 25 empty entries. Cells 0 and 1 are the bars, 2 to 26 the
  // empty entries, and PRN 7 takes the last cell, 27.
  EXPECT_EQ(upper.cells[2].entry.prn, 0);
  EXPECT_EQ(upper.cells[27].entry.prn, 7);
  const CRect cell = upper.cells[1].labelCell;
  for (int y = cell.top; y < cell.bottom; ++y)
    for (int x = cell.right; x < 240; ++x) ASSERT_EQ(s.surface.At(x, y), kWhite) << x << "," << y;
}

TEST(SignalBars, BarsStandInPrnOrderGpsBeforeSbas) {
  Screen s;
  // Given out of order and with SBAS mixed in, so the order received cannot pass for the sorted
  // one.
  s.Show({{131, 33}, {12, 40}, {120, 30}, {3, 45}, {30, 36}});
  EXPECT_EQ(BarPrns(s.Upper()), (std::vector<int>{3, 12, 30, 120, 131}));
  EXPECT_EQ(s.Upper().cells[0].prnText, L"3");
  EXPECT_EQ(s.Upper().cells[4].prnText, L"131");
  // The lists themselves are kept sorted.
  EXPECT_EQ(s.chart.listA[27].prn, 131);
}

TEST(SignalBars, FirstSecondScaleRunsFromWeakestToStrongest) {
  Screen s;
  s.Show({{10, 30}, {11, 45}});
  const SignalBarChartLayout& upper = s.Upper();
  EXPECT_EQ(s.chart.scaleTop, 45);
  EXPECT_EQ(s.chart.scaleBottom, 30);
  const int areaTop = upper.box.top + 1, areaBottom = upper.box.bottom - upper.textHeight;
  const CRect weak = upper.cells[0].bar, strong = upper.cells[1].bar;
  // 45 is the top of the scale: area * 15 / 15 is the whole area.
  EXPECT_EQ(strong.top, areaTop);  // fills the bar area
  EXPECT_EQ(strong.bottom, areaBottom);
  // 30 is the bottom of the scale, which works out at height 0 and is raised to 1.
  EXPECT_EQ(weak.Height(), 1);  // never less than one pixel
  EXPECT_EQ(weak.bottom, areaBottom);
  // On the screen: the highlight colour of a used satellite from top to bottom of the area.
  const int x = (strong.left + strong.right) / 2;
  // Read at the bar's edge, because the SNR text is drawn over its middle.
  EXPECT_EQ(s.surface.At(strong.left, areaTop), gfx::ToColor(s.chart.colours.highlight));
  EXPECT_EQ(s.surface.At(strong.right - 1, areaBottom - 1), gfx::ToColor(s.chart.colours.highlight));
  EXPECT_EQ(s.surface.At(x, areaBottom), gfx::Rgb(128, 128, 128));  // the frame's bottom line
  EXPECT_EQ(s.surface.At(weak.left, areaBottom - 1), gfx::ToColor(s.chart.colours.highlight));
  // One row higher there must be no bar any more, which confirms the height of one pixel on the
  // screen.
  EXPECT_NE(s.surface.At(weak.left, areaBottom - 2), gfx::ToColor(s.chart.colours.highlight));
  // Bars keep a one-pixel gap to the next cell.
  EXPECT_EQ(strong.left, upper.box.left + upper.cellWidth + 1);
  EXPECT_EQ(strong.right, upper.box.left + 2 * upper.cellWidth - 1);
}

TEST(SignalBars, ScaleOnlyWidens) {
  Screen s;
  s.Show({{10, 30}, {11, 45}});
  // Both earlier signals are gone, and 40 alone would make a scale of 40 to 40; the limits must
  // still be 45 and 30.
  s.Show({{10, 40}});
  EXPECT_EQ(s.chart.scaleTop, 45);
  EXPECT_EQ(s.chart.scaleBottom, 30);
  const SignalBarChartLayout& upper = s.Upper();
  const int area = upper.box.bottom - upper.textHeight - (upper.box.top + 1);
  // (40 - 30) / (45 - 30) of the area, multiplied before dividing as the chart does.
  EXPECT_EQ(upper.cells[0].bar.Height(), area * 10 / 15);
  // 20 lies below and 50 above the old limits, so both ends must move in a single drawing.
  s.Show({{10, 20}, {12, 50}});
  EXPECT_EQ(s.chart.scaleTop, 50);
  EXPECT_EQ(s.chart.scaleBottom, 20);
  // A single signal on a scale of one value is one pixel high.
  SignalBarChart first;
  Feed(first, {{4, 38}});
  gfx::Bitmap surface(240, 268, kWhite);
  CDC dc(surface);
  first.Render(dc, kClient);
  EXPECT_EQ(first.LastCharts()[0].cells[0].bar.Height(), 1);
}

TEST(SignalBars, SnrAndPrnLabels) {
  Screen s;
  // PRN 21 is the strongest signal and fills the area, which leaves its SNR text room inside the
  // bar. SNR 5 shows the leading zero.
  s.Show({{9, 5}, {21, 47}});
  EXPECT_EQ(s.Upper().cells[0].snrText, L"05");
  EXPECT_EQ(s.Upper().cells[1].snrText, L"47");
  EXPECT_EQ(s.Upper().cells[1].prnText, L"21");
  // The PRN is drawn in the window-text colour inside its label cell.
  const CRect cell = s.Upper().cells[1].labelCell;
  // The window-text colour is black by default, which is pixel value 0. A few such pixels are
  // enough, as the exact glyphs depend on the font.
  int ink = 0;
  for (int y = cell.top; y < cell.bottom; ++y)
    for (int x = cell.left; x < cell.right; ++x) ink += s.surface.At(x, y) == 0;
  EXPECT_GT(ink, 3);
  // The SNR is in the highlight-text colour at the top of the full bar.
  const CRect bar = s.Upper().cells[1].bar;
  int white = 0;
  for (int y = bar.top; y < bar.top + s.Upper().textHeight; ++y)
    for (int x = bar.left; x < bar.right; ++x) white += s.surface.At(x, y) == kWhite;
  EXPECT_GT(white, 3);
}

// Narrow cells: the three-digit SBAS numbers stay whole and apart ("124 126 136", never
// "124126136"), in a smaller font when the bars' font is too wide for them.
TEST(SignalBars, PrnLabelsOfNarrowCellsStayWholeAndApart) {
  Screen s;
  s.Show({{1, 40},
          {2, 41},
          {3, 42},
          {5, 43},
          {7, 44},
          {9, 45},
          {11, 46},
          {13, 47},
          {15, 40},
          {17, 41},
          {19, 42},
          {21, 43},
          {124, 44},
          {126, 45},
          {136, 46}});
  const SignalBarChartLayout& upper = s.Upper();
  std::vector<SignalBarCell> labelled;
  for (const SignalBarCell& c : upper.cells)
    if (!c.prnText.empty()) labelled.push_back(c);
  ASSERT_EQ(labelled.size(), 15u);
  // The ink of each label, column by column, within the label band.
  const int top = upper.cells[0].labelCell.top, bottom = upper.cells[0].labelCell.bottom;
  auto inkIn = [&](int x) {
    for (int y = top; y < bottom && y < s.surface.Height(); ++y)
      if (s.surface.At(x, y) != kWhite) return true;
    return false;
  };
  int lastInk = -100;
  for (const SignalBarCell& c : labelled) {
    SCOPED_TRACE(c.prnText);
    int first = -1, last = -1;
    for (int x = c.labelCell.left; x < c.labelCell.right; ++x)
      if (inkIn(x)) (first < 0 ? first : last) = x, last = x;
    ASSERT_GE(first, 0) << "the number is drawn";
    EXPECT_GE(first - lastInk, 3) << "at least two blank columns between two numbers";
    EXPECT_GT(first, c.labelCell.left) << "not cut at the cell's left edge";
    EXPECT_LT(last, c.labelCell.right - 1) << "not cut at the cell's right edge";
    lastInk = last;
  }
  EXPECT_LT(upper.labelFontSize, std::max(60, upper.box.Width() / 3));
}

// The first second with SNRs 30 and 45: the bar of 30 is one pixel high and still shows
// its value, above it, where the PRN's cell does not cut it.
TEST(SignalBars, ALowBarKeepsItsValueLabel) {
  Screen s;
  s.Show({{3, 30}, {5, 45}});
  const SignalBarCell& low = s.Upper().cells[0];
  ASSERT_EQ(low.bar.Height(), 1);
  EXPECT_EQ(low.snrText, L"30");
  EXPECT_LE(low.snrRect.bottom, low.labelCell.top);
  EXPECT_GE(low.snrRect.Height(), s.Upper().textHeight - 1) << "the whole text height is shown";
  int ink = 0;
  for (int y = low.snrRect.top; y < low.snrRect.bottom; ++y)
    for (int x = low.snrRect.left; x < low.snrRect.right; ++x) ink += s.surface.At(x, y) != kWhite;
  EXPECT_GT(ink, 5) << "drawn in the text colour on the white above the bar " << low.snrRect.left << ","
                    << low.snrRect.top << "-" << low.snrRect.right << "," << low.snrRect.bottom << " bar "
                    << low.bar.top;
}

TEST(SignalBars, BarColours) {
  Screen s;
  // Equal SNRs make every bar one pixel high, so the colours are read from the bottom row, at the
  // left edge clear of the text.
  s.Show({{3, 40, 1}, {4, 40, 0}, {125, 40, 1}, {66, 40, 0}});
  const auto colourOf = [&](const SignalBarCell& c) { return s.surface.At(c.bar.left, c.bar.bottom - 1); };
  const SignalBarChartLayout& upper = s.Upper();
  EXPECT_EQ(colourOf(upper.cells[0]), gfx::ToColor(s.chart.colours.highlight));  // used
  EXPECT_EQ(colourOf(upper.cells[1]), gfx::ToColor(s.chart.colours.grayText));   // not used
  // Marked as used, yet not in the highlight colour: SBAS has a colour of its own.
  EXPECT_EQ(colourOf(upper.cells[2]), gfx::Rgb(255, 128, 128));                  // SBAS
  EXPECT_EQ(colourOf(s.chart.LastCharts().at(1).cells[0]), gfx::ToColor(s.chart.colours.grayText));
}

TEST(SignalBars, BothChartsShareTheCellWidth) {
  Screen s;
  // Three GPS and one SBAS signal above, six GLONASS below. The larger count sets the width: 220 /
  // 6 = 36 for both charts.
  s.Show(
      {{2, 40}, {14, 41}, {29, 39}, {122, 35}, {65, 30}, {66, 31}, {70, 44}, {71, 38}, {80, 36}, {95, 33}});
  ASSERT_EQ(s.chart.LastCharts().size(), 2u);
  const SignalBarChartLayout &upper = s.chart.LastCharts()[0], &lower = s.chart.LastCharts()[1];
  EXPECT_EQ(upper.cellWidth, upper.box.Width() / 6);
  EXPECT_EQ(lower.cellWidth, upper.cellWidth);
  EXPECT_EQ(BarPrns(upper), (std::vector<int>{2, 14, 29, 122}));
  EXPECT_EQ(BarPrns(lower), (std::vector<int>{65, 66, 70, 71, 80, 95}));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(upper.cells[size_t(i)].bar.left, lower.cells[size_t(i)].bar.left);
    EXPECT_EQ(upper.cells[size_t(i)].bar.right, lower.cells[size_t(i)].bar.right);
  }
  // The two charts split the work area: the upper ends where the lower's band begins.
  EXPECT_EQ(upper.box, CRect(10, 50, 230, 10 + (238 - 10) - (238 - 10) / 2));
  EXPECT_EQ(lower.box, CRect(10, 10 + 228 / 2 + 40, 230, 238));
}

TEST(SignalBars, GlonassChartOnlyWithAGlonassSignal) {
  Screen s;
  // PRN 65 is in the GLONASS list but has no signal, and only the count of signals decides about
  // the lower chart.
  s.Show({{5, 40}, {65, 0}});
  EXPECT_EQ(s.chart.LastCharts().size(), 1u);
  // Nothing is drawn in the lower half.
  for (int y = 10 + 228 / 2 + 20; y < 268; ++y)
    for (int x = 0; x < 240; ++x) ASSERT_EQ(s.surface.At(x, y), kWhite) << x << "," << y;
  // With no satellites at all: the header, "GPS: 0" and an empty frame.
  Screen none;
  // All counts are 0 here, so this also covers the divisor of at least 1 for the cell width.
  none.Show({});
  ASSERT_EQ(none.chart.LastCharts().size(), 1u);
  EXPECT_TRUE(BarPrns(none.Upper()).empty());
  const CRect frame = none.Upper().frame;
  EXPECT_EQ(none.surface.At(frame.left, frame.top), gfx::Rgb(128, 128, 128));
  EXPECT_EQ(none.surface.At(frame.right - 1, frame.bottom - 1), gfx::Rgb(128, 128, 128));
}

TEST(SignalBars, FrameIsCutIntoFiveBands) {
  Screen s;
  // A single signal makes a scale of one value, so the bar is one pixel high and hides none of the
  // lines.
  s.Show({{5, 40}});
  const CRect frame = s.Upper().frame;
  const int band = frame.Height() / 5;
  const int x = frame.right - 3;  // right of the only bar
  std::vector<int> lines;
  for (int y = frame.top; y < frame.bottom; ++y)
    if (s.surface.At(x, y) == gfx::Rgb(128, 128, 128)) lines.push_back(y);
  // The frame's top edge and the five lines counted up from the bottom. Pixels left over from the
  // division by 5 go to the top band: a frame 58 high has band 11, and its highest inner line lies
  // 13 below the top edge.
  std::vector<int> want{frame.top};
  for (int i = 4; i >= 0; --i) want.push_back(frame.bottom - 1 - i * band);
  EXPECT_EQ(lines, want);
}

TEST(SignalBars, ListsHoldTwentyEightButCountEverySignal) {
  SatelliteTable table{};
  // PRNs 1 to 30 have a signal, 31 and 32 have none. The list is full at PRN 28, while 29 and 30
  // are still counted.
  for (int i = 0; i < 32; ++i) table[size_t(i)] = {i + 1, 10, 10, i < 30 ? 30 : 0, 1};
  const SignalBarInput in = BuildSignalBarInput(table, 32);
  EXPECT_EQ(in.gpsWithSignal, 30);
  EXPECT_EQ(in.listA[27].prn, 28);
  // The edges of the ranges: 138 is the last SBAS number and 139 is already outside; 65 and 96 are
  // the first and last of GLONASS. 33 and 151 belong to no list.
  const SignalBarInput mixed = BuildSignalBarInput(SatelliteTable{SatelliteRecord{33, 1, 1, 40, 1},
                                                                  {65, 1, 1, 40, 1},
                                                                  {138, 1, 1, 20, 0},
                                                                  {139, 1, 1, 20, 0},
                                                                  {96, 1, 1, 0, 0},
                                                                  {151, 1, 1, 30, 1}},
                                                   6);
  EXPECT_EQ(mixed.gpsWithSignal, 0);
  EXPECT_EQ(mixed.sbasWithSignal, 1);
  EXPECT_EQ(mixed.glonassWithSignal, 1);
  EXPECT_EQ(mixed.listA[0], (SignalBar{138, 20, 0}));
  // The place after PRN 138 is still empty, so neither 33, 139 nor 151 was taken in.
  EXPECT_EQ(mixed.listA[1].prn, 0);
  // PRN 96 is listed without a signal but not counted, which is why the GLONASS count above is 1.
  EXPECT_EQ(mixed.listB[1], (SignalBar{96, 0, 0}));
}

TEST(SignalBars, EachFurtherSystemGetsItsOwnListAndCount) {
  const SignalBarInput in = BuildSignalBarInput(SatelliteTable{SatelliteRecord{305, 1, 1, 44, 1},
                                                               {414, 1, 1, 30, 0},
                                                               {70, 1, 1, 35, 1},
                                                               {194, 1, 1, 0, 0},
                                                               {302, 1, 1, 38, 0},
                                                               {503, 1, 1, 25, 1},
                                                               {12, 1, 1, 40, 1}},
                                                7);
  EXPECT_EQ(in.gpsWithSignal, 1);
  EXPECT_EQ(in.glonassWithSignal, 1);
  EXPECT_EQ(in.listB[0], (SignalBar{70, 35, 1}));
  EXPECT_EQ(in.listB[1].prn, 0);  // GLONASS only
  struct Want {
    SignalSystem system;
    int withSignal;
    std::vector<SignalBar> list;
  };
  for (const Want& want :
       {Want{kSignalGalileo, 2, {{305, 44, 1}, {302, 38, 0}}}, Want{kSignalBeidou, 1, {{414, 30, 0}}},
        Want{kSignalQzss, 0, {{194, 0, 0}}}, Want{kSignalNavic, 1, {{503, 25, 1}}}}) {
    SCOPED_TRACE(want.system);
    EXPECT_EQ(in.furtherWithSignal[size_t(want.system)], want.withSignal);
    const SignalBarList& list = in.furtherLists[size_t(want.system)];
    EXPECT_EQ(std::vector<SignalBar>(list.begin(), list.begin() + long(want.list.size())), want.list);
    EXPECT_EQ(list[want.list.size()].prn, 0);
  }
}

TEST(SignalBars, GpsAndGlonassShareTheAreaInHalvesAsBefore) {
  // The geometry of the two charts of a board: the upper half under the header for GPS
  // and SBAS, the lower half for GLONASS, whether or not further systems are enabled.
  for (int flags : {kSignalShowGpsSbas | kSignalShowGlonass,
                    kSignalShowGpsSbas | kSignalShowGlonass | kSignalShowFurtherSystems}) {
    Screen s;
    s.chart.groupFlags = flags;
    s.Show({{5, 40}, {70, 30}});
    ASSERT_EQ(s.chart.LastCharts().size(), 2u);
    const int wt = 10, wb = kClient.Height() - 30, h = wb - wt;
    EXPECT_EQ(s.chart.LastCharts()[0].box, CRect(10, wt + 40, 230, wb - h / 2));
    EXPECT_EQ(s.chart.LastCharts()[1].box, CRect(10, wt + h / 2 + 40, 230, wb));
    EXPECT_EQ(s.chart.LastCharts()[1].countText, L"GLONASS: 1");
  }
}

TEST(SignalBars, FurtherSystemsAreChartsOfTheirOwnBelowGlonass) {
  Screen s;
  s.chart.groupFlags = kSignalShowGpsSbas | kSignalShowGlonass | kSignalShowFurtherSystems;
  s.Show({{5, 40}, {9, 35}, {70, 30}, {305, 44}, {301, 20}, {414, 33}, {194, 0}});
  const auto& charts = s.chart.LastCharts();
  ASSERT_EQ(charts.size(), 4u);  // QZSS has no signal: no chart
  const std::vector<std::vector<int>> prns{{5, 9}, {70}, {301, 305}, {414}};
  const std::vector<std::wstring> counts{L"GPS: 2", L"GLONASS: 1", L"Galileo: 2", L"BeiDou: 1"};
  for (size_t i = 0; i < charts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(BarPrns(charts[i]), prns[i]);
    EXPECT_EQ(charts[i].countText, counts[i]);
    EXPECT_EQ(charts[i].cellWidth, charts[0].box.Width() / 2);  // the widest chart's cells
    EXPECT_GT(charts[i].frame.Height(), 2);
    EXPECT_GT(charts[i].frame.Height(), 20);  // bars that still tell signals apart
    EXPECT_LE(charts[i].box.bottom, kClient.Height() - 10);
    if (i > 0) {
      EXPECT_GT(charts[i].box.top, charts[i - 1].box.bottom);  // room for its count
    }
  }
  // Without the flag the page of a board shows no further system.
  Screen board;
  board.Show({{5, 40}, {305, 44}});
  EXPECT_EQ(board.chart.LastCharts().size(), 1u);
}

TEST(SignalBars, RenderCopiesTheWholeChartInOneTransfer) {
  Screen s;
  // Any pixel that the copy missed would keep this colour and make the bitmaps differ.
  s.surface.Fill(gfx::Rgb(1, 2, 3));  // whatever the window showed before
  s.Show({{5, 40}, {70, 30}});
  gfx::Bitmap direct(240, 268, kWhite);
  CDC dc(direct);
  // A second chart starts with a fresh scale, as the first one did, so both drawings have the same
  // bar heights.
  SignalBarChart again;
  again.groupFlags = s.chart.groupFlags;
  Feed(again, {{5, 40}, {70, 30}});
  // Draw does not paint the background, so the bitmap has to be white beforehand to match the
  // result of Render.
  again.Draw(dc, kClient);
  EXPECT_TRUE(direct == s.surface);
}

TEST(SignalBars, TinyControlDrawsNoBars) {
  SignalBarChart chart;
  Feed(chart, {{5, 40}});
  // At a height of 60 the upper box would run from y 50 to 20, and at a width of 15 from x 10 to
  // 5, so both frames are rejected. For the empty rectangle Render returns at once and the layouts
  // of the size before are checked again.
  for (CRect client : {CRect(0, 0, 240, 60), CRect(0, 0, 15, 15), CRect(0, 0, 0, 0)}) {
    // Keeps the bitmap at least 1 x 1 for the empty client.
    gfx::Bitmap surface(std::max<int>(client.Width(), 1), std::max<int>(client.Height(), 1), kWhite);
    CDC dc(surface);
    chart.Render(dc, client);
    for (const SignalBarChartLayout& c : chart.LastCharts()) EXPECT_TRUE(c.cells.empty());
  }
}

}  // namespace
}  // namespace status
