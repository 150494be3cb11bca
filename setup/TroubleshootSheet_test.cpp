/*
 * Drives the troubleshooting sheet against a fake receiver whose answers are queued before the
 * sheet opens. A driver then works the controls as a user would, and each test compares the calls
 * that reached the receiver, mostly as one exact ordered list. Tests that press OK pass a recorder
 * in place of the real wait, so they can check the wait's length without spending that time.
 */
#include "setup/TroubleshootSheet.h"

#include <gtest/gtest.h>

#include "resources/ResourceIds.h"
#include "setup/SetupTestSupport.h"

namespace setup {
namespace {

using testing::Driver;
using testing::FakeReceiver;

// The two flags are set independently, so State(true, false) gives the answer of a recording that
// is on but not writing.
DebugRecordingRecord State(bool on, bool writing) {
  DebugRecordingRecord r;
  r.on = on ? 1 : 0;
  r.value = on ? 120 : 0;
  r.flagR = writing ? 1 : 0;
  return r;
}

void WaitForSheet(Driver& d) {
  ASSERT_TRUE(d.WaitForTop(ui::WindowKind::PropertySheet, "the troubleshoot sheet"));
}

// The waits the page asked for, whether the wait cursor was on during each, and what the
// front-end was told it waits for.
struct NotedWaits {
  std::vector<uint32_t> ms;
  std::vector<bool> busy;
  std::vector<std::wstring> notes;
  // The returned function keeps a pointer to this object, so the object must outlive the sheet
  // that holds the function; the tests declare it before the sheet. It returns at once, which
  // makes the five-second check immediate.
  CTroubleshootSheet::Wait Recorder() {
    return [this](uint32_t wait) {
      ms.push_back(wait);
      busy.push_back(ui::Loop::Get().Busy());
      // Read during the wait itself, since the page's note exists only for that long.
      notes.push_back(ui::Loop::Get().Latest()->busy.waitingFor);
    };
  }
};

TEST(TroubleshootPage, OpeningShowsTheRecordingState) {
  struct Case {
    const char* what;
    // Each pair is the query's result and its record, handed out in the order listed; result 0
    // stands for a query that got no answer.
    std::vector<std::pair<int, DebugRecordingRecord>> states;  // answers of QueryDebugRecordingState
    int storageResult, storage;
    bool checked, listEnabled;
    int selected;
    std::vector<std::string> calls;
  };
  // The "off" case has flagR set with on clear: the page must stop after one query and leave the
  // box unchecked. "Nothing answered" pairs result 0 with a record that says on, so the result has
  // to win over the record, and the storage list stays at -1.
  const Case cases[] = {
      {"recording to the storage card",
       {{1, State(true, true)}, {1, State(true, true)}},
       1,
       1,
       true,
       false,
       1,
       {"QueryDebugRecordingState()", "QueryDebugRecordingState()", "QueryRawDataStorage()"}},
      {"switched on but not writing",
       {{1, State(true, true)}, {1, State(true, false)}},
       1,
       0,
       false,
       true,
       0,
       {"QueryDebugRecordingState()", "QueryDebugRecordingState()", "SetDebugRecording(false)",
        "QueryRawDataStorage()"}},
      {"second query unanswered",
       {{1, State(true, true)}, {0, {}}},
       1,
       1,
       false,
       true,
       1,
       {"QueryDebugRecordingState()", "QueryDebugRecordingState()", "QueryRawDataStorage()"}},
      {"off",
       {{1, State(false, true)}},
       1,
       0,
       false,
       true,
       0,
       {"QueryDebugRecordingState()", "QueryRawDataStorage()"}},
      {"nothing answered",
       {{0, State(true, true)}},
       0,
       1,
       false,
       true,
       -1,
       {"QueryDebugRecordingState()", "QueryRawDataStorage()"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeReceiver fake(2);
    for (const auto& [result, state] : c.states) fake.Answer("QueryDebugRecordingState", result, {state});
    fake.Answer("QueryRawDataStorage", c.storageResult, {c.storage});
    CTroubleshootSheet sheet(&fake);
    testing::RunSheet(sheet, [&](Driver& d) {
      WaitForSheet(d);
      EXPECT_EQ(ui::StateOf<ui::SheetState>(*d.Latest()->Top())->pages,
                std::vector<std::wstring>{L"Troubleshoot"});
      EXPECT_EQ(testing::Checked(d, IDC_TROUBLE_DEBUG), c.checked);
      ui::ComboState storage = testing::Combo(d, IDC_TROUBLE_STORAGE);
      EXPECT_EQ(storage.items, (std::vector<std::wstring>{L"Internal memory", L"Storage Card"}));
      EXPECT_EQ(storage.selected, c.selected);
      EXPECT_EQ(testing::PageControl(d, IDC_TROUBLE_STORAGE).enabled, c.listEnabled);
      // Cancelling sends nothing, so the list compared below holds only the calls made while
      // opening.
      d.Cancel();
    });
    // Comparing the whole list also fixes the order: the command that stops an idle recording
    // comes before the storage query.
    EXPECT_EQ(testing::ReceiverCalls(fake), c.calls);
  }
}

TEST(TroubleshootPage, SwitchingOnChoosesTheStorageFirstAndChecksAfterFiveSeconds) {
  struct Case {
    const char* what;
    int checkResult;
    DebugRecordingRecord afterwards;
    bool error;
  };
  // The last two cases carry the same record and differ only in the result: answered with 1 it is
  // an error, with 0 it is not.
  const Case cases[] = {
      {"recording", 1, State(true, true), false},
      {"no storage card: on but not writing", 1, State(true, false), true},
      {"the check is not answered", 0, State(true, false), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeReceiver fake(2);
    fake.Answer("QueryDebugRecordingState", 1, {State(false, false)});
    fake.Answer("QueryRawDataStorage", 1, {0});
    // Opening uses up just one state answer, because the first one says off, so this second answer
    // is left for the check after the wait.
    fake.Answer("QueryDebugRecordingState", c.checkResult, {c.afterwards});
    NotedWaits waits;
    CTroubleshootSheet sheet(&fake, waits.Recorder());
    INT_PTR result = testing::RunSheet(sheet, [&](Driver& d) {
      WaitForSheet(d);
      // The receiver reported storage 0, so the 1 expected in SetRawDataStorage can only come from
      // this selection.
      d.SelectItem(IDC_TROUBLE_STORAGE, 1);
      d.Check(IDC_TROUBLE_DEBUG, true);
      d.Ok();
      if (c.error) {
        ASSERT_TRUE(d.WaitForMessageBox(L"Error recording debug data"));
        // The switch-off must already have been sent when the message box appears, not after it is
        // answered.
        EXPECT_EQ(fake.CallsOf("SetDebugRecording").back().text, "SetDebugRecording(false)");
        d.Answer(IDOK);
      }
    });
    // A failed check does not keep the sheet open: after the message it still closes with IDOK.
    EXPECT_EQ(result, IDOK);
    std::vector<std::string> expected = {"QueryDebugRecordingState()", "QueryRawDataStorage()",
                                         "SetRawDataStorage(1)", "SetDebugRecording(true)",
                                         "QueryDebugRecordingState()"};
    if (c.error) expected.push_back("SetDebugRecording(false)");
    EXPECT_EQ(testing::ReceiverCalls(fake), expected);
    // Exactly one wait of 5000 ms is expected, with the wait cursor on and the note's name visible
    // to the front-end.
    EXPECT_EQ(waits.ms, std::vector<uint32_t>{5000});
    EXPECT_EQ(waits.busy, std::vector<bool>{true});
    EXPECT_EQ(waits.notes, std::vector<std::wstring>{L"RecordingCheck"});
  }
}

// The storage list is disabled here because the receiver is recording, yet its loaded selection 1
// is still sent on OK, after the command that stops recording.
TEST(TroubleshootPage, SwitchingOffIsSentBeforeTheStorage) {
  FakeReceiver fake(2);
  fake.Answer("QueryDebugRecordingState", 1, {State(true, true)});
  fake.Answer("QueryDebugRecordingState", 1, {State(true, true)});
  fake.Answer("QueryRawDataStorage", 1, {1});
  NotedWaits waits;
  CTroubleshootSheet sheet(&fake, waits.Recorder());
  testing::RunSheet(sheet, [&](Driver& d) {
    WaitForSheet(d);
    d.Check(IDC_TROUBLE_DEBUG, false);
    d.Ok();
  });
  EXPECT_EQ(testing::ReceiverCalls(fake),
            (std::vector<std::string>{"QueryDebugRecordingState()", "QueryDebugRecordingState()",
                                      "QueryRawDataStorage()", "SetDebugRecording(false)",
                                      "SetRawDataStorage(1)"}));
  // Switching off needs no check afterwards, so no wait may be requested.
  EXPECT_TRUE(waits.ms.empty());
}

// The receiver did not tell where it records and nobody chose: its storage is left alone.
TEST(TroubleshootPage, UnknownStorageIsNotSent) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    FakeReceiver fake(2);
    // A standing answer is used because the number of queries differs: one when off, but three
    // when on, two at opening and one after the wait. With flagR equal to on, opening sends no
    // stop command, so the first SetDebugRecording call comes from OK.
    fake.AnswerAlways("QueryDebugRecordingState", 1, {State(on, on)});
    NotedWaits waits;
    CTroubleshootSheet sheet(&fake, waits.Recorder());
    testing::RunSheet(sheet, [&](Driver& d) {
      WaitForSheet(d);
      d.Check(IDC_TROUBLE_DEBUG, on);
      d.Ok();
    });
    EXPECT_EQ(fake.Count("SetRawDataStorage"), 0);
    EXPECT_EQ(fake.CallsOf("SetDebugRecording").front().text,
              on ? "SetDebugRecording(true)" : "SetDebugRecording(false)");
  }
}

// Both controls are changed before Cancel, so the expected list shows that edits reach the
// receiver only through OK. No recorder is needed, since the page waits only in OnOK.
TEST(TroubleshootPage, CancelSendsNothing) {
  FakeReceiver fake(2);
  fake.AnswerAlways("QueryDebugRecordingState", 1, {State(false, false)});
  fake.Answer("QueryRawDataStorage", 1, {0});
  CTroubleshootSheet sheet(&fake);
  INT_PTR result = testing::RunSheet(sheet, [&](Driver& d) {
    WaitForSheet(d);
    d.Check(IDC_TROUBLE_DEBUG, true);
    d.SelectItem(IDC_TROUBLE_STORAGE, 1);
    d.Cancel();
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(testing::ReceiverCalls(fake),
            (std::vector<std::string>{"QueryDebugRecordingState()", "QueryRawDataStorage()"}));
}

}  // namespace
}  // namespace setup
