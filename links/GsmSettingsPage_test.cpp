/*
 * Runs the GSM sheet under scripted user input and checks what the number drop-down offers, when
 * the PIN edit shows, and what OK or a refusal leaves in the sheet and in the saved list. Each
 * test first makes its own device root, because the saved list lives there and is shared by all
 * runs of that test. RunGsmSheet stores the starting entries, runs the sheet on a fake receiver
 * and returns the values the sheet kept; the tests then read the list again to see what was saved.
 */
#include "links/GsmSettingsPage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "links/GsmConfigSheet.h"
#include "links/LinksTestSupport.h"
#include "resources/ResourceIds.h"

namespace links {
namespace {

using testing::Driver;
using testing::FakeReceiver;
using ui::testing::Combo;
using ui::testing::PageControl;
using ui::testing::ShownOf;

struct Outcome {
  INT_PTR result = 0;
  std::wstring pin, phone;
};

// Runs "GSM Modem Settings" on the saved entries (written first); returns what the
// sheet kept.
Outcome RunGsmSheet(const std::vector<GsmEntry>& saved, const std::wstring& pin, const std::wstring& phone,
                    bool external, const std::function<void(Driver&)>& script) {
  {
    // The block ends the list's life before the sheet is built, so the sheet's own list starts
    // from the entries stored here.
    CGsmList list;
    for (const GsmEntry& e : saved) list.AddOrUpdate(e);
  }
  FakeReceiver fake;
  Outcome out;
  {
    CGsmConfigSheet sheet(&fake, L"GSM Modem Settings");
    sheet.SetValues(pin, phone, external);
    out.result = ui::testing::RunSheet(sheet, [&](Driver& d) {
      // A failed ASSERT leaves this lambda alone: the script is skipped, but RunGsmSheet carries
      // on and still returns an Outcome.
      ASSERT_TRUE(d.WaitForTop(ui::WindowKind::PropertySheet, "the GSM sheet"));
      script(d);
    });
    // The values are copied out while the sheet still exists; the block then destroys it before
    // the receiver's calls are checked, so calls made during destruction would count too.
    out.pin = sheet.Pin();
    out.phone = sheet.Phone();
  }
  EXPECT_EQ(fake.Calls(), std::vector<std::string>{}) << "the sheet sends nothing";
  return out;
}

TEST(GsmSettingsPage, OffersSavedNumbersUnlessAListedOneBeginsWithThem) {
  testing::OwnDeviceRoot root;
  struct Case {
    std::vector<std::string> saved;
    std::vector<std::wstring> offered;
  };
  // The order of saving matters. With "01234" listed first, "0123" is left out because a listed
  // number begins with it. With "0123" first, "01234" is still added, since "0123" does not begin
  // with "01234".
  const Case cases[] = {
      {{"01234", "0123"}, {L"01234"}},
      {{"0123", "01234"}, {L"0123", L"01234"}},
      {{"0987", "0123", "+49"}, {L"+49", L"0123", L"0987"}},  // sorted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offered.size());
    // The cases share one device root, so without this the numbers of the case before would be
    // offered as well.
    std::filesystem::remove(root / "gsm_data.txt");
    std::vector<GsmEntry> saved;
    for (const auto& phone : c.saved) saved.push_back({"", phone});
    RunGsmSheet(saved, L"", L"", true, [&](Driver& d) {
      const ui::ComboState phone = Combo(d, IDC_GSM_PHONE);
      EXPECT_TRUE(phone.editable);
      EXPECT_TRUE(phone.sorted);
      EXPECT_EQ(phone.maxLength, 21);
      EXPECT_EQ(phone.items, c.offered);
      d.Cancel();
    });
  }
}

TEST(GsmSettingsPage, PinFieldOnlyForAnExternalReceiver) {
  testing::OwnDeviceRoot root;
  for (bool external : {true, false}) {
    SCOPED_TRACE(external);
    const Outcome out = RunGsmSheet({}, L"1234", L"0123", external, [&](Driver& d) {
      EXPECT_EQ(PageControl(d, IDC_GSM_PHONE).text, L"0123");
      if (external) {
        EXPECT_EQ(ShownOf(d, {IDC_GSM_PIN_LABEL, IDC_GSM_PIN}),
                  (std::vector<int>{IDC_GSM_PIN_LABEL, IDC_GSM_PIN}));
        const ui::WindowState pinEdit = PageControl(d, IDC_GSM_PIN);
        const auto* edit = ui::StateOf<ui::EditState>(pinEdit);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->password);
        EXPECT_TRUE(edit->digitsOnly);
        EXPECT_EQ(edit->maxLength, 8);
      } else {
        EXPECT_EQ(ShownOf(d, {IDC_GSM_PIN_LABEL, IDC_GSM_PIN}), std::vector<int>{});
      }
      d.Ok();
    });
    EXPECT_EQ(out.result, IDOK);
    // The sheet is given "1234" in both passes; for an internal receiver OK drops it and keeps an
    // empty PIN.
    EXPECT_EQ(out.pin, external ? L"1234" : L"");
    CGsmList list;
    // Both passes use the same root. The second finds "0123" saved with "1234" and must replace
    // that PIN by an empty one, not add a second entry.
    EXPECT_EQ(list.Entries(), (std::vector<GsmEntry>{{external ? "1234" : "", "0123"}}));
  }
}

TEST(GsmSettingsPage, ChoosingASavedNumberPutsItsPinInTheEditTypingOneDoesNot) {
  testing::OwnDeviceRoot root;
  const std::vector<GsmEntry> saved = {{"1111", "0111"}, {"", "0222"}};
  struct Case {
    const char* name;
    std::function<void(Driver&)> act;
    std::wstring pin, phone;
  };
  // The saved PIN arrives when the drop-down closes on an item. Typing "0111" gives a number that
  // is saved with "1111", yet the edit keeps the "9999" it started with.
  const Case cases[] = {
      {"saved PIN", [](Driver& d) { d.SelectItem(IDC_GSM_PHONE, 0), d.DropDownClosed(IDC_GSM_PHONE, 0); },
       L"1111", L"0111"},
      {"saved empty PIN clears the edit",
       [](Driver& d) { d.SelectItem(IDC_GSM_PHONE, 1), d.DropDownClosed(IDC_GSM_PHONE, 1); }, L"", L"0222"},
      {"typed", [](Driver& d) { d.TypeText(IDC_GSM_PHONE, L"0111"); }, L"9999", L"0111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome out = RunGsmSheet(saved, L"9999", L"", true, [&](Driver& d) {
      c.act(d);
      d.Ok();
    });
    EXPECT_EQ(out.pin, c.pin);
    EXPECT_EQ(out.phone, c.phone);
  }
}

TEST(GsmSettingsPage, ANumberTheLineOrADialStringCannotCarryKeepsTheSheetOpenAndSavesNothing) {
  testing::OwnDeviceRoot root;
  struct Case {
    std::wstring phone;
    std::wstring message;
  };
  // "," and "*" are missing from the dialable characters too, but the line is checked first, so
  // its message is the one shown. The other three pass the line check and fail as dial strings.
  const Case cases[] = {
      {L"012,3", L"Phone Number cannot hold \",\": the receiver's line cannot carry it."},
      {L"012*3", L"Phone Number cannot hold \"*\": the receiver's line cannot carry it."},
      {L"0123x", L"Phone Number cannot hold \"x\": a dial string cannot carry it."},
      {L"01 23", L"Phone Number cannot hold a blank: a dial string cannot carry it."},
      {L"0;123", L"Phone Number cannot hold \";\": a dial string cannot carry it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.phone.begin(), c.phone.end()));
    const Outcome out = RunGsmSheet({}, L"", L"", true, [&](Driver& d) {
      d.TypeText(IDC_GSM_PHONE, c.phone);
      d.Ok();
      ASSERT_TRUE(d.WaitForMessageBox(c.message));
      d.Answer(IDOK);
      ASSERT_TRUE(d.WaitForTop(ui::WindowKind::PropertySheet, "the GSM sheet, still open"));
      d.Cancel();
    });
    // The result comes from the Cancel at the end of the script, which shows that the refused OK
    // did not close the sheet.
    EXPECT_EQ(out.result, IDCANCEL);
    CGsmList list;
    EXPECT_EQ(list.Count(), 0);
  }
}

}  // namespace
}  // namespace links
