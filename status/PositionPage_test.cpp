/*
 * Runs the status sheet against a scripted receiver and checks what its position page displays. A
 * test loads the FakeReceiver with its answers before the sheet runs, because the page reads them
 * as soon as it opens. RunSheet then hands a Driver to a lambda, which reads window states through
 * ValueOf and closes the sheet with OK or Cancel. Later values reach the page only through another
 * refresh, either forced by Tick or awaited from the page itself. The recorded calls are examined
 * after RunSheet returns, so they cover the closing as well.
 */
#include "status/PositionPage.h"

#include <gtest/gtest.h>

#include "gfx/GdiObjects.h"
#include "resources/ResourceIds.h"
#include "status/StatusTestSheet.h"

namespace status {
namespace {

using testing::Driver;
using testing::FakeReceiver;

// The two heights differ (58.25 and 36.0), so a page that showed altitude instead of
// ellipsoidHeight would fail the "58.250 m" check. The vertical error 0.0106 reads 0.011 at three
// decimals, which exercises the rounding.
PositionRecord RtkFixed() {
  PositionRecord p;
  p.latitude = -33.8568;
  p.longitude = 151.2153;
  p.ellipsoidHeight = 58.25;
  p.altitude = 36.0;
  p.satellitesUsed = 14;
  p.pdop = 1.4f;
  p.fixMode = 5;
  p.correctionAge = 2;
  p.horizontalError = 0.004f;
  p.verticalError = 0.0106f;
  return p;
}

struct Row {
  bool shown;
  std::wstring text;
};

// The value field and (for rows 6 to 11) the label of a row, shown or hidden.
Row ValueOf(Driver& d, int valueId, int labelId = 0) {
  auto s = d.Latest();
  const ui::WindowState* page = testing::VisiblePage(*s);
  // A missing page or field comes back as hidden with a marker text, so a failed text comparison
  // prints which of the two lookups found nothing.
  if (!page) return {false, L"<no page>"};
  const ui::WindowState* value = testing::FindAny(*page, valueId);
  if (!value) return {false, L"<no field>"};
  if (labelId) {
    const ui::WindowState* label = testing::FindAny(*page, labelId);
    // The check runs on each call that names a label, so a row that hides only one of its two
    // halves fails in whichever test reads it.
    EXPECT_TRUE(label && label->visible == value->visible) << "label " << labelId << " follows its value";
  }
  return {value->visible, value->text};
}

TEST(PositionPage, ShowsTheFixAtOnceFromTheReceiverCalledInOrder) {
  FakeReceiver fake(2);
  fake.SetPosition(RtkFixed());
  fake.AnswerAlways("GetBaselineLength", 1, {12.3456});
  // 75 seconds are shown as started minutes: 75 / 60 + 1 = 2, hence "2 min" in the table below.
  fake.AnswerAlways("GetTimeToFix", 75);
  CGnssStatusSheet sheet(&fake, false);
  testing::RunSheet(sheet, [&](Driver& d) {
    const ui::WindowState* top = d.WaitForTop(ui::WindowKind::PropertySheet, "the status sheet");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text, L"");
    const auto* tabs = ui::StateOf<ui::SheetState>(*top);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->pages, (std::vector<std::wstring>{L"Position", L"Satellites", L"Signal"}));
    EXPECT_EQ(tabs->active, 0);

    struct Expect {
      int value, label;
      const wchar_t* text;
    };
    const Expect rows[] = {
        {IDC_POS_LATITUDE, 0, L"033\u00B051'24.48000\"S"},
        {IDC_POS_LONGITUDE, 0, L"151\u00B012'55.08000\"E"},
        {IDC_POS_ALTITUDE, 0, L"58.250 m"},
        {IDC_POS_SATELLITES, 0, L"14"},
        {IDC_POS_PDOP, 0, L"1.4"},
        {IDC_POS_STATUS, IDC_POS_STATUS_LABEL, L"FIXED"},
        {IDC_POS_AGE, IDC_POS_AGE_LABEL, L"2 sec"},
        {IDC_POS_HRMS, IDC_POS_HRMS_LABEL, L"0.004 m"},
        {IDC_POS_VRMS, IDC_POS_VRMS_LABEL, L"0.011 m"},
        {IDC_POS_BASELINE, IDC_POS_BASELINE_LABEL, L"12.346 m"},
        {IDC_POS_TTF, IDC_POS_TTF_LABEL, L"2 min"},
    };
    for (const Expect& e : rows) {
      Row row = ValueOf(d, e.value, e.label);
      EXPECT_TRUE(row.shown) << e.value;
      EXPECT_EQ(row.text, e.text) << e.value;
    }
    d.Ok();
  });
  const std::vector<std::string> calls = fake.Calls();
  // The test stops here on a shorter list, since begin() + 4 below would otherwise run past its
  // end.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4),
            (std::vector<std::string>{"GetPosition()", "GetDeviceType()", "GetBaselineLength()",
                                      "GetTimeToFix()"}));
  // Nothing is ever sent to the receiver, on OK either.
  for (const std::string& call : calls)  // reads only: records, and whether the reader runs
    EXPECT_TRUE(call.rfind("Get", 0) == 0 || call == "IsReaderRunning()") << call;
}

TEST(PositionPage, ValueFieldsUseTheBoldArialFont) {
  FakeReceiver fake(2);
  CGnssStatusSheet sheet(&fake, false);
  // Read on the user-interface thread, at the page's first refresh.
  struct Font {
    int id;
    bool value, present;
    LOGFONT font;
  };
  std::vector<Font> fonts;
  fake.OnCall("GetPosition", [&] {
    // The hook runs again at later refreshes; the filled vector makes them return at once, so the
    // fonts stay those of the first refresh and the count stays at six.
    if (!fonts.empty()) return;
    for (auto [id, value] : {std::pair{IDC_POS_LATITUDE, true},
                             {IDC_POS_PDOP, true},
                             {IDC_POS_STATUS, true},
                             {IDC_POS_TTF, true},
                             {IDC_POS_STATUS_LABEL, false},
                             {IDC_POS_TTF_LABEL, false}}) {
      Font f{id, value, false, {}};
      CWnd* field = sheet.PositionPage().GetDlgItem(id);
      // A field that is not found, or that has no font of its own, leaves present false; the
      // checks after the run treat that as a failure for value fields only.
      if (CFont* font = field ? field->GetFont() : nullptr) f.present = font->GetLogFont(&f.font) != 0;
      fonts.push_back(f);
    }
  });
  testing::RunSheet(sheet, [&](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the status sheet");
    d.Cancel();
  });
  // Without this count a hook that never ran would leave the loop below empty and the test would
  // pass.
  ASSERT_EQ(fonts.size(), 6u);
  for (const Font& f : fonts) {
    if (!f.value) {
      // A label may have no font or any font that is not bold; only a bold one fails.
      EXPECT_FALSE(f.present && f.font.lfWeight == FW_BOLD) << "label " << f.id << " keeps the dialog font";
      continue;
    }
    ASSERT_TRUE(f.present) << "value field " << f.id << " without a font";
    EXPECT_EQ(f.font.lfFaceName, L"Arial") << f.id;
    EXPECT_EQ(f.font.lfWeight, FW_BOLD) << f.id;
    EXPECT_EQ(f.font.lfHeight, 13) << f.id;
  }
}

// Sets the position the next tick reads and runs the tick.
void Tick(Driver& d, FakeReceiver& fake, const PositionRecord& p, int timeToFix) {
  // Both answers have to be in place before the tick, because the refresh it triggers reads them.
  // The baseline is left as the test set it.
  fake.SetPosition(p);
  fake.AnswerAlways("GetTimeToFix", timeToFix);
  testing::TickVisiblePage(d);
}

TEST(PositionPage, RowsFollowTheSolutionEachTick) {
  FakeReceiver fake(2);
  fake.SetPosition(RtkFixed());
  fake.AnswerAlways("GetBaselineLength", 1, {3.5});
  fake.AnswerAlways("GetTimeToFix", 59);
  CGnssStatusSheet sheet(&fake, false);
  testing::RunSheet(sheet, [&](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the status sheet");
    EXPECT_EQ(ValueOf(d, IDC_POS_TTF, IDC_POS_TTF_LABEL).text, L"59 sec");

    PositionRecord p = RtkFixed();
    p.fixMode = 1;  // autonomous: status, age and precision rows go, with their labels
    // The time to fix of 0 lies below the shown range of 1 to 9998, so that row goes because of
    // its own value and not because of the fix mode.
    Tick(d, fake, p, 0);
    for (int id : {IDC_POS_STATUS, IDC_POS_AGE, IDC_POS_HRMS, IDC_POS_VRMS, IDC_POS_BASELINE, IDC_POS_TTF})
      EXPECT_FALSE(ValueOf(d, id).shown) << id;
    // For mode 1 the display carries no status text at all, so the page has nothing to write and
    // the field still holds the word from the previous refresh.
    EXPECT_EQ(ValueOf(d, IDC_POS_STATUS, IDC_POS_STATUS_LABEL).text, L"FIXED");  // kept while hidden
    EXPECT_EQ(ValueOf(d, IDC_POS_HRMS, IDC_POS_HRMS_LABEL).text, L"0.004 m");
    EXPECT_TRUE(ValueOf(d, IDC_POS_LATITUDE).shown);

    p.fixMode = 3;  // differential without an age
    p.correctionAge = 0;
    // Mode 3 has a status word but no precision rows, and 120 seconds give 120 / 60 + 1 = 3
    // minutes.
    Tick(d, fake, p, 120);
    EXPECT_EQ(ValueOf(d, IDC_POS_STATUS, IDC_POS_STATUS_LABEL).text, L"DGPS");
    EXPECT_TRUE(ValueOf(d, IDC_POS_STATUS).shown);
    EXPECT_FALSE(ValueOf(d, IDC_POS_AGE, IDC_POS_AGE_LABEL).shown);
    EXPECT_FALSE(ValueOf(d, IDC_POS_BASELINE, IDC_POS_BASELINE_LABEL).shown);
    EXPECT_EQ(ValueOf(d, IDC_POS_TTF, IDC_POS_TTF_LABEL).text, L"3 min");
    EXPECT_TRUE(ValueOf(d, IDC_POS_TTF).shown);

    p.fixMode = 4;
    p.correctionAge = 7;
    // 9999 is one above the largest time that is shown, so the row hides although the solution is
    // a float one with all its other rows visible.
    Tick(d, fake, p, 9999);
    EXPECT_EQ(ValueOf(d, IDC_POS_STATUS).text, L"FLOAT");
    EXPECT_EQ(ValueOf(d, IDC_POS_AGE, IDC_POS_AGE_LABEL).text, L"7 sec");
    EXPECT_EQ(ValueOf(d, IDC_POS_BASELINE, IDC_POS_BASELINE_LABEL).text, L"3.500 m");
    EXPECT_TRUE(ValueOf(d, IDC_POS_VRMS, IDC_POS_VRMS_LABEL).shown);
    EXPECT_FALSE(ValueOf(d, IDC_POS_TTF, IDC_POS_TTF_LABEL).shown);
    d.Ok();
  });
}

TEST(PositionPage, ImperialLengthsInUsSurveyFeet) {
  FakeReceiver fake(2);
  fake.SetPosition(RtkFixed());
  fake.AnswerAlways("GetBaselineLength", 1, {100.0});
  // The second argument selects feet. The 100 m baseline tells the two kinds of foot apart: it is
  // 328.083 in US survey feet but would be 328.084 in international feet.
  CGnssStatusSheet sheet(&fake, true);
  testing::RunSheet(sheet, [&](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the status sheet");
    EXPECT_EQ(ValueOf(d, IDC_POS_ALTITUDE).text, L"191.109 ft");
    EXPECT_EQ(ValueOf(d, IDC_POS_HRMS).text, L"0.013 ft");
    EXPECT_EQ(ValueOf(d, IDC_POS_BASELINE).text, L"328.083 ft");
    d.Ok();
  });
}

TEST(PositionPage, BasicGpsReceiverWithoutFix) {
  // Device type 1: the record of a receiver without satellites reads as zeros, and its
  // time to fix (0) keeps the row hidden.
  FakeReceiver fake(1);
  // The record keeps non-zero coordinates and a differential fix mode, so the zeros and the hidden
  // rows below can only come from the rule for receivers without satellites.
  PositionRecord p = RtkFixed();
  p.satellitesUsed = 0;
  p.fixMode = 3;
  fake.SetPosition(p);
  CGnssStatusSheet sheet(&fake, false);
  testing::RunSheet(sheet, [&](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the status sheet");
    // The southern latitude turns into "N" because the letter is chosen after the value has been
    // set to zero, and zero counts as positive.
    EXPECT_EQ(ValueOf(d, IDC_POS_LATITUDE).text, L"000\u00B000'0.00000\"N");
    EXPECT_EQ(ValueOf(d, IDC_POS_LONGITUDE).text, L"000\u00B000'0.00000\"E");
    EXPECT_EQ(ValueOf(d, IDC_POS_ALTITUDE).text, L"0.000 m");
    EXPECT_EQ(ValueOf(d, IDC_POS_SATELLITES).text, L"0");
    EXPECT_EQ(ValueOf(d, IDC_POS_PDOP).text, L"0.0");
    for (int id : {IDC_POS_STATUS, IDC_POS_AGE, IDC_POS_HRMS, IDC_POS_BASELINE, IDC_POS_TTF})
      EXPECT_FALSE(ValueOf(d, id).shown) << id;
    d.Ok();
  });
}

TEST(PositionPage, RefreshesOnceASecondByItself) {
  FakeReceiver fake(2);
  fake.SetPosition(RtkFixed());
  CGnssStatusSheet sheet(&fake, false);
  testing::RunSheet(sheet, [&](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the status sheet");
    PositionRecord p = RtkFixed();
    p.latitude = 45.5;
    // No tick is forced here, so the new latitude can appear only if the page refreshes on its own
    // timer.
    fake.SetPosition(p);
    auto shown = d.WaitFor(
        [](const ui::Snapshot& s) {
          const ui::WindowState* page = testing::VisiblePage(s);
          const ui::WindowState* lat = page ? testing::FindAny(*page, IDC_POS_LATITUDE) : nullptr;
          return lat && lat->text == L"045\u00B030'0.00000\"N";
        },
        "the next second's latitude");
    EXPECT_NE(shown, nullptr);
    d.Ok();
  });
  // One read belongs to the opening of the page and at least one more to the timer.
  EXPECT_GE(fake.Count("GetPosition"), 2);
}

}  // namespace
}  // namespace status
