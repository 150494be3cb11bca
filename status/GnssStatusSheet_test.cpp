// The GNSS status sheet after the receiver link was lost: its pages show what the
// receiver left as old (status/ReceiverFreshness.h) until it publishes again.
#include "status/GnssStatusSheet.h"

#include <gtest/gtest.h>

#include "resources/ResourceIds.h"
#include "status/StatusTestSheet.h"

namespace status {
namespace {

using testing::Driver;
using testing::FakeReceiver;

// Records from two calls differ only in their second, which is enough for the later one to count
// as a new position.
PositionRecord At(uint16_t second) {
  PositionRecord p;
  p.latitude = 48.1173;
  p.longitude = 11.5167;
  p.satellitesUsed = 9;
  p.fixMode = 2;
  p.utcSecond = second;
  return p;
}

// Looks in the latest snapshot, so tick the page first to see the effect of a change to the fake.
const ui::WindowState* Control(Driver& d, int id) {
  const ui::WindowState* page = testing::VisiblePage(*d.Latest());
  return page ? testing::FindAny(*page, id) : nullptr;
}

// Goes through four stages: live values, link lost, link back with nothing new, and a fresh
// position. Only the last may bring the values back.
TEST(GnssStatusSheet, ItsPagesClearWhatALostReceiverLeftAndNameItsPort) {
  FakeReceiver fake(2);
  fake.SetPosition(At(1));
  fake.SetSatellites({{7, 50, 100, 44, 1}, {12, 30, 200, 38, 1}});
  CGnssStatusSheet sheet(&fake, false);
  sheet.SetReceiverPort(L"COM3: (/dev/ttyUSB0)");
  const std::wstring noReceiver = L"No receiver on COM3: (/dev/ttyUSB0): the values are old";
  testing::RunSheet(sheet, [&](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the status sheet");
    testing::TickVisiblePage(d);
    ASSERT_TRUE(Control(d, IDC_POS_LATITUDE));
    EXPECT_NE(Control(d, IDC_POS_LATITUDE)->text, L"");
    EXPECT_EQ(Control(d, IDC_POS_STATUS)->text, L"SDGPS");

    // The fake still holds its position and satellites, so what disappears now does so because the
    // reader stopped, not for want of data.
    fake.AnswerAlways("IsReaderRunning", 0);  // the link is lost
    testing::TickVisiblePage(d);
    for (int id : {IDC_POS_LATITUDE, IDC_POS_LONGITUDE, IDC_POS_ALTITUDE, IDC_POS_SATELLITES, IDC_POS_PDOP})
      EXPECT_EQ(Control(d, id)->text, L"") << id;
    EXPECT_TRUE(Control(d, IDC_POS_STATUS)->visible);
    EXPECT_EQ(Control(d, IDC_POS_STATUS)->text, noReceiver);
    EXPECT_FALSE(Control(d, IDC_POS_AGE)->visible);

    for (int tab : {1, 2}) {  // the sky plot and the signal bars say so too
      d.ChangeTab(tab);
      testing::TickVisiblePage(d);
      const ui::WindowState* line = Control(d, IDC_STATUS_NO_RECEIVER);
      ASSERT_TRUE(line) << tab;
      EXPECT_TRUE(line->visible) << tab;
      EXPECT_EQ(line->text, noReceiver) << tab;
    }
    // The two satellites are still in the fake's table, yet the chart must not count them.
    EXPECT_EQ(sheet.SignalPage().SignalBars().Chart().gpsWithSignal, 0);

    // A running reader is not enough: the position is still the one of second 1, so the notice
    // stays. The loop ended on tab 2, so this is the signal page's line.
    fake.AnswerAlways("IsReaderRunning", 1);  // back, and nothing new yet
    testing::TickVisiblePage(d);
    EXPECT_TRUE(Control(d, IDC_STATUS_NO_RECEIVER)->visible);
    // Only the position is new. The satellites set at the start count again, both of them, without
    // being set anew.
    fake.SetPosition(At(2));  // fresh data
    testing::TickVisiblePage(d);
    EXPECT_FALSE(Control(d, IDC_STATUS_NO_RECEIVER)->visible);
    EXPECT_EQ(sheet.SignalPage().SignalBars().Chart().gpsWithSignal, 2);
    // The position page judges freshness for itself, so it needs a tick of its own before its
    // values return.
    d.ChangeTab(0);
    testing::TickVisiblePage(d);
    EXPECT_NE(Control(d, IDC_POS_LATITUDE)->text, L"");
    EXPECT_EQ(Control(d, IDC_POS_STATUS)->text, L"SDGPS");
    d.Ok();
  });
}

}  // namespace
}  // namespace status
