// The sheet rules, tested once for every sheet of the programs: which page handlers run,
// in which order, for OK, Cancel, tab changes, refusals, and pages added and removed
// while the sheet runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "resources/ResourceIds.h"
#include "ui/AfxWin.h"
#include "ui/testing/Driver.h"

namespace {

using Log = std::vector<std::string>;
using ui::testing::Driver;
using ui::testing::RunWithDriver;

// The overrides log before they decide or call back, so a refused call shows up in the log too.
// They do not call the base versions. Pages that share one log leave a single sequence, which
// shows the order of calls across pages and not just within one.
class RecordingPage : public CPropertyPage {
 public:
  RecordingPage(Log& log, std::string name, UINT templateId)
      : CPropertyPage(templateId), log_(log), name_(name) {}
  // Both flags are read when the handler runs, so a test sets them after construction and before
  // DoModal.
  bool refuseActivation = false;
  bool refuseLeaving = false;
  // Runs inside OnInitDialog, after the ".init" entry. It may stay empty; the later tests use it
  // to bind notifications of the page's controls.
  std::function<void()> onInit;

 protected:
  BOOL OnInitDialog() override {
    log_.push_back(name_ + ".init");
    if (onInit) onInit();
    return TRUE;
  }
  BOOL OnSetActive() override {
    log_.push_back(name_ + ".setActive");
    return refuseActivation ? FALSE : TRUE;
  }
  BOOL OnKillActive() override {
    log_.push_back(name_ + ".killActive");
    return refuseLeaving ? FALSE : TRUE;
  }
  void OnOK() override { log_.push_back(name_ + ".ok"); }
  void OnCancel() override { log_.push_back(name_ + ".cancel"); }

 private:
  // A reference, so the log has to outlive the page.
  Log& log_;
  std::string name_;
};

// The order of the members matters. The log comes first because the pages keep a reference to it,
// and the sheet comes last so that it is destroyed before the pages whose addresses it was given.
struct Sheet {
  Log log;
  RecordingPage a{log, "A", IDD_GPRS_MODE};
  RecordingPage b{log, "B", IDD_DIRECT_IP_SETTINGS};
  RecordingPage c{log, "C", IDD_NTRIP_SETTINGS};
  CPropertySheet sheet{L""};
  Sheet() {
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.AddPage(&c);
  }
};

// Reads the latest published snapshot, not the live sheet. The value -2 stands for no top window
// or a top window that is not a sheet, which keeps it apart from the -1 a SheetState starts with.
int ActivePage(Driver& d) {
  const ui::WindowState* top = d.Latest()->Top();
  const auto* state = top ? ui::StateOf<ui::SheetState>(*top) : nullptr;
  return state ? state->active : -2;
}

TEST(PropertySheet, OkAndCancelRunTheHandlersOfShownPagesInPageOrder) {
  // A null setUp is skipped, but the script is called without a test. The script has to end the
  // sheet through Ok or Cancel for DoModal to return the expected result. The log is compared as a
  // whole, so an extra or missing call fails the case.
  struct Case {
    const char* name;
    std::function<void(Sheet&)> setUp;
    std::function<void(Driver&)> script;
    INT_PTR result;
    Log log;
  } cases[] = {
      {"OK at once: only the first page was shown",
       nullptr,
       [](Driver& d) { d.Ok(); },
       IDOK,
       {"A.init", "A.setActive", "A.killActive", "A.ok"}},
      {"OK after visiting the last page: OnOK of A and C, not of B",
       nullptr,
       [](Driver& d) {
         // Going from page 0 to page 2 builds C but not B, which is why B has no entries. On OK
         // the active page C is asked to leave first; then OnOK runs in page order, A before C.
         d.ChangeTab(2);
         d.Ok();
       },
       IDOK,
       {"A.init", "A.setActive", "A.killActive", "C.init", "C.setActive", "C.killActive", "A.ok", "C.ok"}},
      {"Cancel runs neither leave nor OK handlers",
       nullptr,
       [](Driver& d) {
         // Coming back to A logs a second setActive but no second init. B gets OnCancel although A
         // is the active page, because it was shown earlier.
         d.ChangeTab(1);
         d.ChangeTab(0);
         d.Cancel();
       },
       IDCANCEL,
       {"A.init", "A.setActive", "A.killActive", "B.init", "B.setActive", "B.killActive", "A.setActive",
        "A.cancel", "B.cancel"}},
      {"A refused activation keeps the page that was showing, and the page is not shown",
       [](Sheet& s) { s.b.refuseActivation = true; },
       [](Driver& d) {
         // A is left before B is asked, so A.killActive comes ahead of B's refusal. A stays
         // without a second setActive, is asked again on OK, and B gets no OnOK although its
         // OnInitDialog ran.
         d.ChangeTab(1);
         EXPECT_EQ(ActivePage(d), 0);
         d.Ok();
       },
       IDOK,
       {"A.init", "A.setActive", "A.killActive", "B.init", "B.setActive", "A.killActive", "A.ok"}},
      {"A page that refuses to be left stays, and OK does not end the sheet",
       [](Sheet& s) { s.a.refuseLeaving = true; },
       [](Driver& d) {
         // The refusal comes before B is built, so the log has no B.init.
         d.ChangeTab(1);
         EXPECT_EQ(ActivePage(d), 0);
         // This OK causes the second A.killActive. Cancel can still end the sheet because it does
         // not ask the page whether it may be left.
         d.Ok();
         EXPECT_NE(d.Latest()->Top(), nullptr);
         d.Cancel();
       },
       IDCANCEL,
       {"A.init", "A.setActive", "A.killActive", "A.killActive", "A.cancel"}},
      {"The sheet starts on the first page that accepts",
       [](Sheet& s) { s.a.refuseActivation = true; },
       [](Driver& d) {
         // A was initialised and refused, so the sheet went on to B. A gets neither killActive nor
         // OnOK, since it did not become active.
         EXPECT_EQ(ActivePage(d), 1);
         d.Ok();
       },
       IDOK,
       {"A.init", "A.setActive", "B.init", "B.setActive", "B.killActive", "B.ok"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet s;
    if (c.setUp) c.setUp(s);
    // Zero is neither IDOK nor IDCANCEL, so a result that was not stored fails the comparison.
    INT_PTR result = 0;
    RunWithDriver(
        [&](Driver& d) {
          d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
          c.script(d);
        },
        [&] { result = s.sheet.DoModal(); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(s.log, c.log);
  }
}

TEST(PropertySheet, ShowsTabsAndOnlyTheActivePage) {
  Sheet s;
  RunWithDriver(
      [&](Driver& d) {
        // Keeps the snapshot in a local because the sheet and tabs pointers below point into it.
        // Later tab changes are read through the driver instead.
        auto snapshot = d.WaitFor(
            [](const ui::Snapshot& x) { return x.Top() && x.Top()->kind == ui::WindowKind::PropertySheet; },
            "the sheet");
        const ui::WindowState* sheet = snapshot->Top();
        const auto* tabs = ui::StateOf<ui::SheetState>(*sheet);
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->pages, (std::vector<std::wstring>{L"Mode", L"Direct IP", L"NTRIP"}));
        EXPECT_EQ(sheet->text, L"");            // sheets are built with an empty caption
        ASSERT_EQ(sheet->children.size(), 1u);  // only page A has been built
        EXPECT_TRUE(d.Find(IDC_MODE_NTRIP));
        d.ChangeTab(2);
        EXPECT_FALSE(d.Find(IDC_MODE_NTRIP));  // page A is hidden
        EXPECT_TRUE(d.Find(IDC_NTRIP_HOST));
        d.Cancel();
      },
      [&] { s.sheet.DoModal(); });
}

TEST(PropertySheet, PagesAddedAndRemovedWhileTheSheetRuns) {
  Log log;
  RecordingPage mode(log, "Mode", IDD_GPRS_MODE);
  RecordingPage directIp(log, "DirectIp", IDD_DIRECT_IP_SETTINGS);
  RecordingPage ntrip(log, "Ntrip", IDD_NTRIP_SETTINGS);
  CPropertySheet sheet(L"");
  sheet.AddPage(&mode);
  sheet.AddPage(&directIp);
  // Choosing NTRIP on the first page puts the NTRIP page in the place of the Direct IP page.
  mode.onInit = [&] {
    // The handlers capture the sheet and pages by reference; these are locals of the test and
    // outlive DoModal.
    mode.BindClicked(IDC_MODE_NTRIP, [&] {
      sheet.RemovePage(&directIp);
      sheet.AddPage(&ntrip);
    });
    mode.BindClicked(IDC_MODE_DIRECT_IP, [&] {
      sheet.RemovePage(&ntrip);
      sheet.AddPage(&directIp);
    });
  };
  // Dereferences Top() unchecked, so it may be called only while a window is on top.
  auto pages = [](Driver& d) {
    const auto* state = ui::StateOf<ui::SheetState>(*d.Latest()->Top());
    return state ? state->pages : std::vector<std::wstring>{};
  };
  INT_PTR result = 0;
  RunWithDriver(
      [&](Driver& d) {
        d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
        d.ChangeTab(1);  // Direct IP shown once...
        d.ChangeTab(0);
        d.Click(IDC_MODE_NTRIP);  // ...then removed
        EXPECT_EQ(pages(d), (std::vector<std::wstring>{L"Mode", L"NTRIP"}));
        d.ChangeTab(1);
        EXPECT_TRUE(d.Find(IDC_NTRIP_HOST));
        d.ChangeTab(0);
        d.Click(IDC_MODE_DIRECT_IP);  // the NTRIP page goes again, Direct IP comes back unshown
        // This is the second time the NTRIP page is added. It was shown during its first stay, so
        // the end of the log tells whether removal cleared that.
        d.Click(IDC_MODE_NTRIP);
        EXPECT_EQ(pages(d), (std::vector<std::wstring>{L"Mode", L"NTRIP"}));
        d.Ok();
      },
      [&] { result = sheet.DoModal(); });
  EXPECT_EQ(result, IDOK);
  // OK reaches the first page only: the NTRIP page now in the sheet was never shown since it came back.
  ASSERT_GE(log.size(), 2u);
  // If the NTRIP page still counted as shown, its OnOK would follow Mode's and "Ntrip.ok" would be
  // the last entry.
  EXPECT_EQ(log[log.size() - 2], "Mode.killActive");
  EXPECT_EQ(log.back(), "Mode.ok");
}

TEST(PropertySheet, RemovingTheActivePageShowsItsNeighbour) {
  Log log;
  RecordingPage a(log, "A", IDD_GPRS_MODE), b(log, "B", IDD_DIRECT_IP_SETTINGS),
      c(log, "C", IDD_NTRIP_SETTINGS);
  CPropertySheet sheet(L"");
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  sheet.AddPage(&c);
  // Page B removes itself from inside one of its own command handlers, so the sheet has to cope
  // with losing the page whose code is running.
  b.onInit = [&] { b.BindCommand(IDC_DIP_HOST, CBN_CLOSEUP, [&] { sheet.RemovePage(&b); }); };
  RunWithDriver(
      [&](Driver& d) {
        d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
        d.ChangeTab(1);
        d.DropDownClosed(IDC_DIP_HOST);
        // The pages A, B, C become A, C, so index 1 stays active but now means C.
        EXPECT_EQ(ActivePage(d), 1);  // C took B's place
        EXPECT_TRUE(d.Find(IDC_NTRIP_HOST));
        d.Ok();
      },
      [&] { sheet.DoModal(); });
  // C is last in page order, so its entry ends the log. B was shown but is no longer in the sheet,
  // so OK does not reach it.
  EXPECT_EQ(log.back(), "C.ok");
  EXPECT_EQ(std::count(log.begin(), log.end(), "B.ok"), 0);
}

}  // namespace
