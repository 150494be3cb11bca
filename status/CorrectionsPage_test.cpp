// The Corrections page of the status sheet, on a monitor fed as a link feeds it (from a
// thread of its own) and the fake receiver's rover: it shows the link, the station with
// its baseline, age, rate and volume, frames, the table per message type and the hints,
// and follows the monitor as more comes. A run without a monitor has no such page.
#include "status/CorrectionsPage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "corrections/Rtcm3TestFrames.h"
#include "resources/ResourceIds.h"
#include "status/GnssStatusTool.h"
#include "status/StatusTestSheet.h"

namespace status {
namespace {

using namespace std::chrono_literals;
using corrections::CorrectionFeed;
using corrections::CorrectionMonitor;
using corrections::LinkState;
using corrections::Rtcm3Frame;
using corrections::testing::Frame;
using corrections::testing::MsmPayload;
using corrections::testing::StationPayload;
using testing::Driver;
using testing::FakeReceiver;
using ui::testing::FindAny;
using ui::testing::VisiblePage;

// Null while no page is visible or the page lacks the control, so a condition tried on an early
// snapshot is false instead of following a null pointer.
const ui::WindowState* PageControl(const ui::Snapshot& s, int id) {
  const ui::WindowState* page = VisiblePage(s);
  return page ? FindAny(*page, id) : nullptr;
}
// A missing control reads like an empty one. A condition that only asks for a text to be absent
// therefore needs a second one that proves the page is there.
std::wstring PageText(const ui::Snapshot& s, int id) {
  const ui::WindowState* control = PageControl(s, id);
  return control ? control->text : L"";
}
// One inner vector per row, its cells in column order: type, count, rate, last seen. No list gives
// no rows.
std::vector<std::vector<std::wstring>> Rows(const ui::Snapshot& s) {
  const ui::WindowState* list = PageControl(s, IDC_CORR_TYPES);
  const auto* state = list ? ui::StateOf<ui::ListViewState>(*list) : nullptr;
  std::vector<std::vector<std::wstring>> rows;
  if (state)
    for (const ui::ListItemState& item : state->items) rows.push_back(item.texts);
  return rows;
}

// The monitor's clock, moved by the test.
struct TestClock {
  // Atomic because the link's thread moves it while the monitor may read it from another. It
  // starts at one hour, and as nothing else moves it, ages and rates come out the same on each
  // run.
  std::atomic<int64_t> ms{3600000};
  CorrectionFeed::Clock::time_point Now() const {
    return CorrectionFeed::Clock::time_point(std::chrono::milliseconds(ms.load()));
  }
};

// Feeds 20 seconds of corrections before the page opens, checks each part of it, then changes the
// monitor under the open page and waits for the page to follow.
TEST(CorrectionsPage, ShowsWhatTheLinkCarriesAndFollowsIt) {
  FakeReceiver fake(2);
  PositionRecord rover;
  rover.fixMode = receiver::kFixAutonomous;
  rover.latitude = 52.0, rover.longitude = 13.0, rover.ellipsoidHeight = 100;
  fake.SetPosition(rover);
  // Both satellites have a signal, so the rover tracks GPS and GLONASS, while the link at first
  // carries GPS observations only. That difference is what brings up the hint.
  SatelliteRecord gps, glonass;
  gps.id = 5, gps.snr = 40, gps.used = 1;
  glonass.id = 70, glonass.snr = 35;
  fake.SetSatellites({gps, glonass});

  TestClock clock;
  CorrectionMonitor monitor({}, [&] { return clock.Now(); });
  // Same longitude and height as the rover but 0.1 degree further north. At about 111 km to a
  // degree, this is the 11.1 km baseline expected below.
  const corrections::EcefPosition station = corrections::ToEcef({52.1, 13.0, 100});
  // The link, on its own thread: connected, 20 s of GPS MSM4 with a station every 5 s.
  std::thread link([&] {
    monitor.OnLinkState(LinkState::kConnected, "Connected to caster.example:2101/MOUNT", {});
    // Twenty rounds of 300 bytes, one second apart, make the 300 B/s and 6.0 kB on the page. The
    // station goes out in rounds 0, 5, 10 and 15, so there are 20 + 4 = 24 frames, and the
    // station's rate is 4 in 20 s, or 0.2/s.
    for (int i = 0; i < 20; ++i) {
      monitor.OnBytes(300);
      monitor.OnFrame(Rtcm3Frame(Frame(MsmPayload(1074, 2003, 0, {1, 2, 3}, {1, 2}, false))), clock.Now());
      if (i % 5 == 0)
        monitor.OnFrame(Rtcm3Frame(Frame(StationPayload(2003, station.x, station.y, station.z, 1.5))),
                        clock.Now());
      clock.ms += 1000;
    }
    monitor.OnBadFrame();
    // The clock now stands at 19.5 s from the start. The last GPS frame came at 19 s and the last
    // station frame at 15 s, so their ages of 0.5 s and 4.5 s show as 0 s and 4 s, half a second
    // away from the next change.
    clock.ms -= 500;
  });
  // Joined before the sheet opens, so the page's first refresh already finds the totals complete.
  link.join();

  CorrectionLinkSettings settings;
  toolbase::ToolContext context{fake, settings};
  context.monitor = &monitor;
  ui::Loop::Get().AdoptThisThread();
  // The tool returns only when its sheet closes, so the first function drives the sheet while the
  // second is still inside it. The Cancel at the end lets the second return.
  ui::testing::RunWithDriver(
      [&](Driver& d) {
        d.WaitForTop(ui::WindowKind::PropertySheet, "the status sheet");
        // Tabs count from 0. The context was given no recordings, so the corrections page follows
        // the three receiver pages directly.
        d.ChangeTab(3);
        d.WaitFor(
            [&](const ui::Snapshot& s) {
              return PageText(s, IDC_CORR_LINK) ==
                         L"Link: connected. Connected to caster.example:2101/MOUNT" &&
                     PageText(s, IDC_CORR_STATION) ==
                         L"Station 2003: 52.10000\u00b0N 13.00000\u00b0E, baseline 11.1 km" &&
                     PageText(s, IDC_CORR_AGE) == L"Age: 0 s   Data: 300 B/s, 6.0 kB since connect" &&
                     PageText(s, IDC_CORR_FRAMES) == L"Frames: 24, bad: 1   GGA sent: 0";
            },
            "the link, the station with its baseline, age, data and frames");
        d.WaitFor(
            [&](const ui::Snapshot& s) {
              // The rows go by message number, not by arrival: 1074 came first in the feed, yet
              // 1006 stands above it.
              return Rows(s) == std::vector<std::vector<std::wstring>>{
                                    {L"1006 station + height", L"4", L"0.2/s", L"4 s"},
                                    {L"1074 GPS MSM4", L"20", L"1.0/s", L"0 s"}};
            },
            "a row per message type");
        d.WaitFor(
            [&](const ui::Snapshot& s) {
              // Compares only the beginning, so the rest of this hint and others after it may
              // change freely.
              return PageText(s, IDC_CORR_HINTS)
                  .starts_with(L"\u2022 No observations for GLONASS, which the rover tracks");
            },
            "the hint for GLONASS, which the rover tracks and the link does not carry");

        // GLONASS comes; later the link drops and waits to retry.
        monitor.OnFrame(Rtcm3Frame(Frame(MsmPayload(1084, 2003, 0, {1}, {1}, false))), clock.Now());
        d.WaitFor(
            [&](const ui::Snapshot& s) {
              return Rows(s).size() == 3 && Rows(s)[1][0] == L"1074 GPS MSM4" &&
                     Rows(s)[2][0] == L"1084 GLONASS MSM4" &&
                     PageText(s, IDC_CORR_HINTS) == L"No cause for a missing fix seen in the corrections.";
            },
            "the GLONASS row and no more hints");
        // From here the clock stands still, so the retry time stays 12 s ahead however long the
        // wait below takes.
        clock.ms += 3000;
        // Two states in a row with the same message: the page is expected to show the later one,
        // with its countdown.
        monitor.OnLinkState(LinkState::kFailed, "The caster closed the connection.", {});
        monitor.OnLinkState(LinkState::kRetryAt, "The caster closed the connection.", clock.Now() + 12s);
        d.WaitFor(
            [&](const ui::Snapshot& s) {
              return PageText(s, IDC_CORR_LINK) ==
                     L"Link: next attempt in 12 s. The caster closed the connection.";
            },
            "the next attempt");
        d.Cancel();
      },
      [&] { OpenGnssStatusTool(context); });
}

// The link's owner tells that the mount point wants GGA: the page says so until the
// first GGA went out, and counts it.
TEST(CorrectionsPage, TheGgaHintShowsUntilTheFirstUpload) {
  FakeReceiver fake(2);
  TestClock clock;
  CorrectionMonitor monitor({}, [&] { return clock.Now(); });
  const corrections::EcefPosition station = corrections::ToEcef({52.1, 13.0, 100});
  CorrectionFeed& feed = monitor;
  // Told before the link connects, so the wait for the hint also proves that connecting does not
  // clear the need.
  feed.OnNeedsGga(true);
  feed.OnLinkState(LinkState::kConnected, "Connected to caster.example:2101/NMEA", {});
  feed.OnBytes(300);
  // The only frame of this test, and the "Frames: 1" expected at the end.
  feed.OnFrame(Rtcm3Frame(Frame(StationPayload(2003, station.x, station.y, station.z, 1.5))), clock.Now());

  CorrectionLinkSettings settings;
  toolbase::ToolContext context{fake, settings};
  context.monitor = &monitor;
  ui::Loop::Get().AdoptThisThread();
  const std::wstring hint =
      L"\u2022 The mount point needs the rover's position (GGA) and none has been sent yet";
  ui::testing::RunWithDriver(
      [&](Driver& d) {
        d.WaitForTop(ui::WindowKind::PropertySheet, "the status sheet");
        d.ChangeTab(3);
        EXPECT_TRUE(
            d.WaitFor([&](const ui::Snapshot& s) { return PageText(s, IDC_CORR_HINTS).starts_with(hint); },
                      "the GGA hint"));
        // The upload is reported from another thread, as a link would do it. The join makes sure
        // that it is counted before the wait begins.
        std::thread link([&] { feed.OnGgaSent(); });
        link.join();
        EXPECT_TRUE(d.WaitFor(
            [&](const ui::Snapshot& s) {
              // The hint's absence alone would also hold for a page that is not there; the frames
              // line rules that out and shows the count.
              return PageText(s, IDC_CORR_HINTS).find(L"GGA") == std::wstring::npos &&
                     PageText(s, IDC_CORR_FRAMES) == L"Frames: 1, bad: 0   GGA sent: 1";
            },
            "no GGA hint after the first upload, and the upload counted"));
        d.Cancel();
      },
      [&] { OpenGnssStatusTool(context); });
}

TEST(CorrectionsPage, ARunWithoutAMonitorHasNoCorrectionsPage) {
  FakeReceiver fake(2);
  EXPECT_EQ(CGnssStatusSheet(&fake, false).GetPageCount(), 3);
  CorrectionMonitor monitor;
  // The null pointer stands for the recordings, so the fourth page can only be the corrections
  // page.
  CGnssStatusSheet watched(&fake, false, nullptr, &monitor);
  EXPECT_EQ(watched.GetPageCount(), 4);
}

}  // namespace
}  // namespace status
