// The status line: the solution in words and colour per fix mode, satellites, the age of
// corrections (the link's, else the receiver's), the link and its state, and the notes
// that the receiver or the link is back, shown for a few seconds.
#include "app/StatusLine.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using corrections::CorrectionMonitorView;
using corrections::LinkState;

// Joins the items as key=text/tone, leaving out an empty tone, so one string comparison covers
// order, words and colour. Narrowing the text char by char suits the ASCII strings expected here.
std::string Line(const std::vector<ui::StatusLineItem>& items) {
  std::string out;
  for (const ui::StatusLineItem& i : items) {
    if (!out.empty()) out += " | ";
    out += i.key + "=" + std::string(i.text.begin(), i.text.end()) + (i.tone.empty() ? "" : "/" + i.tone);
  }
  return out;
}

// A live receiver without a link; `link` stays empty, so any age shown must come from the
// position.
StatusLineInputs Live(int fixMode, int satellites, int age = 0) {
  StatusLineInputs in;
  in.receiverLive = true;
  in.position.fixMode = fixMode;
  in.position.satellitesUsed = satellites;
  in.position.correctionAge = age;
  return in;
}

TEST(StatusLine, TheSolutionInWordsAndColourWithSatellitesAndAge) {
  // Modes 2 to 5 show the receiver's age, while 0, 1 and 6 show none. Mode 42 stands for a code
  // outside the table and reads as no fix.
  const std::pair<StatusLineInputs, const char*> cases[] = {
      {Live(0, 0), "quality=No fix/bad | satellites=0 sats"},
      {Live(1, 7), "quality=Single/poor | satellites=7 sats"},
      {Live(2, 9, 4), "quality=DGNSS/fair | satellites=9 sats | age=age 4 s"},
      {Live(3, 9, 2), "quality=DGNSS/fair | satellites=9 sats | age=age 2 s"},
      {Live(4, 12, 1), "quality=RTK float/good | satellites=12 sats | age=age 1 s"},
      {Live(5, 14, 1), "quality=RTK fixed/best | satellites=14 sats | age=age 1 s"},
      {Live(6, 5), "quality=Estimated/muted | satellites=5 sats"},
      {Live(42, 5), "quality=No fix/bad | satellites=5 sats"},
      {StatusLineInputs{}, "receiver=No receiver/bad"},
  };
  for (const auto& [in, expected] : cases) {
    // A new line for each case, so that no loss or note carries over from the one before.
    StatusLine line;
    EXPECT_EQ(Line(line.Update(in, 0)), expected);
  }
}

TEST(StatusLine, TheLinkWithItsStateAndTheAgeItMeasures) {
  CorrectionMonitorView v;
  v.linkReported = true;
  v.state = LinkState::kConnecting;
  StatusLineInputs in = Live(1, 8);
  in.link = v;
  // One object for the whole sequence up to "Link back", since the note depends on the earlier
  // readings.
  StatusLine line;
  // The link is down here but has never been up, which is why the connection at 1000 brings no
  // "Link back".
  EXPECT_EQ(Line(line.Update(in, 0)), "quality=Single/poor | satellites=8 sats | link=Link: connecting/fair");
  in.link->state = LinkState::kConnected;
  in.link->linkUp = true;
  // 1.7 is rounded down to 1; the receiver's 3 is passed over while the link measures an age.
  in.link->ageSeconds = 1.7;
  in.position = Live(5, 15, 3).position;
  EXPECT_EQ(Line(line.Update(in, 1000)),
            "quality=RTK fixed/best | satellites=15 sats | age=age 1 s | link=Link: connected/good")
      << "the link's age before the receiver's";
  // linkUp stays true, so the age remains and only the words and colour of the link change.
  in.link->state = LinkState::kNoData;
  EXPECT_EQ(Line(line.Update(in, 2000)),
            "quality=RTK fixed/best | satellites=15 sats | age=age 1 s | link=Link: no data/bad");

  // Dropped, waiting, back: "Link back" for a few seconds, then its state again.
  in.link->state = LinkState::kRetryAt;
  in.link->linkUp = false;
  in.link->retryInSeconds = 11.2;
  // With the link down the age would fall back to the receiver's, but a single fix has none to
  // show, so the item disappears.
  in.position = Live(1, 15).position;
  EXPECT_EQ(Line(line.Update(in, 3000)),
            "quality=Single/poor | satellites=15 sats | link=Link: retry in 12 s/fair");
  in.link->state = LinkState::kConnected;
  in.link->linkUp = true;
  in.link->retryInSeconds.reset();
  // An age of zero is still a measured age and keeps its item, unlike an absent one.
  in.link->ageSeconds = 0;
  EXPECT_EQ(Line(line.Update(in, 4000)),
            "quality=Single/poor | satellites=15 sats | age=age 0 s | link=Link back/good");
  // The note set at 4000 ends at 9000; that moment itself already shows the state again.
  EXPECT_EQ(Line(line.Update(in, 4000 + StatusLine::kBackShownMs)),
            "quality=Single/poor | satellites=15 sats | age=age 0 s | link=Link: connected/good");

  // A link that tells no state but brings data (a board's own stream).
  CorrectionMonitorView quiet;
  quiet.linkUp = true;
  in.link = quiet;
  // A new object, so the drop and return above cannot put a note in place of the state.
  EXPECT_EQ(Line(StatusLine().Update(in, 0)),
            "quality=Single/poor | satellites=15 sats | link=Link: receiving/good");
  // The view is present but reports nothing and is not up, which must look the same as having no
  // monitor.
  in.link = CorrectionMonitorView{};
  EXPECT_EQ(Line(StatusLine().Update(in, 0)), "quality=Single/poor | satellites=15 sats")
      << "no link: no item";
}

TEST(StatusLine, TheReceiverBackAfterItWasLost) {
  StatusLine line;
  EXPECT_EQ(Line(line.Update(Live(4, 10, 2), 0)),
            "quality=RTK float/good | satellites=10 sats | age=age 2 s");
  EXPECT_EQ(Line(line.Update(StatusLineInputs{}, 1000)), "receiver=No receiver/bad");
  // A second reading without a receiver repeats the item; the loss lasts until a live reading
  // comes.
  EXPECT_EQ(Line(line.Update(StatusLineInputs{}, 2000)), "receiver=No receiver/bad");
  // The note stands before the quality and does not replace it. Its end is fixed here at 3000 +
  // 5000 = 8000.
  EXPECT_EQ(Line(line.Update(Live(1, 6), 3000)),
            "receiver=Receiver back/good | quality=Single/poor | satellites=6 sats");
  // The last millisecond of the note; this reading must not push the end further out.
  EXPECT_EQ(Line(line.Update(Live(1, 6), 7999)),
            "receiver=Receiver back/good | quality=Single/poor | satellites=6 sats");
  // At 8000 exactly the note is gone, which pins the end as exclusive.
  EXPECT_EQ(Line(line.Update(Live(1, 6), 8000)), "quality=Single/poor | satellites=6 sats");
}

}  // namespace
}  // namespace app
