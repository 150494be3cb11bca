// The Record page of the status sheet: its boxes start and stop the program's recordings
// at once, a recording that cannot start says why and leaves its box clear, and the page
// shows the file and the points written.
#include "status/RecordingPage.h"

#include <gtest/gtest.h>

#include "resources/ResourceIds.h"
#include "status/GnssStatusTool.h"
#include "status/StatusTestSheet.h"

namespace status {
namespace {

using testing::Driver;
using testing::FakeReceiver;
using toolbase::RecordingKind;
using ui::testing::FindAny;
using ui::testing::VisiblePage;

// The text of a control of the visible page in snapshot `s`.
std::wstring PageText(const ui::Snapshot& s, int id) {
  // A missing page or control reads as empty text, so a wait on the text goes on waiting instead
  // of following a null pointer.
  const ui::WindowState* page = VisiblePage(s);
  const ui::WindowState* control = page ? FindAny(*page, id) : nullptr;
  return control ? control->text : L"";
}

// A missing page, a missing control and a control without button state all count as not checked.
bool PageChecked(const ui::Snapshot& s, int id) {
  const ui::WindowState* page = VisiblePage(s);
  const ui::WindowState* control = page ? FindAny(*page, id) : nullptr;
  const auto* button = control ? ui::StateOf<ui::ButtonState>(*control) : nullptr;
  return button && button->check == BST_CHECKED;
}

// Stands in for the program's recordings: it logs each start and stop in order and keeps one flag
// per kind, which IsRecording and File answer from. A start that is refused is logged too.
class FakeRecordings : public toolbase::Recordings {
 public:
  // When false, only the track refuses to start; the log still starts.
  bool trackStarts = true;
  std::vector<std::string> calls;
  bool Start(RecordingKind kind, std::string* error) override {
    calls.push_back(kind == RecordingKind::Track ? "start track" : "start log");
    // The refusal returns before the flag is set, so IsRecording stays false and File stays empty
    // for the track.
    if (kind == RecordingKind::Track && !trackStarts) {
      *error = "the folder \\My Documents\\Tracks cannot be made";
      return false;
    }
    (kind == RecordingKind::Track ? track : log) = true;
    return true;
  }
  void Stop(RecordingKind kind) override {
    calls.push_back(kind == RecordingKind::Track ? "stop track" : "stop log");
    (kind == RecordingKind::Track ? track : log) = false;
  }
  bool IsRecording(RecordingKind kind) const override { return kind == RecordingKind::Track ? track : log; }
  std::string File(RecordingKind kind) const override {
    if (!IsRecording(kind)) return {};
    return kind == RecordingKind::Track ? "/data/track-1.gpx" : "/data/nmea-1.log";
  }
  // A fixed number, which the page must show after the file: "/data/track-1.gpx, 42 points".
  long TrackPoints() const override { return 42; }
  bool track = false, log = false;
};

// Each box is followed by a wait for the text it changes, so a step starts only once the page has
// shown the result of the one before.
TEST(RecordingPage, TheBoxesSwitchTheRecordingsAtOnceAndThePageShowsTheirFiles) {
  FakeReceiver fake(2);
  CorrectionLinkSettings settings;
  FakeRecordings recordings;
  // The context gets the fake's address, so the calls can still be read here after the sheet has
  // closed.
  toolbase::ToolContext context{fake, settings, {}, &recordings};
  ui::Loop::Get().AdoptThisThread();
  ui::testing::RunWithDriver(
      [&](Driver& d) {
        d.WaitForTop(ui::WindowKind::PropertySheet, "the status sheet");
        // Tabs count from 0, so 3 is the fourth page, which the sheet has only when it is given
        // recordings.
        d.ChangeTab(3);
        d.WaitFor(
            [&](const ui::Snapshot& s) { return PageText(s, IDC_RECORD_TRACK_FILE) == L"Not recording"; },
            "the Record page");
        d.Check(IDC_RECORD_TRACK, true);
        d.WaitFor(
            [&](const ui::Snapshot& s) {
              return PageText(s, IDC_RECORD_TRACK_FILE) == L"/data/track-1.gpx, 42 points";
            },
            "the track's file and points");
        d.Check(IDC_RECORD_NMEA, true);
        d.WaitFor(
            [&](const ui::Snapshot& s) { return PageText(s, IDC_RECORD_NMEA_FILE) == L"/data/nmea-1.log"; },
            "the log's file");
        d.Check(IDC_RECORD_TRACK, false);
        d.WaitFor(
            [&](const ui::Snapshot& s) { return PageText(s, IDC_RECORD_TRACK_FILE) == L"Not recording"; },
            "the track stopped");
        d.Cancel();
      },
      [&] { OpenGnssStatusTool(context); });
  // The exact list also proves that Cancel adds no "stop log": the log was started and never
  // unchecked.
  EXPECT_EQ(recordings.calls, (std::vector<std::string>{"start track", "start log", "stop track"}));
  EXPECT_TRUE(recordings.log) << "a recording goes on after the sheet closes";
}

// The track's start is refused, which must lead to a message box with the fake's error text after
// the page's own words, and to a clear box once that is answered.
TEST(RecordingPage, ARecordingThatCannotStartSaysWhyAndItsBoxStaysClear) {
  FakeReceiver fake(2);
  CorrectionLinkSettings settings;
  FakeRecordings recordings;
  recordings.trackStarts = false;
  toolbase::ToolContext context{fake, settings, {}, &recordings};
  ui::Loop::Get().AdoptThisThread();
  ui::testing::RunWithDriver(
      [&](Driver& d) {
        d.WaitForTop(ui::WindowKind::PropertySheet, "the status sheet");
        d.ChangeTab(3);
        d.WaitForTop(ui::WindowKind::PropertySheet, "the Record page");
        // Posted without waiting, because the check brings up a message box that this same driver
        // has to answer below.
        d.PostWithoutWaiting(d.For(ui::EventType::Check, IDC_RECORD_TRACK));
        d.WaitForMessageBox(L"The recording cannot start: the folder \\My Documents\\Tracks cannot be made");
        d.Answer(IDOK);
        d.WaitFor([&](const ui::Snapshot& s) { return !PageChecked(s, IDC_RECORD_TRACK); },
                  "the box cleared");
        d.Cancel();
      },
      [&] { OpenGnssStatusTool(context); });
  EXPECT_FALSE(recordings.track);
}

// The sheets are only built, not shown: without recordings there are three pages, and passing them
// adds the fourth.
TEST(RecordingPage, ARunWithoutRecordingsHasNoRecordPage) {
  FakeReceiver fake(2);
  CGnssStatusSheet sheet(&fake, false);
  EXPECT_EQ(sheet.GetPageCount(), 3);
  FakeRecordings recordings;
  CGnssStatusSheet recording(&fake, false, &recordings);
  EXPECT_EQ(recording.GetPageCount(), 4);
}

}  // namespace
}  // namespace status
