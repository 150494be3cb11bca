/*
 * The tests run the real status sheet on a fake receiver, switch to the signal page and force a
 * tick, then close the sheet. Inside the driver callback they look at window snapshots; after it
 * returns they read the chart's last layout from the sheet object, which outlives its windows.
 * Expected values follow from the SNRs given to the fake receiver before the sheet is built.
 */
#include "status/SignalPage.h"

#include <gtest/gtest.h>

#include "resources/ResourceIds.h"
#include "status/StatusTestSheet.h"

namespace status {
namespace {

using testing::Driver;
using testing::FakeReceiver;

// Returns null while no page is visible or the page has no chart, so the wait conditions can poll
// it during a tab change.
const ui::WindowState* Chart(const ui::Snapshot& s) {
  const ui::WindowState* page = testing::VisiblePage(s);
  return page ? testing::FindAny(*page, IDC_STATUS_CHART) : nullptr;
}

// A cell without a signal has an empty bar rectangle, so the result lists the drawn bars from left
// to right.
std::vector<int> BarPrns(const SignalBarChartLayout& chart) {
  std::vector<int> prns;
  for (const SignalBarCell& c : chart.cells)
    if (!c.bar.IsRectEmpty()) prns.push_back(c.entry.prn);
  return prns;
}

TEST(SignalPage, ChartFillsThePageAndShowsBarsEachTick) {
  FakeReceiver fake(2);
  // id, elevation, azimuth, SNR, used
  fake.SetSatellites({{12, 30, 10, 30, 0},
                      {120, 30, 10, 38, 1},
                      {3, 30, 10, 45, 1},
                      {70, 30, 10, 41, 1},
                      {5, 30, 10, 0, 0}});
  CGnssStatusSheet sheet(&fake, false);
  std::shared_ptr<const gfx::Bitmap> pixels;
  testing::RunSheet(sheet, [&](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the status sheet");
    d.ChangeTab(2);
    d.WaitFor([](const ui::Snapshot& s) { return Chart(s) && Chart(s)->surface; }, "the painted chart");
    auto s = d.Latest();
    const ui::WindowState* page = testing::VisiblePage(*s);
    const ui::WindowState* chart = Chart(*s);
    ASSERT_TRUE(page && chart);
    EXPECT_EQ(chart->kind, ui::WindowKind::Custom);
    EXPECT_EQ(chart->className, "OmbrelSignalBars");
    EXPECT_EQ(chart->rect, (ui::Rect{0, 0, page->rect.width, page->rect.height}));
    // The chart can be painted before the first refresh has filled it, so a tick must run before
    // the bars are examined.
    testing::TickVisiblePage(d);
    // Sharing ownership of the bitmap keeps the pixels readable for the colour checks after the
    // sheet has closed.
    pixels = Chart(*d.Latest())->surface->pixels;
    d.Ok();
  });
  // A fatal assertion in the callback leaves just the callback, so this stops the test before an
  // unset bitmap is read.
  ASSERT_TRUE(pixels);
  const SignalBarChart& chart = sheet.SignalPage().SignalBars().Chart();
  ASSERT_EQ(chart.LastCharts().size(), 2u);
  const SignalBarChartLayout &upper = chart.LastCharts()[0], &lower = chart.LastCharts()[1];
  EXPECT_EQ(BarPrns(upper), (std::vector<int>{3, 12, 120}));
  EXPECT_EQ(BarPrns(lower), (std::vector<int>{70}));
  // Satellites 3, 12 and 120 have a signal and 5 has none, which gives three cells; the GLONASS
  // chart, with one bar, does not set the width.
  EXPECT_EQ(upper.cellWidth, upper.box.Width() / 3);
  EXPECT_EQ(chart.gpsWithSignal, 2);
  EXPECT_EQ(chart.sbasWithSignal, 1);
  EXPECT_EQ(chart.glonassWithSignal, 1);
  // The bars on the window: used GPS in the highlight colour, unused in grey text, SBAS pink.
  const auto bottomLeft = [&](const SignalBarCell& c) { return pixels->At(c.bar.left, c.bar.bottom - 1); };
  EXPECT_EQ(bottomLeft(upper.cells[0]), gfx::ToColor(GetSysColor(COLOR_HIGHLIGHT)));
  EXPECT_EQ(bottomLeft(upper.cells[1]), gfx::ToColor(GetSysColor(COLOR_GRAYTEXT)));
  EXPECT_EQ(bottomLeft(upper.cells[2]), gfx::Rgb(255, 128, 128));
  // Satellite 3 has the highest SNR, 45, which becomes the top of the scale, so its bar reaches
  // the first row below the box's top edge.
  EXPECT_EQ(pixels->At(upper.cells[0].bar.left, upper.box.top + 1),
            gfx::ToColor(GetSysColor(COLOR_HIGHLIGHT)));
}

TEST(SignalPage, EverySystemOfAPlainReceiverHasItsOwnChart) {
  FakeReceiver fake(2);
  fake.SetSatellites({{12, 30, 10, 30, 1},
                      {305, 30, 10, 41, 1},
                      {70, 30, 10, 38, 1},
                      {414, 30, 10, 35, 0},
                      {195, 30, 10, 28, 1},
                      {302, 30, 10, 33, 1},
                      {420, 30, 10, 0, 0}});
  CGnssStatusSheet sheet(&fake, false);
  testing::RunSheet(sheet, [&](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the status sheet");
    d.ChangeTab(2);
    d.WaitFor([](const ui::Snapshot& s) { return Chart(s) && Chart(s)->surface; }, "the painted chart");
    testing::TickVisiblePage(d);
    d.Ok();
  });
  const SignalBarChart& chart = sheet.SignalPage().SignalBars().Chart();
  ASSERT_EQ(chart.LastCharts().size(), 5u);
  // Charts come in system order and bars in PRN order, whatever order the receiver used: 305 was
  // given before 302. Satellite 420 has SNR 0, so it gets no bar and BeiDou counts 1.
  const std::vector<std::vector<int>> prns{{12}, {70}, {302, 305}, {414}, {195}};
  const std::vector<std::wstring> counts{L"GPS: 1", L"GLONASS: 1", L"Galileo: 2", L"BeiDou: 1", L"QZSS: 1"};
  for (size_t i = 0; i < prns.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(BarPrns(chart.LastCharts()[i]), prns[i]);
    EXPECT_EQ(chart.LastCharts()[i].countText, counts[i]);
  }
}

TEST(SignalPage, WithoutSatellitesOnlyTheHeaderAndAnEmptyFrame) {
  FakeReceiver fake(1);
  fake.SetSatellites({});
  CGnssStatusSheet sheet(&fake, false);
  testing::RunSheet(sheet, [&](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the status sheet");
    d.ChangeTab(2);
    d.WaitFor([](const ui::Snapshot& s) { return Chart(s) && Chart(s)->surface; }, "the painted chart");
    testing::TickVisiblePage(d);
    d.Ok();
  });
  const SignalBarChart& chart = sheet.SignalPage().SignalBars().Chart();
  // The GPS chart remains without any signal, while the other systems' charts are left out.
  ASSERT_EQ(chart.LastCharts().size(), 1u);
  EXPECT_TRUE(BarPrns(chart.LastCharts()[0]).empty());
  EXPECT_EQ(chart.gpsWithSignal, 0);
}

}  // namespace
}  // namespace status
