// The loop under modal windows: nested dialogs, message boxes answered by the driver,
// timers that keep ticking under a message box, and the wait cursor seen while the loop
// is blocked.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "resources/ResourceIds.h"
#include "ui/AfxWin.h"
#include "ui/Loop.h"
#include "ui/testing/Driver.h"

namespace {

using ui::testing::Driver;
using ui::testing::RunWithDriver;

// A small dialog (the dialing template: a status line and a Close button) whose Close
// button runs whatever the test gives it.
class TestDialog : public CDialog {
 public:
  explicit TestDialog(std::function<void(TestDialog&)> onClose = nullptr)
      : CDialog(IDD_DIALING), onClose_(onClose) {}
  // Public and set after construction, because the timer test's handler captures the dialog it
  // belongs to. While it is empty, ticks are ignored.
  std::function<void(UINT_PTR)> onTimer;

 protected:
  BOOL OnInitDialog() override {
    // The handler reads onClose_ at the time of the click and hands it the dialog, so a test can
    // end the very dialog that was clicked. Without a callback, Close does nothing and the dialog
    // stays open.
    BindClicked(IDC_DIALING_CLOSE, [this] {
      if (onClose_) onClose_(*this);
    });
    return TRUE;
  }
  void OnTimer(UINT_PTR id) override {
    if (onTimer) onTimer(id);
  }

 private:
  std::function<void(TestDialog&)> onClose_;
};

TEST(ModalLoop, NestedModalDialogsDisableTheirOwnersAndReturnTheirResults) {
  INT_PTR inner = 0, outer = 0;
  // The inner dialog runs inside the outer one's click handler: DoModal returns there only after
  // the inner Close has ended it with 77, and only then does the outer dialog end with 42.
  TestDialog dialog([&](TestDialog& self) {
    TestDialog about([](TestDialog& me) { me.EndDialog(77); });
    inner = about.DoModal();
    self.EndDialog(42);
  });
  RunWithDriver(
      [&](Driver& d) {
        d.WaitForTop(ui::WindowKind::Dialog, "the outer dialog");
        uint32_t outerHandle = d.Latest()->Top()->handle;
        // Both dialogs come from the same template, so their Close buttons share one control id.
        // The handle taken now still names the outer button once the inner dialog is up, which the
        // refused click below needs.
        uint32_t outerClose = d.Find(IDC_DIALING_CLOSE);
        d.Click(IDC_DIALING_CLOSE);
        auto s = d.WaitFor([](const ui::Snapshot& x) { return x.stack.size() == 2; }, "the inner dialog");
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->stack[0].enabled);  // the owner is disabled while its modal child runs
        EXPECT_TRUE(s->stack[1].enabled);
        EXPECT_NE(s->Top()->handle, outerHandle);
        // Input for the window below is refused, with the reason.
        ui::Event click;
        click.type = ui::EventType::Click;
        click.window = outerClose;
        // Posted straight to the loop, because the test needs the PostResult with its refusal and
        // reason.
        ui::PostResult refused = ui::Loop::Get().PostEvent(click);
        EXPECT_FALSE(refused.accepted);
        EXPECT_NE(refused.reason.find("not in the window on top"), std::string::npos) << refused.reason;
        d.Click(IDC_DIALING_CLOSE);  // the inner dialog's own Close
      },
      [&] { outer = dialog.DoModal(); });
  EXPECT_EQ(inner, 77);
  EXPECT_EQ(outer, 42);
  EXPECT_TRUE(ui::Loop::Get().Latest()->stack.empty());
}

TEST(ModalLoop, MessageBoxShowsItsTextButtonsAndIconAndReturnsTheAnswer) {
  struct Case {
    UINT type;
    int answer;
    std::vector<int> buttons;
    std::string icon;
    // Rows that leave this out expect 0. With MB_YESNO and MB_DEFBUTTON2 the index is 0x100 /
    // 0x100 = 1, and the second button is IDNO.
    int defaultButton = 0;  // 0: the first
  } cases[] = {
      {MB_YESNO | MB_ICONEXCLAMATION, IDYES, {IDYES, IDNO}, "exclamation"},
      {MB_YESNO | MB_ICONQUESTION, IDNO, {IDYES, IDNO}, "question"},
      {MB_YESNO | MB_DEFBUTTON2, IDNO, {IDYES, IDNO}, "none", IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL, {IDYES, IDNO, IDCANCEL}, "none", IDCANCEL},
      {MB_OK, IDOK, {IDOK}, "none"},
      {MB_OK | MB_ICONINFORMATION, IDOK, {IDOK}, "information"},
  };
  AfxSetAppTitle(L"GNSS Ombrel");
  for (const Case& c : cases) {
    int result = 0;
    TestDialog dialog([&](TestDialog& self) {
      // AfxMessageBox holds the handler until the driver answers, so result is stored before the
      // dialog ends and can be compared once RunWithDriver returns.
      result = AfxMessageBox(IDS_RESET_QUESTION, c.type);
      self.EndDialog(IDOK);
    });
    RunWithDriver(
        [&](Driver& d) {
          d.WaitForTop(ui::WindowKind::Dialog, "the dialog");
          d.Click(IDC_DIALING_CLOSE);
          auto s = d.WaitForMessageBox(L"Reset GNSS receiver?");
          ASSERT_TRUE(s);
          const ui::WindowState* box = s->Find(s->messageBox);
          const auto* state = ui::StateOf<ui::MessageBoxState>(*box);
          EXPECT_EQ(state->caption, L"GNSS Ombrel");
          EXPECT_EQ(state->buttons, c.buttons);
          EXPECT_EQ(state->icon, c.icon);
          EXPECT_EQ(state->defaultButton, c.defaultButton);
          EXPECT_FALSE(s->stack.front().enabled);
          d.Answer(c.answer);
        },
        [&] { dialog.DoModal(); });
    EXPECT_EQ(result, c.answer);
  }
}

TEST(ModalLoop, TimersKeepTickingWhileAMessageBoxIsOpen) {
  std::atomic<int> ticks{0};
  std::atomic<int> ticksWhileBoxOpen{0};
  std::atomic<bool> boxOpen{false};
  TestDialog dialog([&](TestDialog& self) {
    // The flag is true only around the AfxMessageBox call. A tick that sees it set was therefore
    // handled while this handler was still held inside the message box, which is what the test is
    // after.
    boxOpen = true;
    AfxMessageBox(L"Waiting", MB_OK);
    boxOpen = false;
    self.EndDialog(IDOK);
  });
  dialog.onTimer = [&](UINT_PTR id) {
    if (id != 1) return;
    ++ticks;
    if (boxOpen) ++ticksWhileBoxOpen;
    // Writing the count into the dialog's status line brings it into the snapshots, where the
    // driver can wait for it.
    dialog.SetDlgItemText(IDC_DIALING_STATUS, std::to_wstring(ticks.load()));
  };
  RunWithDriver(
      [&](Driver& d) {
        d.WaitForTop(ui::WindowKind::Dialog, "the dialog");
        // This message starts the ticking: the handler bound to it before DoModal sets timer 1 to
        // 10 ms.
        dialog.PostMessage(WM_USER + 1);  // posted messages reach the dialog too
        d.Click(IDC_DIALING_CLOSE);
        d.WaitForMessageBox(L"Waiting");
        // The status line under the box keeps counting.
        d.WaitFor(
            [](const ui::Snapshot& s) {
              // The order of these conditions matters. std::stoi throws on text that doesn't start
              // with a number, so the empty text and the template's "Dialing..." are ruled out
              // first; after that "2" keeps waiting and "3" is enough.
              return s.messageBox && s.stack.size() == 2 && s.stack[0].children[0].text.size() >= 1 &&
                     s.stack[0].children[0].text != L"Dialing..." &&
                     std::stoi(s.stack[0].children[0].text) >= 3;
            },
            "three ticks under the message box");
        d.Answer(IDOK);
      },
      [&] {
        // Bound before DoModal, so that the handler is in place when the driver posts the message.
        // SetTimer waits inside the handler because the dialog's window exists by then.
        dialog.BindMessage(WM_USER + 1, [&](WPARAM, LPARAM) {
          dialog.SetTimer(1, 10);
          return 0;
        });
        dialog.DoModal();
      });
  EXPECT_GE(ticksWhileBoxOpen.load(), 3);
}

TEST(ModalLoop, TheWaitCursorIsSeenWhileTheLoopIsBlocked) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // The loop outlives a single test, so a note left behind is cleared first; the driver below
  // takes a non-empty note as the sign that the handler is waiting.
  ui::Loop::Get().SetWaitNote(L"", 0);
  TestDialog dialog([&](TestDialog& self) {
    {
      // The inner block destroys the wait cursor before "done" is written, so the driver can find
      // the finished text together with a cursor that is off.
      CWaitCursor wait;
      ui::Loop::Get().SetWaitNote(L"QueryGnssConfig", 10000);
      released.wait();  // a receiver command blocking the user-interface thread
      ui::Loop::Get().SetWaitNote(L"", 0);
    }
    self.SetDlgItemText(IDC_DIALING_STATUS, L"done");
  });
  RunWithDriver(
      [&](Driver& d) {
        d.WaitForTop(ui::WindowKind::Dialog, "the dialog");
        uint32_t close = d.Find(IDC_DIALING_CLOSE);
        // The handler can't return until the driver sets the promise further down. Waiting here
        // for the click to be handled would leave each side waiting for the other.
        EXPECT_TRUE(d.PostWithoutWaiting(d.For(ui::EventType::Click, IDC_DIALING_CLOSE)).accepted);
        // The cursor turns on before the note is set, so a snapshot may show it on with no
        // operation named. Both are required before the note's fields are checked.
        auto busy = d.WaitFor([](const ui::Snapshot& s) { return s.busy.on && !s.busy.waitingFor.empty(); },
                              "the wait cursor");
        ASSERT_TRUE(busy);
        EXPECT_EQ(busy->busy.waitingFor, L"QueryGnssConfig");
        EXPECT_EQ(busy->busy.waitLimitMs, 10000u);
        ui::Event click;
        click.type = ui::EventType::Click;
        click.window = close;
        ui::PostResult refused = ui::Loop::Get().PostEvent(click);
        EXPECT_FALSE(refused.accepted);
        EXPECT_NE(refused.reason.find("busy"), std::string::npos);
        // Must come after the refused click, which needs the loop still blocked.
        release.set_value();
        auto done = d.WaitFor(
            [](const ui::Snapshot& s) {
              const ui::WindowState* top = s.Top();
              return !s.busy.on && top && top->children[0].text == L"done";
            },
            "the end of the wait");
        ASSERT_TRUE(done);
        EXPECT_TRUE(done->busy.waitingFor.empty());
        // This Close handler never ends the dialog, so the driver cancels it to let DoModal
        // return.
        d.Cancel();
      },
      [&] { dialog.DoModal(); });
}

// A handler that runs several receiver waits is one action: its start stays while each
// wait starts afresh, and the next tap starts a new one.
TEST(ModalLoop, TheActionTimeSpansEveryWaitOfOneHandler) {
  // A promise can be set only once, so each of the two runs of the handler gets its own.
  std::promise<void> releaseFirst, releaseSecond;
  std::shared_future<void> first = releaseFirst.get_future().share();
  std::shared_future<void> second = releaseSecond.get_future().share();
  ui::Loop::Get().SetWaitNote(L"", 0);
  int runs = 0;
  TestDialog dialog([&](TestDialog&) {
    ui::Loop& loop = ui::Loop::Get();
    if (++runs == 1) {
      loop.SetWaitNote(L"QueryGnssConfig", 10000);
      // Puts a measurable gap between the start of the action and its second wait: an action begun
      // at tick 1000 has its second wait start at about 1060 or later, a difference of at least
      // 60.
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
      loop.SetWaitNote(L"", 0);
      loop.SetWaitNote(L"SetGnssConfig", 10000);
      first.wait();
    } else {
      loop.SetWaitNote(L"QueryElevationMask", 10000);
      second.wait();
    }
    loop.SetWaitNote(L"", 0);
  });
  RunWithDriver(
      [&](Driver& d) {
        auto waitingFor = [&](const wchar_t* operation) {
          return d.WaitFor([operation](const ui::Snapshot& s) { return s.busy.waitingFor == operation; },
                           "a wait");
        };
        d.WaitForTop(ui::WindowKind::Dialog, "the dialog");
        EXPECT_TRUE(d.PostWithoutWaiting(d.For(ui::EventType::Click, IDC_DIALING_CLOSE)).accepted);
        auto later = waitingFor(L"SetGnssConfig");
        ASSERT_TRUE(later);
        EXPECT_TRUE(later->busy.on);
        EXPECT_GE(later->busy.waitStartMs - later->busy.actionSinceMs, 60u);  // the first wait counts
        releaseFirst.set_value();
        // Waiting for idle as well as for the cursor to go off makes sure the first handler is
        // over before the next tap, since a tap on a busy loop is refused.
        ASSERT_TRUE(d.WaitFor([](const ui::Snapshot& s) { return !s.busy.on && s.idle; }, "the end"));

        EXPECT_TRUE(d.PostWithoutWaiting(d.For(ui::EventType::Click, IDC_DIALING_CLOSE)).accepted);
        auto next = waitingFor(L"QueryElevationMask");
        ASSERT_TRUE(next);
        // Had the first action's start been kept, it would lie about 60 ms or more before this
        // wait's start, and the comparison would fail.
        EXPECT_GE(next->busy.actionSinceMs, later->busy.waitStartMs);  // a new action
        EXPECT_LE(next->busy.actionSinceMs, next->busy.waitStartMs);
        releaseSecond.set_value();
        ASSERT_TRUE(d.WaitFor([](const ui::Snapshot& s) { return !s.busy.on && s.idle; }, "the end"));
        d.Cancel();
      },
      [&] { dialog.DoModal(); });
}

TEST(ModalLoop, AMessageBoxShownUnderTheWaitCursorCanBeAnswered) {
  TestDialog dialog([&](TestDialog& self) {
    CWaitCursor wait;
    AfxMessageBox(IDS_UNABLE_TO_CONNECT, MB_OK);
    self.EndDialog(IDOK);
  });
  RunWithDriver(
      [&](Driver& d) {
        d.WaitForTop(ui::WindowKind::Dialog, "the dialog");
        d.Click(IDC_DIALING_CLOSE);
        auto s = d.WaitForMessageBox(L"Unable to connect!");
        ASSERT_TRUE(s);
        // The handler is still inside AfxMessageBox, so its CWaitCursor object is alive, yet busy
        // has to read off: a busy loop refuses input, and the box could not be answered.
        EXPECT_FALSE(s->busy.on);
        d.Answer(IDOK);
      },
      [&] { dialog.DoModal(); });
}

TEST(ModalLoop, EndDialogDuringInitialisationEndsWithoutALoop) {
  class Quick : public CDialog {
   public:
    Quick() : CDialog(IDD_ABOUT) {}
    BOOL OnInitDialog() override {
      // Called before any modal loop runs. DoModal has to notice the result and return 5 at once,
      // as no driver is there to close the dialog.
      EndDialog(5);
      return TRUE;
    }
  } quick;
  EXPECT_EQ(quick.DoModal(), 5);
  CDialog missing(9999);
  EXPECT_EQ(missing.DoModal(), -1);  // no such template
}

// The program's status line rides on every snapshot from the one that sets it, survives
// the windows' own changes, and a change of it alone is news.
TEST(ModalLoop, TheStatusLineIsPartOfEverySnapshot) {
  ui::Loop& loop = ui::Loop::Get();
  loop.AdoptThisThread();
  const std::vector<ui::StatusLineItem> line{{"quality", L"RTK fixed", "best"},
                                             {"link", L"Link: connected", "good"}};
  loop.SetStatusLine(line);
  const uint64_t first = loop.Latest()->revision;
  EXPECT_EQ(loop.Latest()->statusLine, line);
  loop.SetStatusLine(line);
  EXPECT_EQ(loop.Latest()->revision, first) << "the same line again is no news";

  TestDialog dialog([](TestDialog& d) { d.EndDialog(IDOK); });
  RunWithDriver(
      [&](Driver& d) {
        // The line was set before the dialog opened, so it alone would match at once. The
        // non-empty stack makes the driver wait until there is a dialog to click.
        d.WaitFor([&](const ui::Snapshot& s) { return !s.stack.empty() && s.statusLine == line; },
                  "the dialog, with the line");
        d.Click(IDC_DIALING_CLOSE);
      },
      [&] { dialog.DoModal(); });
  loop.SetStatusLine({{"quality", L"Single", "poor"}});
  EXPECT_GT(loop.Latest()->revision, first);
  EXPECT_EQ(loop.Latest()->statusLine.front().text, L"Single");
  // The loop keeps its status line after the windows are gone, so it is emptied for the tests that
  // follow.
  loop.SetStatusLine({});
}

}  // namespace
