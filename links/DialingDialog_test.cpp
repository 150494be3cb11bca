/*
 * Runs the real dialog against a fake receiver whose answers are scripted, and checks the status
 * text, the closing, the remembered modem state and the calls made. Run drives one dialog from
 * opening to closing; inside it the script posts timer messages through Tick and then waits for
 * window snapshots to show the effect. Ticks and clicks come from the script, so the number of
 * modem queries is known exactly.
 */
#include "links/DialingDialog.h"

#include <gtest/gtest.h>

#include "links/LinksTestSupport.h"
#include "resources/ResourceIds.h"

namespace links {
namespace {

using testing::Driver;
using testing::FakeReceiver;
using ui::testing::ReceiverCalls;
using Calls = std::vector<std::string>;

// The dialog ticked by hand: its own timer never fires during a test.
class DialingDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An hour, far longer than a run takes; it must be set before a dialog starts its timer in
    // OnInitDialog.
    CDialingDialog::SetTimerPeriodForTests(3600 * 1000);
    // The counter is shared by the whole program, so without this the expected dots would depend
    // on which tests ran earlier.
    CDialingDialog::ResetAnimationCounterForTests();
  }
  void TearDown() override { CDialingDialog::SetTimerPeriodForTests(CDialingDialog::kTimerMs); }

  // Runs the dialog for `phone`; returns the last modem state it kept.
  int Run(const std::wstring& phone, const std::function<void(Driver&)>& script) {
    // A new dialog for each run, so the remembered state starts at 4 again.
    CDialingDialog dialog(&fake);
    dialog.phoneNumber = phone;
    ui::testing::RunSheet(dialog, script);
    return dialog.LastModemState();
  }
  static const ui::WindowState* WaitForDialog(Driver& d) {
    return d.WaitForTop(ui::WindowKind::Dialog, "the dialing dialog");
  }
  // One tick of timer 1; waits until the dialog has asked the modem state.
  void Tick(Driver& d) {
    // Counted before the message is posted; counting afterwards could already include the new
    // query and wait for one that does not come.
    const int before = fake.Count("QueryModemState");
    const ui::WindowState* top = d.Latest()->Top();
    ASSERT_NE(top, nullptr);
    ui::Loop::Get().PostWindowMessage(HandleFromNumber(top->handle), WM_TIMER, CDialingDialog::kTimerId, 0);
    ASSERT_TRUE(ui::testing::WaitForCalls(fake, "QueryModemState", before + 1));
  }
  static bool StatusBecomes(Driver& d, const std::wstring& text) {
    // The query is recorded before the dialog updates its text, so the text has to be waited for
    // even after Tick returns.
    return d.WaitFor(
               [&](const ui::Snapshot& s) {
                 const ui::WindowState* top = s.Top();
                 const ui::WindowState* status =
                     top ? ui::testing::FindAny(*top, IDC_DIALING_STATUS) : nullptr;
                 return status && status->text == text;
               },
               "the status text") != nullptr;
  }
  static bool Closed(Driver& d) {
    return d.WaitFor([](const ui::Snapshot& s) { return s.Top() == nullptr; }, "the dialog closed") !=
           nullptr;
  }

  FakeReceiver fake;
};

TEST_F(DialingDialogTest, FinalStatesCloseTheDialogAndAFailedQueryWaitsForTheNextTick) {
  struct Case {
    int result;
    int state;
    bool closes;
    int last;
  };
  // The columns are query result, modem state, whether the dialog closes, and the state kept. In
  // the last row the query fails, so its 5 is ignored and the initial 4 remains.
  const Case cases[] = {{1, 5, true, 5}, {1, 6, true, 6},  {1, 9, true, 9}, {1, 1, true, 1},
                        {1, 0, true, 0}, {1, 2, false, 2}, {0, 5, false, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.result) + "/" + std::to_string(c.state));
    // The fake lives for the whole test, so calls of the previous case must not count in this one.
    fake.ClearCalls();
    fake.Answer("QueryModemState", c.result, {c.state});
    const int last = Run(L"0123", [&](Driver& d) {
      ASSERT_TRUE(WaitForDialog(d));
      EXPECT_EQ(d.Latest()->Top()->text, L"Dialing...");
      EXPECT_EQ(d.Control(IDC_DIALING_STATUS).text, L"Dialing  0123 ...");
      Tick(d);
      if (c.closes) {
        EXPECT_TRUE(Closed(d));
      } else {
        d.Key(IDC_DIALING_CLOSE, VK_RETURN);  // Enter does not close the dialog
        EXPECT_NE(d.Latest()->Top(), nullptr);
        // With the hang-up refused, Close does not ask the state again, and the state kept is
        // still the one from the tick.
        fake.AnswerAlways("DisableModemAutoDial", 0);
        d.Click(IDC_DIALING_CLOSE);
        EXPECT_TRUE(Closed(d));
      }
    });
    EXPECT_EQ(last, c.last);
  }
}

TEST_F(DialingDialogTest, DotsFollowACounterSharedAcrossRuns) {
  // State 3 is within the range where the call is still being set up, so each tick animates and
  // none closes the dialog.
  fake.AnswerAlways("QueryModemState", 1, {3});
  fake.AnswerAlways("DisableModemAutoDial", 1);
  Run(L"0123", [&](Driver& d) {
    ASSERT_TRUE(WaitForDialog(d));
    // The first tick shows no dots, because the counter is used before it is advanced; the fifth
    // tick wraps round to none.
    for (const wchar_t* text : {L"Dialing  0123", L"Dialing  0123.", L"Dialing  0123..", L"Dialing  0123...",
                                L"Dialing  0123", L"Dialing  0123."}) {
      Tick(d);
      EXPECT_TRUE(StatusBecomes(d, text)) << std::wstring(text).size();
    }
    d.Click(IDC_DIALING_CLOSE);
    EXPECT_TRUE(Closed(d));
  });
  // Six ticks from 0 leave 6 % 4 = 2.
  EXPECT_EQ(CDialingDialog::AnimationCounter(), 2);
  Run(L"0456", [&](Driver& d) {
    ASSERT_TRUE(WaitForDialog(d));
    Tick(d);
    // The second run carries on at 2, so its first tick shows two dots and moves the counter to 3.
    EXPECT_TRUE(StatusBecomes(d, L"Dialing  0456.."));
    d.Click(IDC_DIALING_CLOSE);
  });
  // Without a number the text stays and the counter too.
  Run(L"", [&](Driver& d) {
    ASSERT_TRUE(WaitForDialog(d));
    EXPECT_EQ(d.Control(IDC_DIALING_STATUS).text, L"Dialing...");
    Tick(d);
    EXPECT_TRUE(StatusBecomes(d, L"Dialing..."));
    d.Click(IDC_DIALING_CLOSE);
  });
  EXPECT_EQ(CDialingDialog::AnimationCounter(), 3);
}

TEST_F(DialingDialogTest, CloseHangsUpAndKeepsTheStateThatFollows) {
  struct Case {
    int hangUp;
    int queryAfter;
    int last;
    Calls calls;
  };
  // Hang-up and second query both succeed: the new state 3 is kept. The second query fails: the
  // initial 4 stays. The hang-up fails: 4 stays and there is no second query.
  const Case cases[] = {
      {1, 1, 3, {"QueryModemState()", "DisableModemAutoDial()", "QueryModemState()"}},
      {1, 0, 4, {"QueryModemState()", "DisableModemAutoDial()", "QueryModemState()"}},
      {0, 1, 4, {"QueryModemState()", "DisableModemAutoDial()"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hangUp * 10 + c.queryAfter);
    fake.ClearCalls();
    fake.Answer("QueryModemState", 0);  // the tick before Close learns nothing
    // This answer is for the query that follows the hang-up; the one above is used up by the tick.
    fake.Answer("QueryModemState", c.queryAfter, {3});
    fake.Answer("DisableModemAutoDial", c.hangUp);
    const int last = Run(L"0123", [&](Driver& d) {
      ASSERT_TRUE(WaitForDialog(d));
      Tick(d);
      d.Click(IDC_DIALING_CLOSE);
      EXPECT_TRUE(Closed(d));
    });
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(ReceiverCalls(fake), c.calls);
  }
}

}  // namespace
}  // namespace links
