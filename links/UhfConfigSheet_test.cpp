/*
 * Drives the UHF sheet through its two pages on a fake receiver and compares the calls it sends,
 * as text and in order, along with what the dialog shows. UhfRun joins the fake, the sheet and the
 * noted detection pauses; answers are queued before Run, since opening the sheet already queries
 * the radio, and a script then works the controls. A queued answer serves one call, and a query
 * left without one fails, which several cases rely on. The last test checks the plain tables
 * behind ports, list positions, baud rates and port modes.
 */
#include "links/UhfConfigSheet.h"

#include <gtest/gtest.h>

#include "platform/Text.h"
#include "resources/ResourceIds.h"
#include "ui/Loop.h"
#include "ui/testing/SheetTesting.h"

namespace links {
namespace {

using ui::testing::Checked;
using ui::testing::Combo;
using ui::testing::Driver;
using ui::testing::FakeReceiver;
using ui::testing::PageControl;
using ui::testing::ShownOf;

// The order is that of the list, not of the type codes: with no Dorimund (code 2) here, codes from
// 3 on sit one position lower, so Vextal, code 3, is at position 2.
const std::vector<std::wstring> kBuiltInTypes = {L"Pacific Crest PDL",   L"Pacific Crest ADL",    L"Vextal",
                                                 L"License Free Europe", L"License Free America", L"None"};
const std::vector<std::wstring> kExternalTypes = {
    L"Pacific Crest PDL",   L"Pacific Crest ADL",    L"Dorimund", L"Vextal",
    L"License Free Europe", L"License Free America", L"None"};
// The rows that appear and vanish together. Their order matters, because the visible ones are
// compared with this list as a sequence.
const std::initializer_list<int> kAirLinkRows = {
    IDC_UHF_SPEED_LABEL,       IDC_UHF_SPEED,       IDC_UHF_PROTOCOL_LABEL,  IDC_UHF_PROTOCOL,
    IDC_UHF_SENSITIVITY_LABEL, IDC_UHF_SENSITIVITY, IDC_UHF_SENSITIVITY_TEXT};

// What QueryRadioParameters reports, in the order of its outputs.
struct Parameters {
  // Power 0 is a radio that is on and 1 one that is off; mode 0 is the automatic channel and 1 the
  // manual one. Speed and protocol are codes, not list positions.
  int type, power, speed, channel, sensitivity, protocol, mode;
};
void AnswerParameters(FakeReceiver& fake, const Parameters& p) {
  fake.Answer("QueryRadioParameters", 1,
              {p.type, p.power, p.speed, p.channel, p.sensitivity, p.protocol, p.mode});
}

// A sheet on the fake receiver whose detection pause is only noted, in the order of
// the receiver calls.
struct UhfRun {
  // The sheet takes the address of fake, and the pause function uses fake and waits when it is
  // called, so sheet is initialised last and destroyed first; the member order below keeps this.
  explicit UhfRun(bool externalReceiver)
      : external(externalReceiver),
        sheet(&fake, externalReceiver, L"UHF Radio Settings", [this](uint32_t ms) {
          // The pause is noted in the loop for front-ends while it lasts.
          const std::wstring note = ui::Loop::Get().Latest()->busy.waitingFor;
          waits.push_back(
              {fake.Calls().size(), "Wait(" + std::to_string(ms) + ", " + platform::WideToUtf8(note) + ")"});
        }) {
    // Setters succeed unless a test queues another result; queries are left out so that an
    // unanswered one fails.
    for (const char* set : {"RadioOn", "RadioOff", "SetRadioTypeUnknown", "SetRadioType", "SetPortMode",
                            "SetPortBaudRate", "SetRadioParameters"})
      fake.AnswerAlways(set, 1);
  }
  // Opening the Radio page finds a PDL radio, by type query or by detection.
  void AnswerOpeningWithPdl() {
    // On an external receiver the type is the first output of the parameter query. This answer is
    // used up on opening, so the one a test queues next goes to the Settings page.
    if (external)
      AnswerParameters(fake, {0, 0, 3, 0, 0, 1, 0});
    else
      fake.Answer("QueryRadioType", 1, {0});
  }
  INT_PTR Run(const std::function<void(Driver&)>& script) {
    return ui::testing::RunSheet(sheet, [&](Driver& d) {
      ASSERT_TRUE(d.WaitForTop(ui::WindowKind::PropertySheet, "the UHF sheet"));
      script(d);
    });
  }
  // The receiver calls with the pauses in their place.
  std::vector<std::string> Sequence() const {
    std::vector<std::string> calls = ui::testing::ReceiverCalls(fake);
    // Inserting from the last pause back keeps the earlier indices valid. A pause noted after two
    // calls goes to index 2, between SetRadioTypeUnknown and the parameter query; the min keeps an
    // index from passing the end.
    for (auto it = waits.rbegin(); it != waits.rend(); ++it)
      calls.insert(calls.begin() + static_cast<long>(std::min(it->first, calls.size())), it->second);
    return calls;
  }
  // The calls from the `from`-th on.
  std::vector<std::string> SequenceFrom(size_t from) const {
    // The index counts pauses too, so it has to come from the size of Sequence(). A value past the
    // end gives an empty list.
    std::vector<std::string> all = Sequence();
    return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
  }

  bool external;
  FakeReceiver fake;
  std::vector<std::pair<size_t, std::string>> waits;
  CUhfConfigSheet sheet;
};

// 0 is Radio, 1 is Settings. The sheet must be the top window, so an open message box has to be
// answered first.
int ActivePage(Driver& d) { return ui::StateOf<ui::SheetState>(*d.Latest()->Top())->active; }

TEST(UhfTypePage, OpeningPowersTheRadioAndReadsItsTypeOnItsPort) {
  struct Case {
    const char* name;
    bool external;
    std::function<void(FakeReceiver&)> answers;
    std::vector<std::string> calls;
    int typePosition;
    int baudPosition;
  };
  // The type code is turned into a list position: 5 shows at 4 because the built-in list has no
  // Dorimund, and code 2 falls on 1, the ADL entry. Position 5 of the rate list is 9600, the
  // fallback when the rate query fails or reports no known code.
  const Case cases[] = {
      {"built-in receiver, License Free America at position 4",
       false,
       [](FakeReceiver& f) {
         f.Answer("QueryRadioType", 1, {5});
         f.Answer("QueryPortBaudRate", 1, {7});
       },
       {"RadioOn()", "QueryRadioType(1)", "QueryPortBaudRate(1)"},
       4,
       7},
      {"built-in receiver, a reported Dorimund shows at position 1",
       false,
       [](FakeReceiver& f) { f.Answer("QueryRadioType", 1, {2}); },
       {"RadioOn()", "QueryRadioType(1)", "QueryPortBaudRate(1)"},
       1,
       5},
      {"failed type query: None, and 9600 when the rate is not told",
       false,
       [](FakeReceiver&) {},
       {"RadioOn()", "QueryRadioType(1)", "QueryPortBaudRate(1)"},
       5,
       5},
      {"an unknown radio leaves the first type",
       false,
       [](FakeReceiver& f) {
         f.Answer("QueryRadioType", 1, {7});
         f.Answer("QueryPortBaudRate", 1, {12});  // not a rate code: 9600 stays
       },
       {"RadioOn()", "QueryRadioType(1)", "QueryPortBaudRate(1)"},
       0,
       5},
      {"external receiver, PDL on port D: detection, the pause, the parameter query",
       true,
       [](FakeReceiver& f) {
         AnswerParameters(f, {0, 0, 3, 2, 0, 1, 0});
         f.Answer("QueryPortBaudRate", 1, {6});
       },
       {"RadioOn()", "SetRadioTypeUnknown()", "Wait(5000, RadioDetection)", "QueryRadioParameters(3)",
        "QueryPortBaudRate(3)"},
       0,
       6},
      {"external receiver, ADL found on port D is selected but the rate is still read on D",
       true,
       [](FakeReceiver& f) {
         AnswerParameters(f, {1, 0, 3, 2, 0, 1, 0});
       },
       {"RadioOn()", "SetRadioTypeUnknown()", "Wait(5000, RadioDetection)", "QueryRadioParameters(3)",
        "QueryPortBaudRate(3)"},
       1,
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UhfRun run(c.external);
    c.answers(run.fake);
    INT_PTR result = run.Run([&](Driver& d) {
      const auto* top = d.Latest()->Top();
      EXPECT_EQ(top->text, L"UHF Radio Settings");
      EXPECT_EQ(ui::StateOf<ui::SheetState>(*top)->pages, (std::vector<std::wstring>{L"Radio", L"Settings"}));
      ui::ComboState types = Combo(d, IDC_UHF_TYPE);
      EXPECT_EQ(types.items, c.external ? kExternalTypes : kBuiltInTypes);
      EXPECT_EQ(types.selected, c.typePosition);
      EXPECT_EQ(Combo(d, IDC_UHF_BAUD).selected, c.baudPosition);
      d.Cancel();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(run.Sequence(), c.calls);  // Cancel sends nothing further
  }
}

TEST(UhfTypePage, LeavingSetsPortModeThenTypeThenAChangedBaudRate) {
  struct Case {
    const char* name;
    bool external;
    int position;  // chosen in the type list; -1 keeps the reported type
    int baud;      // chosen baud position; -1 keeps the preselection
    int baudShown;
    std::vector<std::string> calls;  // from leaving the page on
  };
  // Type, port and rate follow from the choice: Dorimund at position 2 is code 2 on port A (0) and
  // gets mode 1 and rate 7. A built-in receiver uses port 1, and position 3 there sends code 4,
  // Europe. The type is sent even when nothing was changed; the rate goes out after a new type or
  // rate was chosen, except for None. The two queries at the end are the Settings page reading the
  // radio.
  const Case cases[] = {
      {"Dorimund: port A to RS-422 before the type",
       true,
       2,
       -1,
       7,
       {"SetPortMode(0, 1)", "SetRadioType(0, 2)", "SetPortBaudRate(0, 7, 0)", "QueryRadioParameters(0)",
        "QueryRadioChannels(0)"}},
      {"ADL: port A to RS-232",
       true,
       1,
       -1,
       7,
       {"SetPortMode(0, 0)", "SetRadioType(0, 1)", "SetPortBaudRate(0, 7, 0)", "QueryRadioParameters(0)",
        "QueryRadioChannels(0)"}},
      {"Vextal on port D: no port mode",
       true,
       3,
       -1,
       7,
       {"SetRadioType(3, 3)", "SetPortBaudRate(3, 7, 0)", "QueryRadioParameters(3)",
        "QueryRadioChannels(3)"}},
      {"License Free Europe preselects 9600",
       false,
       3,
       -1,
       5,
       {"SetRadioType(1, 4)", "SetPortBaudRate(1, 5, 0)", "QueryRadioParameters(1)",
        "QueryRadioChannels(1)"}},
      {"License Free America preselects 9600",
       false,
       4,
       -1,
       5,
       {"SetRadioType(1, 5)", "SetPortBaudRate(1, 5, 0)", "QueryRadioParameters(1)",
        "QueryRadioChannels(1)"}},
      {"a type, then another rate",
       false,
       1,
       9,
       9,
       {"SetRadioType(1, 1)", "SetPortBaudRate(1, 9, 0)", "QueryRadioParameters(1)",
        "QueryRadioChannels(1)"}},
      {"only the rate changed",
       false,
       -1,
       2,
       2,
       {"SetRadioType(1, 0)", "SetPortBaudRate(1, 2, 0)", "QueryRadioParameters(1)",
        "QueryRadioChannels(1)"}},
      {"nothing changed: the type only",
       false,
       -1,
       -1,
       8,
       {"SetRadioType(1, 0)", "QueryRadioParameters(1)", "QueryRadioChannels(1)"}},
      {"None: no rate, and the Settings page stays closed", false, 5, -1, 8, {"SetRadioType(1, 6)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UhfRun run(c.external);
    run.AnswerOpeningWithPdl();
    // 8 is no type's preselection, so a 5 or 7 shown later proves that the choice of type set it.
    run.fake.Answer("QueryPortBaudRate", 1, {8});
    // The answer for the Settings page names the type just applied, as a receiver would; -1 stands
    // for the PDL found on opening, code 0.
    const int chosen = c.position < 0 ? 0 : RadioTypeAtPosition(c.position, c.external);
    AnswerParameters(run.fake, {chosen, 1, 3, 0, 0, 1, 0});
    size_t opened = 0;
    run.Run([&](Driver& d) {
      // Taken inside the script, after the opening calls, so the comparison below begins with
      // those of leaving the page.
      opened = run.Sequence().size();
      if (c.position >= 0) d.SelectItem(IDC_UHF_TYPE, c.position);
      if (c.baud >= 0) d.SelectItem(IDC_UHF_BAUD, c.baud);
      EXPECT_EQ(Combo(d, IDC_UHF_BAUD).selected, c.baudShown);
      d.ChangeTab(1);
      // A single expected call is the None case, where the move to Settings is refused and the
      // Radio page stays active.
      EXPECT_EQ(ActivePage(d), c.calls.size() > 1 ? 1 : 0);
      d.Cancel();
    });
    EXPECT_EQ(run.SequenceFrom(opened), c.calls);
  }
}

TEST(UhfSettingsPage, ShowsTheListsOfTheReportedType) {
  // A list as shown: its texts and the selected position.
  struct Shown {
    std::vector<std::wstring> items;
    int selected = -1;
  };
  struct Case {
    const char* name;
    bool external;
    int chosenType;  // position in the type list before moving on (-1: as read)
    Parameters reported;
    int channelCount;                   // from QueryRadioChannels; 0: the query fails
    Shown channels, speeds, protocols;  // no speeds: the air link rows are hidden
    int sensitivity;
    int turnOn;  // -1 hidden, else the check
  };
  // The arguments are the first label and the number of channels: 0 to 15, and 1 to 32.
  const std::vector<std::wstring> k16 = ChannelTexts(0, 16), kAdl32 = ChannelTexts(1, 32);
  const std::vector<std::wstring> kPdlSpeeds = {L"4800", L"9600", L"19200"},
                                  kPdlProtocols = {L"Transparent", L"TRIMTALK", L"VRTP"},
                                  kAdlSpeeds = {L"4800", L"8000", L"9600", L"16000", L"19200"},
                                  kAdlProtocols = {L"Transparent", L"TRIMTALK", L"VRTP", L"SATEL"};
  // Reported codes are looked up in the type's own list. For PDL, speed code 3 is 9600 at position
  // 1 and 5 is 19200 at position 2; code 1 is not in the list and falls to position 0. Protocol
  // codes start at 1, so code 2 is TRIMTALK at position 1. Channel 40 of 16 gives position 15.
  // When the channel query fails, the type decides the count: sixteen for Vextal and Dorimund,
  // three for License Free Europe.
  const Case cases[] = {
      {"PDL with a speed code its list has not: the first speed",
       false,
       -1,
       {0, 0, 1, 7, 2, 2, 0},
       16,
       {k16, 7},
       {kPdlSpeeds, 0},
       {kPdlProtocols, 1},
       2,
       1},
      {"Vextal with VRTP offers only 4800",
       false,
       2,
       {3, 1, 3, 3, 3, 3, 1},
       0,
       {k16, 3},
       {{L"4800"}, 0},
       {{L"Transparent", L"Not used", L"VRTP"}, 2},
       3,
       0},
      {"ADL channels are labelled from 1 and the reported channel is the position",
       false,
       1,
       {1, 0, 4, 4, 1, 4, 0},
       32,
       {kAdl32, 4},
       {kAdlSpeeds, 3},
       {kAdlProtocols, 3},
       1,
       1},
      {"License Free Europe: three channels, no air link rows",
       false,
       3,
       {4, 0, 3, 1, 0, 1, 0},
       0,
       {{L"0", L"1", L"2"}, 1},
       {},
       {},
       0,
       1},
      {"a channel beyond the list is cut to the last",
       false,
       -1,
       {0, 0, 3, 40, 0, 1, 0},
       16,
       {k16, 15},
       {kPdlSpeeds, 1},
       {kPdlProtocols, 0},
       0,
       1},
      {"external receiver, ADL on port A: no Turn on box",
       true,
       1,
       {1, 0, 5, 0, 0, 1, 1},
       32,
       {kAdl32, 0},
       {kAdlSpeeds, 4},
       {kAdlProtocols, 0},
       0,
       -1},
      {"external receiver, PDL on port D: the box shows",
       true,
       -1,
       {0, 0, 5, 9, 0, 1, 1},
       16,
       {k16, 9},
       {kPdlSpeeds, 2},
       {kPdlProtocols, 0},
       0,
       1},
      {"Dorimund: no air link rows, sixteen channels by default",
       true,
       2,
       {2, 1, 3, 12, 0, 1, 0},
       0,
       {k16, 12},
       {},
       {},
       0,
       -1},
  };
  const wchar_t* const kSensitivityNames[] = {L"Low", L"Medium", L"High", L"Off"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UhfRun run(c.external);
    run.AnswerOpeningWithPdl();
    AnswerParameters(run.fake, c.reported);
    if (c.channelCount > 0) run.fake.Answer("QueryRadioChannels", 1, {c.channelCount});
    run.Run([&](Driver& d) {
      if (c.chosenType >= 0) d.SelectItem(IDC_UHF_TYPE, c.chosenType);
      d.ChangeTab(1);
      ASSERT_EQ(ActivePage(d), 1);
      auto expectShown = [&](int id, const Shown& want) {
        ui::ComboState combo = Combo(d, id);
        EXPECT_EQ(combo.items, want.items) << id;
        EXPECT_EQ(combo.selected, want.selected) << id;
      };
      expectShown(IDC_UHF_CHANNEL, c.channels);
      const bool airLinkRows = !c.speeds.items.empty();
      // All seven rows or none: a single row left visible or hidden by itself fails here.
      EXPECT_EQ(ShownOf(d, kAirLinkRows), airLinkRows ? std::vector<int>(kAirLinkRows) : std::vector<int>{});
      if (airLinkRows) {
        expectShown(IDC_UHF_SPEED, c.speeds);
        expectShown(IDC_UHF_PROTOCOL, c.protocols);
        // Kept in a variable because slider points into it; a temporary would be gone by the next
        // line.
        const ui::WindowState sliderWindow = PageControl(d, IDC_UHF_SENSITIVITY);
        const auto* slider = ui::StateOf<ui::SliderState>(sliderWindow);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->min, 0);
        EXPECT_EQ(slider->max, 3);
        EXPECT_EQ(slider->position, c.sensitivity);
        EXPECT_EQ(PageControl(d, IDC_UHF_SENSITIVITY_TEXT).text, kSensitivityNames[c.sensitivity]);
      }
      EXPECT_EQ(PageControl(d, IDC_UHF_TURN_ON).visible, c.turnOn >= 0);
      // The check is compared where the box is visible: on a built-in receiver, or on an external
      // one whose radio is on port D. On port A the box is hidden.
      if (c.turnOn >= 0) {
        EXPECT_EQ(Checked(d, IDC_UHF_TURN_ON), c.turnOn == 1);
      }
      d.Cancel();
    });
  }
}

TEST(UhfSettingsPage, VextalProtocolRebuildsTheSpeedsAndTheSliderNamesItsPosition) {
  UhfRun run(false);
  run.fake.Answer("QueryRadioType", 1, {3});
  AnswerParameters(run.fake, {3, 0, 1, 0, 0, 1, 0});  // 7600, transparent
  run.Run([&](Driver& d) {
    d.ChangeTab(1);
    EXPECT_EQ(Combo(d, IDC_UHF_SPEED).selected, 1);
    // VRTP leaves a single speed, so the 7600 at position 1 has no place and the selection goes to
    // 0.
    d.SelectItem(IDC_UHF_PROTOCOL, 2);  // VRTP
    EXPECT_EQ(Combo(d, IDC_UHF_SPEED).items, std::vector<std::wstring>{L"4800"});
    EXPECT_EQ(Combo(d, IDC_UHF_SPEED).selected, 0);
    d.SelectItem(IDC_UHF_PROTOCOL, 1);  // not used
    EXPECT_EQ(Combo(d, IDC_UHF_SPEED).items, (std::vector<std::wstring>{L"4800", L"7600", L"9600"}));
    d.SelectItem(IDC_UHF_SPEED, 2);
    // Both protocols offer the same three speeds, so rebuilding the list must not reset the 9600.
    d.SelectItem(IDC_UHF_PROTOCOL, 0);  // transparent: the speed chosen stays
    EXPECT_EQ(Combo(d, IDC_UHF_SPEED).selected, 2);
    for (auto [position, text] : {std::pair{3, L"Off"}, {1, L"Medium"}, {2, L"High"}, {0, L"Low"}}) {
      d.SliderMoved(IDC_UHF_SENSITIVITY, position);
      EXPECT_EQ(PageControl(d, IDC_UHF_SENSITIVITY_TEXT).text, text);
    }
    d.SliderMoved(IDC_UHF_SENSITIVITY, 2);
    d.SelectItem(IDC_UHF_PROTOCOL, 2);
    d.Ok();
  });
  // The arguments are port, type, speed, channel, sensitivity, protocol and mode. Speed is 0
  // because the return to VRTP took the 9600 away again, and protocol 3 is VRTP; mode 0 follows
  // from the box, checked because power was reported as 0.
  EXPECT_EQ(run.fake.CallsOf("SetRadioParameters").back().text, "SetRadioParameters(1, 3, 0, 0, 2, 3, 0)");
}

TEST(UhfSettingsPage, OkWritesTheParametersWithThePowerTheBoxSays) {
  struct Case {
    const char* name;
    bool external;
    int chosenType;
    Parameters reported;
    std::function<void(Driver&)> edit;
    std::vector<std::string> calls;  // from leaving the Radio page on
  };
  // The box decides mode and power: the first case reports mode 1, but with the box checked 0 is
  // sent. RadioOn comes before the parameters and RadioOff after them, so the radio is powered
  // while they are written. Where the box is hidden, the reported mode goes back unchanged and the
  // power is left alone.
  const Case cases[] = {
      {"Turn on checked: automatic channel, the radio on first",
       false,
       -1,
       {0, 0, 3, 5, 1, 2, 1},
       [](Driver&) {},
       {"SetRadioType(1, 0)", "QueryRadioParameters(1)", "QueryRadioChannels(1)", "RadioOn()",
        "SetRadioParameters(1, 0, 3, 5, 1, 2, 0)"}},
      {"Turn on unchecked: manual channel, then the radio off",
       false,
       -1,
       {0, 0, 3, 5, 1, 2, 0},
       [](Driver& d) { d.Check(IDC_UHF_TURN_ON, false); },
       {"SetRadioType(1, 0)", "QueryRadioParameters(1)", "QueryRadioChannels(1)",
        "SetRadioParameters(1, 0, 3, 5, 1, 2, 1)", "RadioOff()"}},
      {"a radio that is off, switched on with the box",
       false,
       -1,
       {0, 1, 0, 5, 0, 1, 1},
       [](Driver& d) {
         // Positions become codes on saving: speed position 2 is code 5, protocol position 2 is
         // code 3, and PDL channel 11 stays 11.
         d.Check(IDC_UHF_TURN_ON, true);
         d.SelectItem(IDC_UHF_CHANNEL, 11);
         d.SelectItem(IDC_UHF_SPEED, 2);
         d.SelectItem(IDC_UHF_PROTOCOL, 2);
       },
       {"SetRadioType(1, 0)", "QueryRadioParameters(1)", "QueryRadioChannels(1)", "RadioOn()",
        "SetRadioParameters(1, 0, 5, 11, 0, 3, 0)"}},
      {"ADL: the channel sent is the position plus 1",
       false,
       1,
       {1, 0, 2, 4, 0, 4, 0},
       [](Driver& d) { d.SelectItem(IDC_UHF_CHANNEL, 9); },
       {"SetRadioType(1, 1)", "SetPortBaudRate(1, 7, 0)", "QueryRadioParameters(1)", "QueryRadioChannels(1)",
        "RadioOn()", "SetRadioParameters(1, 1, 2, 10, 0, 4, 0)"}},
      {"License Free Europe: the channel and the preset codes",
       false,
       3,
       {4, 0, 3, 2, 0, 1, 0},
       [](Driver&) {},
       {"SetRadioType(1, 4)", "SetPortBaudRate(1, 5, 0)", "QueryRadioParameters(1)", "QueryRadioChannels(1)",
        "RadioOn()", "SetRadioParameters(1, 4, 3, 2, 0, 1, 0)"}},
      {"external ADL on port A: no box, the reported channel mode, no power change",
       true,
       1,
       {1, 1, 5, 3, 2, 3, 1},
       [](Driver&) {},
       {"SetPortMode(0, 0)", "SetRadioType(0, 1)", "SetPortBaudRate(0, 7, 0)", "QueryRadioParameters(0)",
        "QueryRadioChannels(0)", "SetRadioParameters(0, 1, 5, 4, 2, 3, 1)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UhfRun run(c.external);
    run.AnswerOpeningWithPdl();
    AnswerParameters(run.fake, c.reported);
    size_t opened = 0;
    INT_PTR result = run.Run([&](Driver& d) {
      opened = run.Sequence().size();
      if (c.chosenType >= 0) d.SelectItem(IDC_UHF_TYPE, c.chosenType);
      d.ChangeTab(1);
      ASSERT_EQ(ActivePage(d), 1);
      c.edit(d);
      d.Ok();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(run.SequenceFrom(opened), c.calls);
  }
}

TEST(UhfConfigSheet, OkBeforeTheSettingsPageWasShownWritesNoRadioParameters) {
  UhfRun run(false);
  run.fake.Answer("QueryRadioType", 1, {4});
  // This type and the one chosen below both preselect code 5, the rate already reported. It is
  // sent all the same, since a new type was chosen.
  run.fake.Answer("QueryPortBaudRate", 1, {5});
  INT_PTR result = run.Run([&](Driver& d) {
    d.SelectItem(IDC_UHF_TYPE, 4);
    // OK on the Radio page applies the type as moving to Settings does, but with no parameters
    // read there is nothing to write.
    d.Ok();
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(run.Sequence(),
            (std::vector<std::string>{"RadioOn()", "QueryRadioType(1)", "QueryPortBaudRate(1)",
                                      "SetRadioType(1, 5)", "SetPortBaudRate(1, 5, 0)"}));
}

TEST(UhfConfigSheet, FailedReadKeepsTheSettingsPageClosedAndOkWritesNothing) {
  UhfRun run(false);
  run.fake.Answer("QueryRadioType", 1, {0});
  // Queued once, so the second showing of the page finds no answer and fails.
  AnswerParameters(run.fake, {0, 0, 3, 5, 0, 1, 0});
  INT_PTR result = run.Run([&](Driver& d) {
    d.ChangeTab(1);
    ASSERT_EQ(ActivePage(d), 1);
    d.ChangeTab(0);
    d.ChangeTab(1);  // the second read fails
    ASSERT_TRUE(d.WaitForMessageBox(L"Unable to read radio parameters from receiver!"));
    d.Answer(IDOK);
    EXPECT_EQ(ActivePage(d), 0);
    // The first read succeeded, but the failed one counts: values from the earlier read must not
    // be written.
    d.Ok();
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(run.sheet.SettingsPage().ReadFailed());
  EXPECT_EQ(run.fake.Count("QueryRadioParameters"), 2);
  EXPECT_EQ(run.fake.Count("SetRadioParameters"), 0);
}

TEST(UhfConfigSheet, FailedSaveIsSaidAndTheSheetStillCloses) {
  UhfRun run(false);
  run.fake.Answer("QueryRadioType", 1, {0});
  AnswerParameters(run.fake, {0, 0, 3, 5, 0, 1, 0});
  // The queued 0 is used before the standing success set by UhfRun.
  run.fake.Answer("SetRadioParameters", 0);
  INT_PTR result = run.Run([&](Driver& d) {
    d.ChangeTab(1);
    d.Ok();
    ASSERT_TRUE(d.WaitForMessageBox(L"Unable to save radio parameters to receiver!"));
    d.Answer(IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(run.fake.Count("SetRadioParameters"), 1);
}

TEST(UhfRadioTables, PortsPositionsAndBaudPreselection) {
  struct Case {
    int type;
    int builtInPosition, externalPosition;
    int externalPort;
    int baud;
    int portMode;
  };
  // One row for each type code, 0 to 6. External ports are 3 for PDL, Vextal and None and 0 for
  // the others. The port mode is given by type alone: Vextal has 1 here, although no mode is sent
  // for it on port D.
  const Case cases[] = {
      {0, 0, 0, 3, 7, 0}, {1, 1, 1, 0, 7, 0}, {2, 1, 2, 0, 7, 1}, {3, 2, 3, 3, 7, 1},
      {4, 3, 4, 0, 5, 0}, {5, 4, 5, 0, 5, 0}, {6, 5, 6, 3, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(PositionOfRadioType(c.type, false), c.builtInPosition);
    EXPECT_EQ(PositionOfRadioType(c.type, true), c.externalPosition);
    EXPECT_EQ(RadioTypeAtPosition(c.externalPosition, true), c.type);
    // Code 2 shares position 1 with ADL in the built-in list, and going back from that position
    // gives 1.
    if (c.type != 2) {
      EXPECT_EQ(RadioTypeAtPosition(c.builtInPosition, false), c.type);
    }
    EXPECT_EQ(RadioPortFor(c.type, false), 1);
    EXPECT_EQ(RadioPortFor(c.type, true), c.externalPort);
    EXPECT_EQ(PreselectedBaudCode(c.type), c.baud);
    EXPECT_EQ(PortModeFor(c.type), c.portMode);
  }
}

}  // namespace
}  // namespace links
