/*
 * Drives the settings sheet against a scripted receiver and checks what the page shows once open
 * and which calls it has made by the time the sheet closes. A test scripts its FakeReceiver first,
 * because the page sends its queries while it opens, then hands RunSheet a callback that plays the
 * user. Most expectations on the call log come after RunSheet returns, when OK or Cancel has had
 * its effect. Device type 2 acts as the board handheld, types 0 and 1 as the basic ones.
 */
#include "setup/GnssPage.h"

#include <gtest/gtest.h>

#include "platform/Text.h"
#include "resources/ResourceIds.h"
#include "setup/GnssSettingSheet.h"
#include "setup/SetupTestSupport.h"

namespace setup {
namespace {

using testing::Driver;
using testing::FakeReceiver;

// ShownOf results are compared with vectors in this order, so the expected lists must keep it too.
// A control that is missing here could appear on the page without a test noticing.
const std::initializer_list<int> kAllRows = {IDC_GNSS_TRACKING_LABEL, IDC_GNSS_TRACKING, IDC_GNSS_SBAS,
                                             IDC_GNSS_MASK_LABEL,     IDC_GNSS_MASK,     IDC_GNSS_MASK_UNIT,
                                             IDC_GNSS_ANTENNA_LABEL,  IDC_GNSS_ANTENNA};

// A board receiver that answers every query of the page.
// A null antenna: the receiver cannot tell it.
void AnswerAll(FakeReceiver& fake, const wchar_t* antenna) {
  // The number is the call's return value, which the page takes as "told" when it is not zero; the
  // braces hold what the call writes through its pointer. Here the query succeeds and reports
  // configuration 1.
  fake.Answer("QueryGnssConfig", 1, {1});
  fake.Answer("QuerySbas", 1, {true});
  fake.Answer("QueryElevationMask", 1, {10});
  // This call has no out value: the returned number is itself the flag, and anything but 0 makes
  // the page load the antenna row.
  fake.AnswerAlways("GetA2DFlag1", 1);
  if (antenna)
    fake.Answer("QueryOwnAntenna", 1, {std::wstring(antenna)});
  else
    fake.Fail("QueryOwnAntenna");
  // The page ignores what the setters return, so these answers do not affect the expected calls.
  for (const char* set : {"SetOwnAntenna", "SetGnssConfig", "SetSbas", "SetElevationMask"})
    fake.AnswerAlways(set, 1);
}

// ASSERT_TRUE needs a function returning void and leaves only this helper when it fails; the
// calling test then goes on with its next step.
void WaitForPage(Driver& d) { ASSERT_TRUE(d.WaitForTop(ui::WindowKind::PropertySheet, "the GNSS sheet")); }

TEST(GnssPage, BoardShowsEveryRowAndAppliesInOrder) {
  FakeReceiver fake(2);
  AnswerAll(fake, L"QVR204411");
  CGnssSettingSheet sheet(&fake);
  INT_PTR result = testing::RunSheet(sheet, [&](Driver& d) {
    WaitForPage(d);
    const auto* top = d.Latest()->Top();
    EXPECT_EQ(top->text, L"");
    EXPECT_EQ(ui::StateOf<ui::SheetState>(*top)->pages, std::vector<std::wstring>{L"GNSS"});
    EXPECT_EQ(testing::ShownOf(d, kAllRows), std::vector<int>(kAllRows));

    ui::ComboState tracking = testing::Combo(d, IDC_GNSS_TRACKING);
    EXPECT_EQ(tracking.items,
              (std::vector<std::wstring>{L"GPS L1", L"GPS/GLONASS L1", L"GPS L1/L2P", L"GPS L1/L2C"}));
    // The configuration number is used directly as the list index, so the scripted 1 selects the
    // second entry.
    EXPECT_EQ(tracking.selected, 1);
    EXPECT_TRUE(testing::Checked(d, IDC_GNSS_SBAS));
    EXPECT_EQ(testing::PageControl(d, IDC_GNSS_MASK).text, L"10");
    ui::ComboState antenna = testing::Combo(d, IDC_GNSS_ANTENNA);
    EXPECT_EQ(antenna.items, (std::vector<std::wstring>{L"ZEP400(L1 GPS)", L"QVR204410(L1 GPS/GLONASS)",
                                                        L"QVR204411(L1/L2/L5 GPS/GLONASS/GALILEO)",
                                                        L"DOR300712(L1/L2 GPS/GLONASS)", L"Unknown"}));
    EXPECT_EQ(antenna.selected, 2);

    // Each new value differs from the one the receiver told (1 to 3, on to off, 10 to 45, row 2 to
    // row 0), so sending back what was read could not pass.
    d.SelectItem(IDC_GNSS_TRACKING, 3);
    d.Check(IDC_GNSS_SBAS, false);
    d.TypeText(IDC_GNSS_MASK, L"45");
    d.SelectItem(IDC_GNSS_ANTENNA, 0);
    d.Ok();
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(sheet.Page().ExternalAntennaSelectable());
  // GetDeviceType is called on opening but is not part of this log. LastCommandUnanswered is
  // missing because the page asks it only after a failed query. Row 0 is sent as the table's name
  // "ZEP400", not as the text shown in the list.
  EXPECT_EQ(testing::ReceiverCalls(fake),
            (std::vector<std::string>{"QueryGnssConfig()", "QuerySbas()", "QueryElevationMask()",
                                      "GetA2DFlag1()", "QueryOwnAntenna()", "SetOwnAntenna(\"ZEP400\")",
                                      "SetGnssConfig(3)", "SetSbas(false)", "SetElevationMask(45)"}));
}

TEST(GnssPage, BasicGpsHandheldOffersTrackingModeAndSbasAndAppliesOnlySbas) {
  for (int deviceType : {0, 1}) {
    SCOPED_TRACE(deviceType);
    FakeReceiver fake(deviceType);
    fake.Answer("QueryGnssConfig", 1, {0});
    fake.Answer("QuerySbas", 1, {false});
    fake.AnswerAlways("GetA2DFlag1", 1);  // never asked on these handhelds
    CGnssSettingSheet sheet(&fake);
    testing::RunSheet(sheet, [&](Driver& d) {
      WaitForPage(d);
      EXPECT_EQ(testing::ShownOf(d, kAllRows),
                (std::vector<int>{IDC_GNSS_TRACKING_LABEL, IDC_GNSS_TRACKING, IDC_GNSS_SBAS}));
      ui::ComboState tracking = testing::Combo(d, IDC_GNSS_TRACKING);
      EXPECT_EQ(tracking.items, std::vector<std::wstring>{L"GPS L1"});
      EXPECT_EQ(tracking.selected, 0);
      d.Check(IDC_GNSS_SBAS, true);
      d.Ok();
    });
    // Entry 0 is selected, yet no SetGnssConfig follows: OnOK sends the tracking mode for the
    // board only, while SBAS goes out on every device type once its box was shown.
    EXPECT_EQ(testing::ReceiverCalls(fake),
              (std::vector<std::string>{"QueryGnssConfig()", "QuerySbas()", "SetSbas(true)"}));
  }
}

TEST(GnssPage, WithoutExternalAntennaInputTheAntennaRowStaysHiddenAndNothingIsSent) {
  FakeReceiver fake(2);
  AnswerAll(fake, L"ZEP400");
  // Must come after AnswerAll, whose answer of 1 for the same call it replaces.
  fake.AnswerAlways("GetA2DFlag1", 0);
  CGnssSettingSheet sheet(&fake);
  testing::RunSheet(sheet, [&](Driver& d) {
    WaitForPage(d);
    EXPECT_EQ(testing::ShownOf(d, {IDC_GNSS_ANTENNA_LABEL, IDC_GNSS_ANTENNA}), std::vector<int>{});
    d.Ok();
  });
  EXPECT_FALSE(sheet.Page().ExternalAntennaSelectable());
  EXPECT_EQ(fake.Count("QueryOwnAntenna"), 0);
  EXPECT_EQ(fake.Count("SetOwnAntenna"), 0);
  // The tracking mode still goes out, so a hidden antenna row holds back the antenna name alone.
  EXPECT_EQ(fake.Count("SetGnssConfig"), 1);
}

TEST(GnssPage, AntennaNameSelectsItsRowExactlyOrUnknown) {
  struct Case {
    const wchar_t* reported;
    int row;
    const char* sent;
  };
  // The second case differs only in letter case and the third is just the beginning of a known
  // name. Neither equals a table name, so both fall to row 4, and an untouched OK sends that row's
  // name, "UNKNOWN", instead of the reported one.
  const Case cases[] = {
      {L"QVR204411", 2, "SetOwnAntenna(\"QVR204411\")"}, {L"qvr204411", 4, "SetOwnAntenna(\"UNKNOWN\")"},
      {L"QVR2044", 4, "SetOwnAntenna(\"UNKNOWN\")"},     {L"DOR300712", 3, "SetOwnAntenna(\"DOR300712\")"},
      {L"UNKNOWN", 4, "SetOwnAntenna(\"UNKNOWN\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    FakeReceiver fake(2);
    AnswerAll(fake, c.reported);
    CGnssSettingSheet sheet(&fake);
    testing::RunSheet(sheet, [&](Driver& d) {
      WaitForPage(d);
      EXPECT_EQ(testing::Combo(d, IDC_GNSS_ANTENNA).selected, c.row);
      d.Ok();
    });
    EXPECT_EQ(fake.CallsOf("SetOwnAntenna").size(), 1u);
    EXPECT_EQ(fake.CallsOf("SetOwnAntenna").front().text, c.sent);
  }
}

TEST(GnssPage, ReceiverThatCannotTellItsAntennaGetsTheMessageAndUnknown) {
  FakeReceiver fake(2);
  // The null name makes QueryOwnAntenna fail. LastCommandUnanswered is not scripted and reads as
  // 0, so the page picks the antenna message and not the one about a silent receiver.
  AnswerAll(fake, nullptr);
  CGnssSettingSheet sheet(&fake);
  testing::RunSheet(sheet, [&](Driver& d) {
    // The box opens while the page is still initialising and holds it up there, so it must be
    // answered before waiting for the sheet. The Unknown row is selected and the antenna controls
    // are shown only afterwards.
    auto box = d.WaitForMessageBox(L"Cannot get antenna name.");
    ASSERT_TRUE(box);
    const auto* state = ui::StateOf<ui::MessageBoxState>(*box->Find(box->messageBox));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->buttons, std::vector<int>{IDOK});
    d.Answer(IDOK);
    WaitForPage(d);
    EXPECT_EQ(testing::ShownOf(d, {IDC_GNSS_ANTENNA_LABEL, IDC_GNSS_ANTENNA}),
              (std::vector<int>{IDC_GNSS_ANTENNA_LABEL, IDC_GNSS_ANTENNA}));
    ui::ComboState antenna = testing::Combo(d, IDC_GNSS_ANTENNA);
    EXPECT_EQ(antenna.selected, 4);
    EXPECT_EQ(testing::PageControl(d, IDC_GNSS_ANTENNA).text, L"Unknown");
    d.Ok();
  });
  EXPECT_EQ(fake.CallsOf("SetOwnAntenna").front().text, "SetOwnAntenna(\"UNKNOWN\")");
}

TEST(GnssPage, ElevationFieldTakesOnlyAWholeNumberFrom0To90) {
  struct Case {
    const wchar_t* typed;
    const char* sent;  // nullptr: refused with the message, the sheet stays open
  };
  // 0 and 90 are the inclusive ends of the range, and the blanks around 90 are dropped. 95 is all
  // digits but too large; the remaining refused texts are empty or hold something other than
  // digits.
  const Case cases[] = {{L"0", "SetElevationMask(0)"},
                        {L" 90 ", "SetElevationMask(90)"},
                        {L"95", nullptr},
                        {L"-5", nullptr},
                        {L"abc", nullptr},
                        {L"", nullptr},
                        {L"12deg", nullptr},
                        {L"1.5", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.typed));
    FakeReceiver fake(2);
    AnswerAll(fake, L"ZEP400");
    CGnssSettingSheet sheet(&fake);
    std::vector<std::string> sentBeforeFixing;
    INT_PTR result = testing::RunSheet(sheet, [&](Driver& d) {
      WaitForPage(d);
      d.TypeText(IDC_GNSS_MASK, c.typed);
      d.Ok();
      // An accepted mask lets OK close the sheet, so there is nothing left to drive.
      if (c.sent) return;
      ASSERT_TRUE(d.WaitForMessageBox(L"Elevation mask: enter a whole number of degrees from 0 to 90."));
      d.Answer(IDOK);
      WaitForPage(d);
      // Copied while the sheet is still open, because the second OK adds its own Set calls to the
      // same log.
      sentBeforeFixing = testing::ReceiverCalls(fake);
      EXPECT_EQ(testing::PageControl(d, IDC_GNSS_MASK).text, c.typed);  // kept for correcting
      d.TypeText(IDC_GNSS_MASK, L"30");
      d.Ok();
    });
    EXPECT_EQ(result, IDOK);
    if (!c.sent) {
      // OnKillActive refuses before OnOK runs, so the antenna, tracking mode and SBAS must be held
      // back along with the mask.
      for (const std::string& call : sentBeforeFixing) EXPECT_FALSE(call.starts_with("Set")) << call;
      EXPECT_EQ(fake.CallsOf("SetElevationMask").front().text, "SetElevationMask(30)");
    } else {
      EXPECT_EQ(fake.CallsOf("SetElevationMask").front().text, c.sent);
    }
    EXPECT_EQ(fake.Count("SetElevationMask"), 1);
  }
}

TEST(GnssPage, CancelSendsNothing) {
  FakeReceiver fake(2);
  AnswerAll(fake, L"ZEP400");
  CGnssSettingSheet sheet(&fake);
  INT_PTR result = testing::RunSheet(sheet, [&](Driver& d) {
    WaitForPage(d);
    // The edits make the check meaningful: there are changed values that Cancel has to drop.
    d.SelectItem(IDC_GNSS_TRACKING, 2);
    d.TypeText(IDC_GNSS_MASK, L"20");
    d.Cancel();
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(testing::ReceiverCalls(fake),
            (std::vector<std::string>{"QueryGnssConfig()", "QuerySbas()", "QueryElevationMask()",
                                      "GetA2DFlag1()", "QueryOwnAntenna()"}));
}

// Every query refused (the receiver replies, but not with the value): tracking mode and
// SBAS are shown empty, the mask stays hidden. OK then sends the SBAS box as shown, but
// neither a tracking mode nobody chose nor a mask nobody saw.
TEST(GnssPage, RefusedQueriesLeaveEmptyRowsAndSendOnlyWhatIsShown) {
  // With nothing scripted the queries return 0, and so does LastCommandUnanswered. That is a
  // refusal and not silence, so the page carries on to the next query.
  FakeReceiver fake(2);
  CGnssSettingSheet sheet(&fake);
  testing::RunSheet(sheet, [&](Driver& d) {
    WaitForPage(d);
    EXPECT_EQ(testing::ShownOf(d, kAllRows),
              (std::vector<int>{IDC_GNSS_TRACKING_LABEL, IDC_GNSS_TRACKING, IDC_GNSS_SBAS}));
    EXPECT_EQ(testing::Combo(d, IDC_GNSS_TRACKING).selected, -1);
    EXPECT_FALSE(testing::Checked(d, IDC_GNSS_SBAS));
    EXPECT_EQ(testing::PageControl(d, IDC_GNSS_MASK).text, L"");
    d.Ok();
  });
  // Each failed query is followed by one check for silence. GetA2DFlag1 has none, since its 0
  // simply means no antenna input.
  EXPECT_EQ(testing::ReceiverCalls(fake),
            (std::vector<std::string>{"QueryGnssConfig()", "LastCommandUnanswered()", "QuerySbas()",
                                      "LastCommandUnanswered()", "QueryElevationMask()",
                                      "LastCommandUnanswered()", "GetA2DFlag1()", "SetSbas(false)"}));
}

// A receiver that does not answer at all: after the first query that got no reply the
// page says so and asks nothing more (instead of waiting out every query's limit in
// turn); the rows not asked for stay hidden, and OK sends only what was shown.
TEST(GnssPage, ASilentReceiverIsAskedNothingAfterItsFirstSilence) {
  struct Case {
    const char* silentAt;
    std::vector<int> shown;
    std::vector<std::string> calls;
  };
  // A row is shown before the silence after its own query is noticed. Silence at QuerySbas
  // therefore leaves the unchecked box visible and OK sends SetSbas(false), while silence at
  // QueryGnssConfig stops before that box and sends nothing. QueryOwnAntenna is the last query, so
  // its silence skips nothing: the row falls back to Unknown and all four values are sent.
  const Case cases[] = {
      {"QueryGnssConfig",
       {IDC_GNSS_TRACKING_LABEL, IDC_GNSS_TRACKING},
       {"QueryGnssConfig()", "LastCommandUnanswered()"}},
      {"QuerySbas",
       {IDC_GNSS_TRACKING_LABEL, IDC_GNSS_TRACKING, IDC_GNSS_SBAS},
       {"QueryGnssConfig()", "QuerySbas()", "LastCommandUnanswered()", "SetGnssConfig(1)", "SetSbas(false)"}},
      {"QueryElevationMask",
       {IDC_GNSS_TRACKING_LABEL, IDC_GNSS_TRACKING, IDC_GNSS_SBAS},
       {"QueryGnssConfig()", "QuerySbas()", "QueryElevationMask()", "LastCommandUnanswered()",
        "SetGnssConfig(1)", "SetSbas(true)"}},
      {"QueryOwnAntenna",
       std::vector<int>(kAllRows),
       {"QueryGnssConfig()", "QuerySbas()", "QueryElevationMask()", "GetA2DFlag1()", "QueryOwnAntenna()",
        "LastCommandUnanswered()", "SetOwnAntenna(\"UNKNOWN\")", "SetGnssConfig(1)", "SetSbas(true)",
        "SetElevationMask(10)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.silentAt);
    FakeReceiver fake(2);
    // Every query before the silent one is answered; the silent one and all after it are not.
    const std::string silent = c.silentAt;
    if (silent != "QueryGnssConfig") fake.Answer("QueryGnssConfig", 1, {1});
    if (silent != "QueryGnssConfig" && silent != "QuerySbas") fake.Answer("QuerySbas", 1, {true});
    if (silent == "QueryOwnAntenna") fake.Answer("QueryElevationMask", 1, {10});
    // Scripted in every case but reached only in the last one, where it must be set for the
    // antenna query to happen at all.
    fake.AnswerAlways("GetA2DFlag1", 1);
    // One answer is enough, because the page asks this only after a failed query and the first yes
    // ends the questions.
    fake.Answer("LastCommandUnanswered", 1);
    CGnssSettingSheet sheet(&fake);
    testing::RunSheet(sheet, [&](Driver& d) {
      ASSERT_TRUE(
          d.WaitForMessageBox(L"The GNSS receiver does not answer. Check that it is on and connected, then "
                              L"open this page again."));
      d.Answer(IDOK);
      WaitForPage(d);
      EXPECT_EQ(testing::ShownOf(d, kAllRows), c.shown);
      d.Ok();
    });
    EXPECT_EQ(testing::ReceiverCalls(fake), c.calls);
  }
}

// The board writes the configuration out only when it knows the number; a number the
// list has no entry for leaves it without a selection.
TEST(GnssPage, ConfigurationWithoutEntryLeavesNoSelection) {
  FakeReceiver fake(2);
  // The list's indexes run from 0 to 3, so 4 is the first number past its end. The query itself
  // succeeds, so 4 does reach SetCurSel, and OnOK later reads -1 and skips the mode.
  fake.Answer("QueryGnssConfig", 1, {4});
  CGnssSettingSheet sheet(&fake);
  testing::RunSheet(sheet, [&](Driver& d) {
    WaitForPage(d);
    EXPECT_EQ(testing::Combo(d, IDC_GNSS_TRACKING).selected, -1);
    d.Ok();
  });
  EXPECT_EQ(fake.Count("SetGnssConfig"), 0);
}

}  // namespace
}  // namespace setup
