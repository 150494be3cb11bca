/*
 * Runs the status sheet on a fake receiver and checks its satellites page by the pixels of the
 * painted plot and by the calls the receiver gets. A driver changes tabs and ticks the page while
 * the sheet is open; the pictures it collects are compared after the sheet closes.
 */
#include "status/SatellitesPage.h"

#include <gtest/gtest.h>

#include "resources/ResourceIds.h"
#include "status/StatusTestSheet.h"

namespace status {
namespace {

using testing::Driver;
using testing::FakeReceiver;

// Null until the plot has been painted, which the test uses to wait for the first paint.
std::shared_ptr<const gfx::Bitmap> PlotPixels(const ui::Snapshot& s) {
  const ui::WindowState* page = testing::VisiblePage(s);
  const ui::WindowState* plot = page ? testing::FindAny(*page, IDC_STATUS_CHART) : nullptr;
  return plot && plot->surface ? plot->surface->pixels : nullptr;
}

// Takes three pictures: before any tick, with GPS satellite 7 used, and with it not used.
TEST(SatellitesPage, SkyPlotFillsThePageAndShowsTheSatellitesEachTick) {
  FakeReceiver fake(2);
  // id, elevation, azimuth, SNR, used
  fake.SetSatellites({{7, 50, 100, 44, 1}, {70, 20, 250, 0, 1}, {33, 40, 40, 30, 1}});
  CGnssStatusSheet sheet(&fake, false);
  std::shared_ptr<const gfx::Bitmap> empty, used, notUsed;
  testing::RunSheet(sheet, [&](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the status sheet");
    EXPECT_EQ(fake.Count("GetSatellites"), 0);  // nothing before the page is first shown
    d.ChangeTab(1);
    d.WaitFor([](const ui::Snapshot& s) { return PlotPixels(s) != nullptr; }, "the painted sky plot");
    const ui::WindowState* page = testing::VisiblePage(*d.Latest());
    ASSERT_NE(page, nullptr);
    const ui::WindowState* plot = testing::FindAny(*page, IDC_STATUS_CHART);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->kind, ui::WindowKind::Custom);
    EXPECT_EQ(plot->className, "OmbrelSkyPlot");
    EXPECT_EQ(plot->rect, (ui::Rect{0, 0, page->rect.width, page->rect.height}));
    empty = PlotPixels(*d.Latest());

    testing::TickVisiblePage(d);
    used = PlotPixels(*d.Latest());
    // Only satellite 7 changes its used flag; 70 stays as it was, so its dot must keep its colour.
    fake.SetSatellites({{7, 50, 100, 44, 0}, {70, 20, 250, 0, 1}});
    testing::TickVisiblePage(d);
    notUsed = PlotPixels(*d.Latest());
    d.Ok();
  });
  ASSERT_TRUE(empty && used && notUsed);
  const SkyPlot& plot = sheet.SatellitesPage().SkyPlot().Plot();
  // PolarPoint takes azimuth before elevation, the reverse of the records above: {7, 50, 100, ...}
  // is looked up as (100, 50).
  const CPoint gps = plot.PolarPoint(100, 50), glonass = plot.PolarPoint(250, 20),
               other = plot.PolarPoint(40, 40);
  EXPECT_EQ(empty->At(gps.x, gps.y), 0u);                  // the black disc before the first tick
  EXPECT_EQ(used->At(gps.x, gps.y), gfx::Rgb(255, 0, 0));  // the centre of the yellow GPS dot
  EXPECT_EQ(used->At(gps.x - 2, gps.y), gfx::Rgb(255, 255, 0));
  EXPECT_EQ(used->At(glonass.x, glonass.y), gfx::Rgb(255, 255, 0));  // the centre of the purple dot
  EXPECT_EQ(used->At(glonass.x - 2, glonass.y), gfx::Rgb(128, 0, 128));
  // 33 lies just past the GPS range, which ends at 32, and below GLONASS, which begins at 65, so
  // its place must look as it did on the empty plot.
  EXPECT_EQ(used->At(other.x, other.y), empty->At(other.x, other.y));  // PRN 33 is not shown
  EXPECT_EQ(notUsed->At(gps.x, gps.y), gfx::Rgb(128, 128, 128));       // the silver dot's centre
  EXPECT_EQ(notUsed->At(gps.x - 2, gps.y), gfx::Rgb(192, 192, 192));
  EXPECT_EQ(notUsed->At(glonass.x, glonass.y), gfx::Rgb(255, 255, 0));
  // rfind with position 0 matches only at the start of the name, so it tests for the prefix "Get".
  for (const std::string& call : fake.Calls())  // reads only: records, and whether the reader runs
    EXPECT_TRUE(call.rfind("Get", 0) == 0 || call == "IsReaderRunning()") << call;
}

// The second GetSatellites call must come while the first tab is showing, so leaving the page must
// not stop its timer.
TEST(SatellitesPage, TimerRunsFromTheFirstShowingAlsoBehindAnotherPage) {
  FakeReceiver fake(2);
  fake.SetSatellites({{7, 50, 100, 44, 1}});
  CGnssStatusSheet sheet(&fake, false);
  testing::RunSheet(sheet, [&](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the status sheet");
    d.ChangeTab(1);
    EXPECT_TRUE(testing::WaitForCalls(fake, "GetSatellites", 1)) << "the first tick";
    d.ChangeTab(0);
    EXPECT_TRUE(testing::WaitForCalls(fake, "GetSatellites", 2)) << "a tick behind the position page";
    d.Ok();
  });
}

}  // namespace
}  // namespace status
