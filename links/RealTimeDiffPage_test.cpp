/*
 * Runs the real Differential Mode sheet against a scripted receiver and checks what the user sees,
 * which receiver operations are called and which settings come out. Each test fills a Rig with
 * answers, then passes Run a script that selects rows, presses buttons and waits for windows. The
 * recorded calls are compared as whole lists, so an extra, missing or reordered operation fails a
 * test. The wait helpers are needed because sheets, message boxes and button texts change only as
 * the dialog handles the input.
 */
#include "links/RealTimeDiffPage.h"

#include <gtest/gtest.h>

#include <map>

#include "links/DiffModeSheet.h"
#include "links/LinksTestSupport.h"
#include "resources/ResourceIds.h"

namespace links {
namespace {

using testing::Driver;
using testing::FakeReceiver;
using ui::testing::ReceiverCalls;
using Calls = std::vector<std::string>;

// The tear-down that every confirmed link starts with, after rover mode.
const Calls kRover = {"SetRtkMode(1)"};
// The call that stops the position output, as the fake records it. It appears in each tear-down of
// a network link by NTRIP and includes the interval of 5, which is passed even when switching off.
const std::string kGgaOff = "SetNmeaMessage(4, 2, false, 5)";

const ui::WindowState* WaitForDiffPage(Driver& d) {
  return d.WaitForTop(ui::WindowKind::PropertySheet, "the Differential Mode sheet");
}

// A failed ASSERT_TRUE returns from this helper only, so the calling script goes on to its next
// step. The caption is narrowed character by character for the failure text, which suits plain
// ASCII captions.
void WaitForCaption(Driver& d, const std::wstring& caption) {
  ASSERT_TRUE(d.WaitFor([&](const ui::Snapshot& s) { return s.Top() && s.Top()->text == caption; },
                        "the window " + std::string(caption.begin(), caption.end())));
}

std::wstring Button(Driver& d) { return d.Control(IDC_LINK_ACTION).text; }
// Gives -2 when the control has no list state, which differs from the -1 a list view reports for
// no mark.
int Mark(Driver& d) {
  const ui::WindowState list = d.Control(IDC_LINK_LIST);
  const auto* state = ui::StateOf<ui::ListViewState>(list);
  return state ? state->selectionMark : -2;
}
// Waits until the button reads `text` (the page updates it when an action ends).
bool ButtonBecomes(Driver& d, const std::wstring& text) {
  return d.WaitFor(
             [&](const ui::Snapshot& s) {
               // Another window may be on top while an action runs. One without the action button
               // counts as "not yet", so the wait goes on until the page is back with the expected
               // text.
               const ui::WindowState* top = s.Top();
               const ui::WindowState* button = top ? ui::testing::FindAny(*top, IDC_LINK_ACTION) : nullptr;
               return button && button->text == text;
             },
             "the button text") != nullptr;
}

// Holds the inputs and results of one run. Tests change settings, fake and sheets before Run and
// read out, gsmPin and gsmPhone after it. Loops make a new Rig for each case, so answers and
// recorded calls do not carry over.
struct Rig {
  explicit Rig(bool external = false) {
    settings.isExternalGps = external;
    fake.AnswerAlways("SetRtkMode", 1);
  }
  INT_PTR Run(const std::function<void(Driver&)>& script) {
    CDiffModeSheet sheet(&fake, sheets);
    sheet.Page().SetSettings(settings);
    const INT_PTR result = ui::testing::RunSheet(sheet, script);
    // Copied while the sheet still exists, since it is local to this function. The copies are made
    // after OK and Cancel alike, so they show the page's working values rather than what a caller
    // would accept.
    out = sheet.Page().Settings();
    gsmPin = sheet.Page().GsmPin();
    gsmPhone = sheet.Page().GsmPhone();
    return result;
  }
  // Records, for each operation, whether the wait cursor was on when it was called.
  void WatchBusy(std::initializer_list<const char*> operations) {
    // The name is copied into each callback, which also holds this Rig's address, so the Rig must
    // stay in place while the fake can call it. A repeated operation overwrites its earlier value.
    for (const char* op : operations)
      fake.OnCall(op, [this, name = std::string(op)] { busyDuring[name] = ui::Loop::Get().Busy(); });
  }
  testing::OwnDeviceRoot root;
  FakeReceiver fake;
  // Looking up an operation that was not called gives false. A check for true therefore also
  // proves the call was made; a check for false does not.
  std::map<std::string, bool> busyDuring;
  testing::TestLinkSheets sheets;
  CorrectionLinkSettings settings;
  CorrectionLinkSettings out;
  std::wstring gsmPin, gsmPhone;
};

// Checks how the first receiver answers choose the row, button text, flags and protocol. The
// script only looks and presses OK, so the calls listed are those made on opening.
TEST(RealTimeDiffPage, OpensOnTheLinkTheReceiverReportsUp) {
  struct Case {
    const char* name;
    int queryResult;
    bool ip;
    int state;
    int mountResult;
    std::wstring mountPoint;
    int mark;
    std::wstring button;
    bool gsm, ntrip, directIp;
    int protocol;
    Calls calls;
  };
  // The mount point is asked for only when the modem is online with the IP protocol, hence the two
  // lists.
  const Calls both = {"QueryModemStateAndProtocol()", "QueryMountPoint()"};
  const Calls one = {"QueryModemStateAndProtocol()"};
  // The numbers after the query result are the modem state: 5 is online. With state 4 the page
  // stays on row 0 with "Settings..." and no flag, even though the query succeeded.
  const Case cases[] = {
      {"data call up", 1, false, 5, 0, L"", 1, L"Hang Up", true, false, false, 1, one},
      {"IP up, mount point OFF", 1, true, 5, 1, L"OFF", 2, L"Disconnect", false, false, true, 0, both},
      {"IP up, mount point query fails", 1, true, 5, 0, L"", 2, L"Disconnect", false, false, true, 0, both},
      {"IP up, mount point empty", 1, true, 5, 1, L"", 2, L"Disconnect", false, false, true, 0, both},
      {"IP up with a mount point", 1, true, 5, 1, L"MP1", 2, L"Disconnect", false, true, false, 1, both},
      {"modem dialing", 1, false, 4, 1, L"", 0, L"Settings...", false, false, false, 1, one},
      {"IP modem not connected", 1, true, 3, 1, L"", 0, L"Settings...", false, false, false, 1, one},
      {"query fails", 0, false, 5, 1, L"", 0, L"Settings...", false, false, false, 1, one},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    // Starting from NTRIP shows that a Direct IP link really changes the protocol to 0, while the
    // cases without an IP link keep 1.
    rig.settings.networkProtocol = 1;
    // Connected flags of the store are never copied in.
    rig.settings.dialGsm = rig.settings.connectNtrip = rig.settings.connectIp = true;
    rig.fake.Answer("QueryModemStateAndProtocol", c.queryResult, {c.ip, c.state});
    rig.fake.Answer("QueryMountPoint", c.mountResult, {c.mountPoint});
    rig.WatchBusy({"QueryModemStateAndProtocol"});
    rig.Run([&](Driver& d) {
      ASSERT_TRUE(WaitForDiffPage(d));
      const auto* top = d.Latest()->Top();
      EXPECT_EQ(top->text, L"");
      EXPECT_EQ(ui::StateOf<ui::SheetState>(*top)->pages, std::vector<std::wstring>{L"Link"});
      const auto list = d.Control(IDC_LINK_LIST);
      const auto& items = std::get<ui::ListViewState>(list.state).items;
      // The fifth row is missing because no computer link was given to the page.
      ASSERT_EQ(items.size(), 4u);
      EXPECT_EQ(items[0].texts[0], L"UHF Radio");
      EXPECT_EQ(items[1].texts[0], L"GSM (CSD) Modem");
      EXPECT_EQ(items[2].texts[0], L"Network Connection");
      EXPECT_EQ(items[3].texts[0], L"Other External Device");
      EXPECT_EQ(Mark(d), c.mark);
      EXPECT_EQ(Button(d), c.button);
      d.Ok();
    });
    EXPECT_EQ(ReceiverCalls(rig.fake), c.calls);
    EXPECT_TRUE(rig.busyDuring["QueryModemStateAndProtocol"]) << "the wait cursor shows";
    EXPECT_EQ(rig.out.dialGsm, c.gsm);
    EXPECT_EQ(rig.out.connectNtrip, c.ntrip);
    EXPECT_EQ(rig.out.connectIp, c.directIp);
    EXPECT_EQ(rig.out.networkProtocol, c.protocol);
  }
}

// With a data call up, row 1 offers to hang up while the network row still offers to connect: each
// text depends on the flags of its own link.
TEST(RealTimeDiffPage, ButtonFollowsTheSelectedLinkAndItsFlags) {
  Rig rig;
  rig.fake.Answer("QueryModemStateAndProtocol", 1, {false, 5});
  rig.Run([&](Driver& d) {
    ASSERT_TRUE(WaitForDiffPage(d));
    const std::wstring expected[] = {L"Settings...", L"Hang Up", L"Connect...", L"Settings..."};
    // The page opens on row 1, so starting elsewhere and ending there makes each step a real
    // change of selection. The expected texts are indexed by row, not by step.
    for (int item : {0, 2, 3, 1}) {
      d.SelectItem(IDC_LINK_LIST, item);
      EXPECT_EQ(Button(d), expected[item]) << item;
    }
    d.Cancel();
  });
}

// Runs the hang-up once accepted and once refused. Only the accepted one clears the flag and
// brings back "Dial...".
TEST(RealTimeDiffPage, HangUpNeverShowsTheSheetAndAFailedOneKeepsTheCall) {
  for (int hangUp : {1, 0}) {
    SCOPED_TRACE(hangUp);
    Rig rig;
    rig.fake.Answer("QueryModemStateAndProtocol", 1, {false, 5});
    rig.fake.Answer("QueryGsmParameters", 1, {std::wstring(L"1234"), std::wstring(L"0123456")});
    rig.fake.Answer("DisableModemAutoDial", hangUp);
    rig.Run([&](Driver& d) {
      ASSERT_TRUE(WaitForDiffPage(d));
      ASSERT_EQ(Button(d), L"Hang Up");
      d.Click(IDC_LINK_ACTION);
      EXPECT_TRUE(ButtonBecomes(d, hangUp ? L"Dial..." : L"Hang Up"));
      EXPECT_EQ(d.Latest()->Top()->text, L"") << "no GSM sheet on top";
      d.Ok();
    });
    // The GSM values are read before the hang-up, which is why the number is known afterwards
    // although no sheet was shown. Rover mode is not set, as no new link is started.
    EXPECT_EQ(ReceiverCalls(rig.fake),
              (Calls{"QueryModemStateAndProtocol()", "QueryGsmParameters()", "DisableModemAutoDial()"}));
    EXPECT_EQ(rig.out.dialGsm, hangUp == 0);
    EXPECT_EQ(rig.gsmPhone, L"0123456");
  }
}

// The receiver gives no GSM values and none are typed, so the sheet is confirmed with an empty
// number.
TEST(RealTimeDiffPage, GsmWithAnEmptyNumberInitialisesTheModemAndDialsNothing) {
  Rig rig;
  rig.Run([&](Driver& d) {
    ASSERT_TRUE(WaitForDiffPage(d));
    d.SelectItem(IDC_LINK_LIST, 1);
    EXPECT_EQ(Button(d), L"Dial...");
    d.Click(IDC_LINK_ACTION);
    WaitForCaption(d, L"GSM Modem Settings");
    d.Ok();
    ASSERT_TRUE(WaitForDiffPage(d));
    EXPECT_TRUE(ButtonBecomes(d, L"Dial..."));
    EXPECT_FALSE(d.Latest()->Top()->kind == ui::WindowKind::MessageBox);
    d.Ok();
  });
  // Neither SetGsmParameters nor EnableModemAutoDial is in the list: both depend on a number. The
  // modem is still prepared for data calls.
  EXPECT_EQ(
      ReceiverCalls(rig.fake),
      (Calls{"QueryModemStateAndProtocol()", "QueryGsmParameters()", "SetRtkMode(1)", "DirectIpOff()",
             "DisconnectMountPoint()", kGgaOff, "RadioOff()", "SetModemCsdProtocol()", "InitializeModem()"}));
  EXPECT_FALSE(rig.out.dialGsm);
}

// Follows a confirmed GSM sheet through initialisation, dial and the state the dialing dialog
// reads. Each case ends either connected, or with a message and the button back at "Dial...".
TEST(RealTimeDiffPage, GsmDialsAndTheDialingDialogDecides) {
  struct Case {
    const char* name;
    int initialised;     // InitializeModem's result
    int dial;            // EnableModemAutoDial's result
    int stateAfterDial;  // what the dialing dialog's first tick reads
    int failure;         // what GetLinkFailure reports afterwards
    bool connected;
    std::wstring message;  // empty: none
  };
  const std::wstring unable = L"Unable to dial!";
  // A busy line and a lost carrier both leave state 0 and differ only in the failure code, which
  // picks the second line of the message. The two cases with a failed initialisation differ in
  // that code as well: only the refused PIN prevents the dial.
  const Case cases[] = {
      {"connects", 1, 1, 5, 0, true, L""},
      {"modem reports a failure", 1, 1, 1, 0, false, unable},
      {"dial command fails", 1, 0, 0, 0, false, unable},
      {"the line is busy", 1, 1, 0, receiver::kLinkLineBusy, false,
       unable + L"\nThe line is busy: try again later."},
      {"no carrier", 1, 1, 0, receiver::kLinkNoCarrier, false,
       unable + L"\nThe call carried no data (no carrier): check that the number is a data line."},
      {"initialising fails for another reason: dials all the same", 0, 1, 5, receiver::kLinkFailureUnknown,
       true, L""},
      {"the SIM card refuses the PIN: no dial", 0, 1, 5, receiver::kLinkPinRefused, false,
       unable + L"\nThe SIM card refused the PIN: check the PIN Code."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(/*external=*/true);
    for (const char* op : {"DirectIpOff", "DisconnectMountPoint", "SetNmeaMessage", "RadioOff",
                           "SetModemCsdProtocol", "SetGsmParameters"})
      rig.fake.AnswerAlways(op, 1);
    rig.fake.Answer("InitializeModem", c.initialised);
    rig.fake.Answer("EnableModemAutoDial", c.dial);
    // State 5 ends the dialing dialog as connected; 0 and 1 end it as failed. One reading is
    // enough, as the expected calls show.
    rig.fake.AnswerAlways("QueryModemState", 1, {c.stateAfterDial});
    rig.fake.AnswerAlways("GetLinkFailure", c.failure);
    rig.WatchBusy({"SetRtkMode", "SetGsmParameters", "EnableModemAutoDial"});
    rig.Run([&](Driver& d) {
      ASSERT_TRUE(WaitForDiffPage(d));
      d.SelectItem(IDC_LINK_LIST, 1);
      d.Click(IDC_LINK_ACTION);
      WaitForCaption(d, L"GSM Modem Settings");
      d.TypeText(IDC_GSM_PHONE, L"0123");
      d.TypeText(IDC_GSM_PIN, L"1234");
      d.Ok();
      // The message must be answered before the page is on top again with its new button text.
      if (!c.message.empty()) {
        ASSERT_TRUE(d.WaitForMessageBox(c.message));
        d.Answer(IDOK);
      }
      EXPECT_TRUE(ButtonBecomes(d, c.connected ? L"Hang Up" : L"Dial..."));
      d.Ok();
    });
    // The PIN reaches the modem before it is initialised, which unlocks the SIM card with it.
    Calls expected = {"QueryModemStateAndProtocol()",
                      "QueryGsmParameters()",
                      "SetRtkMode(1)",
                      "DirectIpOff()",
                      "DisconnectMountPoint()",
                      kGgaOff,
                      "RadioOff()",
                      "SetModemCsdProtocol()",
                      "SetGsmParameters(\"1234\", \"0123\")",
                      "InitializeModem()"};
    // A refused PIN ends the list at InitializeModem. Otherwise the dial is added, then one state
    // query if the dial command worked, then a hang-up if the state read was below 2.
    const bool dials = c.failure != receiver::kLinkPinRefused;
    if (dials) expected.push_back("EnableModemAutoDial()");
    if (dials && c.dial) expected.push_back("QueryModemState()");
    // A lost call is hung up, so that the modem can dial again.
    if (dials && c.dial && c.stateAfterDial < 2) expected.push_back("DisableModemAutoDial()");
    EXPECT_EQ(ReceiverCalls(rig.fake), expected);
    EXPECT_TRUE(rig.busyDuring["SetRtkMode"]);
    EXPECT_TRUE(rig.busyDuring["SetGsmParameters"]);
    if (dials) {
      // The dialing dialog shows progress of its own, so the wait cursor has to be gone before the
      // dial starts.
      EXPECT_FALSE(rig.busyDuring["EnableModemAutoDial"]) << "the dial follows the end of the busy sequence";
    }
    EXPECT_EQ(rig.out.dialGsm, c.connected);
    // The typed values are kept in the failed cases too, so the user need not type them again for
    // another try.
    EXPECT_EQ(rig.gsmPin, L"1234");
    EXPECT_EQ(rig.gsmPhone, L"0123");
  }
}

// Starts with NTRIP up and confirms or cancels the UHF sheet. Confirming takes the network link
// down; cancelling must leave it alone.
TEST(RealTimeDiffPage, UhfConfirmedTakesEveryOtherLinkDown) {
  for (bool confirms : {true, false}) {
    SCOPED_TRACE(confirms);
    Rig rig(/*external=*/true);
    rig.sheets.uhfConfirms = confirms;
    rig.fake.Answer("QueryModemStateAndProtocol", 1, {true, 5});
    rig.fake.Answer("QueryMountPoint", 1, {std::wstring(L"MP1")});
    rig.Run([&](Driver& d) {
      ASSERT_TRUE(WaitForDiffPage(d));
      d.SelectItem(IDC_LINK_LIST, 0);
      d.Key(IDC_LINK_LIST, VK_RETURN);  // Enter on the list is the action button
      // Going to the network row makes the button show the flag: "Connect..." after the tear-down,
      // "Disconnect" after a cancelled sheet.
      d.SelectItem(IDC_LINK_LIST, 2);
      EXPECT_EQ(Button(d), confirms ? L"Connect..." : L"Disconnect");
      d.Ok();
    });
    EXPECT_EQ(rig.sheets.uhfRuns, 1);
    EXPECT_TRUE(rig.sheets.uhfExternal);
    // After a cancelled sheet only the two opening queries remain. When confirmed, the modem is
    // switched off last, after both kinds of network link and the position output.
    Calls expected = {"QueryModemStateAndProtocol()", "QueryMountPoint()"};
    if (confirms)
      expected.insert(expected.end(), {"SetRtkMode(1)", "DirectIpOff()", "DisconnectMountPoint()", kGgaOff,
                                       "DisableModemAutoDial()", "ModemOff()"});
    EXPECT_EQ(ReceiverCalls(rig.fake), expected);
    EXPECT_EQ(rig.out.connectNtrip, !confirms);
  }
}

// Takes down both kinds of network link, with the receiver accepting and refusing. A refusal keeps
// "Disconnect" on the button.
TEST(RealTimeDiffPage, NetworkDisconnectsWithoutRunningTheSheet) {
  struct Case {
    const char* name;
    std::wstring mountPoint;  // "" -> Direct IP is up
    int result;
    Calls calls;
    std::wstring button;
  };
  const Case cases[] = {
      {"NTRIP", L"MP1", 1, {kGgaOff, "DisconnectMountPoint()"}, L"Connect..."},
      {"NTRIP fails", L"MP1", 0, {kGgaOff, "DisconnectMountPoint()"}, L"Disconnect"},
      {"Direct IP", L"OFF", 1, {"DirectIpOff()"}, L"Connect..."},
      {"Direct IP fails", L"OFF", 0, {"DirectIpOff()"}, L"Disconnect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.fake.Answer("QueryModemStateAndProtocol", 1, {true, 5});
    // "OFF" makes the page treat the link as Direct IP, so this one answer decides which command
    // the button sends later.
    rig.fake.Answer("QueryMountPoint", 1, {c.mountPoint});
    rig.fake.AnswerAlways("DisconnectMountPoint", c.result);
    rig.fake.AnswerAlways("DirectIpOff", c.result);
    rig.Run([&](Driver& d) {
      ASSERT_TRUE(WaitForDiffPage(d));
      // No row is selected first: with a link up the page opens on the network row.
      d.Click(IDC_LINK_ACTION);
      EXPECT_TRUE(ButtonBecomes(d, c.button));
      d.Ok();
    });
    EXPECT_EQ(rig.sheets.networkBuilt, 1) << "built, so its lists are read and written";
    EXPECT_EQ(rig.sheets.networkRuns, 0);
    Calls expected = {"QueryModemStateAndProtocol()", "QueryMountPoint()"};
    // NTRIP stops the position output before it leaves the mount point; Direct IP has the one
    // command.
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(ReceiverCalls(rig.fake), expected);
  }
}

// Connects by NTRIP with position output on and lets the mount point be refused. The output must
// be switched off again, and the message must give the receiver's cause when there is one.
TEST(RealTimeDiffPage, NtripConnectionThatFailsSwitchesThePositionOutputOffAgain) {
  struct Case {
    const char* name;
    int failure;  // what the receiver reports after the failed step
    std::wstring cause;
  };
  const Case cases[] = {
      {"no cause given", receiver::kLinkFailureNone, L""},
      {"login refused", receiver::kLinkLoginRefused,
       L"\nThe caster refused the login: check Login and Password."},
      {"mount point unknown", receiver::kLinkMountPointUnknown,
       L"\nThe caster has no such station: choose one with Browse..."},
      {"host unreachable", receiver::kLinkHostUnreachable,
       L"\nThe host could not be reached: check Host, Port and the network."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(/*external=*/true);
    rig.settings.networkProtocol = 1;
    // A stored mount point is not asked for again, so QueryMountPoint is missing from the calls,
    // while the empty caster address is fetched with QueryNtrip.
    rig.settings.ntripMountPoint = L"MP1";
    rig.fake.Answer(
        "QueryGprsParameters", 1,
        {std::wstring(L"0000"), std::wstring(L"apn.example"), std::wstring(L"l"), std::wstring(L"p")});
    rig.fake.Answer("QueryNtrip", 1,
                    {std::wstring(L"caster.example"), 2101, std::wstring(L"user"), std::wstring(L"secret")});
    rig.fake.AnswerAlways("InitializeModem", 1);
    rig.fake.Fail("ConnectMountPoint");
    rig.fake.AnswerAlways("GetLinkFailure", c.failure);
    rig.sheets.networkConfirms = true;
    // The page offers this choice as off each time, so the edit stands in for the user switching
    // it on.
    rig.sheets.networkEdit = [](NetworkLinkValues& v) { v.sendPositionToNetwork = true; };
    rig.WatchBusy({"ConnectMountPoint"});
    rig.Run([&](Driver& d) {
      ASSERT_TRUE(WaitForDiffPage(d));
      d.SelectItem(IDC_LINK_LIST, 2);
      d.Click(IDC_LINK_ACTION);
      ASSERT_TRUE(d.WaitForMessageBox(L"Unable to connect!" + c.cause));
      d.Answer(IDOK);
      EXPECT_TRUE(ButtonBecomes(d, L"Connect..."));
      d.Ok();
    });
    EXPECT_EQ(rig.sheets.networkBuiltProtocol, 1);
    // What the sheet was given: GPRS and caster values from the receiver's answers, together with
    // the mount point from the settings.
    EXPECT_EQ(rig.sheets.networkShown.apn, L"apn.example");
    EXPECT_EQ(rig.sheets.networkShown.ntripAddress, L"caster.example");
    EXPECT_EQ(rig.sheets.networkShown.mountPoint, L"MP1");
    // The GPRS parameters, with the PIN, reach the modem before it is initialised.
    EXPECT_EQ(ReceiverCalls(rig.fake),
              (Calls{"QueryModemStateAndProtocol()", "QueryGprsParameters()", "QueryNtrip()", "SetRtkMode(1)",
                     "DisableModemAutoDial()", "RadioOff()", "SetModemIpProtocol(0)",
                     "SetGprsParameters(\"0000\", \"apn.example\", \"l\", \"p\")", "InitializeModem()",
                     "SetNtripParameters(\"caster.example\", 2101, \"user\", \"secret\", 0)",
                     "SetNmeaMessage(4, 2, true, 5)", "ConnectMountPoint(\"MP1\")", kGgaOff}));
    EXPECT_TRUE(rig.busyDuring["ConnectMountPoint"]);
    EXPECT_FALSE(rig.out.connectNtrip);
    EXPECT_FALSE(rig.out.connectIp);
    // The confirmed caster address stays in the settings although the connection failed, so the
    // next try starts from it.
    EXPECT_EQ(rig.out.ntripAddress, L"caster.example");
  }
}

// An external receiver sends its PIN with the GPRS parameters. When the SIM card refuses it, the
// caster must not be contacted.
TEST(RealTimeDiffPage, NetworkStopsWhenTheSimCardRefusesThePin) {
  Rig rig(/*external=*/true);
  rig.settings.networkProtocol = 1;
  // With address and mount point both stored, the page has only the GPRS values left to ask for.
  rig.settings.ntripAddress = L"caster.example";
  rig.settings.ntripPort = 2101;
  rig.settings.ntripMountPoint = L"MP1";
  rig.fake.Answer(
      "QueryGprsParameters", 1,
      {std::wstring(L"9999"), std::wstring(L"apn.example"), std::wstring(L"l"), std::wstring(L"p")});
  rig.fake.Fail("InitializeModem");
  rig.fake.AnswerAlways("GetLinkFailure", receiver::kLinkPinRefused);
  rig.sheets.networkConfirms = true;
  rig.Run([&](Driver& d) {
    ASSERT_TRUE(WaitForDiffPage(d));
    d.SelectItem(IDC_LINK_LIST, 2);
    d.Click(IDC_LINK_ACTION);
    ASSERT_TRUE(
        d.WaitForMessageBox(L"Unable to connect!\nThe SIM card refused the PIN: check the PIN Code."));
    d.Answer(IDOK);
    EXPECT_TRUE(ButtonBecomes(d, L"Connect..."));
    d.Ok();
  });
  // The list ends at the failed initialisation: no NTRIP parameters, position output or mount
  // point follow.
  EXPECT_EQ(ReceiverCalls(rig.fake),
            (Calls{"QueryModemStateAndProtocol()", "QueryGprsParameters()", "SetRtkMode(1)",
                   "DisableModemAutoDial()", "RadioOff()", "SetModemIpProtocol(0)",
                   "SetGprsParameters(\"9999\", \"apn.example\", \"l\", \"p\")", "InitializeModem()"}))
      << "nothing is connected after the refused PIN";
  EXPECT_FALSE(rig.out.connectNtrip);
}

// Separates a refused connection, which shows a message, from an incomplete address, where no
// connection is tried and none is reported.
TEST(RealTimeDiffPage, DirectIpConnectsAndAnEmptyAddressConnectsNothing) {
  struct Case {
    const char* name;
    std::wstring address;
    int port;
    int result;
    bool connected;
    bool message;
  };
  // The result 1 in the last two cases is not used: with port 0 or no address SetDirectIp is not
  // called, and the link stays down.
  const Case cases[] = {
      {"connects", L"10.0.0.1", 9000, 1, true, false},
      {"fails", L"10.0.0.1", 9000, 0, false, true},
      {"port 0", L"10.0.0.1", 0, 1, false, false},
      {"no address", L"", 9000, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.settings.ipAddress = L"stored.example";
    rig.sheets.networkConfirms = true;
    // Replaces the stored address as a user would, after the sheet has received its values. That
    // is why networkShown still holds "stored.example".
    rig.sheets.networkEdit = [&](NetworkLinkValues& v) {
      v.ipAddress = c.address;
      v.ipPort = c.port;
    };
    rig.fake.Answer("SetDirectIp", c.result);
    rig.Run([&](Driver& d) {
      ASSERT_TRUE(WaitForDiffPage(d));
      d.SelectItem(IDC_LINK_LIST, 2);
      d.Click(IDC_LINK_ACTION);
      if (c.message) {
        ASSERT_TRUE(d.WaitForMessageBox(L"Unable to connect!"));
        d.Answer(IDOK);
      }
      EXPECT_TRUE(ButtonBecomes(d, c.connected ? L"Disconnect" : L"Connect..."));
      d.Ok();
    });
    EXPECT_EQ(rig.sheets.networkShown.ipAddress, L"stored.example") << "a stored address is not asked";
    // No GPRS call appears, since those parameters are asked for and sent only with an external
    // receiver.
    Calls expected = {"QueryModemStateAndProtocol()", "SetRtkMode(1)",
                      "DisableModemAutoDial()",       "RadioOff()",
                      "SetModemIpProtocol(0)",        "InitializeModem()"};
    if (!c.address.empty() && c.port != 0)
      expected.push_back("SetDirectIp(\"" + std::string(c.address.begin(), c.address.end()) + "\", 9000)");
    EXPECT_EQ(ReceiverCalls(rig.fake), expected);
    EXPECT_EQ(rig.out.connectIp, c.connected);
    // The edited address is kept in every case, even the empty one: a confirmed sheet replaces the
    // stored values before anything is connected.
    EXPECT_EQ(rig.out.ipAddress, c.address);
  }
}

// The port chosen on the sheet decides the last call: COM3 and COM5 set a baud rate on the
// receiver's port, COM7 goes to SetBluetoothPort. The port asked for and set is A for an external
// receiver and B otherwise.
TEST(RealTimeDiffPage, OtherDeviceSetsTheReceiverPortForComThreeAndFiveElseTheBluetoothPort) {
  struct Case {
    bool external;
    int reportedRate;
    int queryResult;
    std::wstring preselectedBaud;
    int portItem;  // COM1 is item 0
    int baudItem;
    std::string last;
  };
  // Rate code 6 preselects "19200", the entry at index 6. Code 12 is out of range and falls back
  // to index 0, "300", the same entry as when the receiver does not answer.
  const Case cases[] = {
      {false, 6, 1, L"19200", 2, 7, "SetPortBaudRate(1, 7, 0)"},  // COM3, 38400, port B
      {true, 6, 1, L"19200", 4, 3, "SetPortBaudRate(0, 3, 0)"},   // COM5, external: port A
      {false, 12, 1, L"300", 6, 9, "SetBluetoothPort(\"COM7\")"},
      {false, 6, 0, L"300", 6, 2, "SetBluetoothPort(\"COM7\")"},  // no answer: the sheet's own 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    Rig rig(c.external);
    rig.fake.Answer("QueryPortBaudRate", c.queryResult, {c.reportedRate});
    rig.fake.AnswerAlways("SetPortBaudRate", 1);
    rig.fake.AnswerAlways("SetBluetoothPort", 1);
    rig.Run([&](Driver& d) {
      ASSERT_TRUE(WaitForDiffPage(d));
      d.SelectItem(IDC_LINK_LIST, 3);
      d.Click(IDC_LINK_ACTION);
      WaitForCaption(d, L"Serial Port Settings");
      const auto port = ui::testing::Combo(d, IDC_PORT);
      const auto baud = ui::testing::Combo(d, IDC_PORT_BAUD);
      EXPECT_EQ(port.items.at(size_t(port.selected)), L"COM5");
      EXPECT_EQ(baud.items.at(size_t(baud.selected)), c.preselectedBaud);
      d.SelectItem(IDC_PORT, c.portItem);
      // The baud item is the rate code sent to the receiver, so item 7 becomes the 7 in
      // SetPortBaudRate(1, 7, 0). For COM7 the choice leaves no trace in the calls.
      d.SelectItem(IDC_PORT_BAUD, c.baudItem);
      d.Ok();
      ASSERT_TRUE(WaitForDiffPage(d));
      d.Ok();
    });
    const std::string port = c.external ? "0" : "1";
    // The port's present rate is read before the sheet opens; rover mode and the tear-down wait
    // for OK. RadioOff follows the shared tear-down, and the new port is set up last.
    EXPECT_EQ(ReceiverCalls(rig.fake),
              (Calls{"QueryModemStateAndProtocol()", "QueryPortBaudRate(" + port + ")", "SetRtkMode(1)",
                     "DirectIpOff()", "DisconnectMountPoint()", kGgaOff, "DisableModemAutoDial()",
                     "ModemOff()", "RadioOff()", c.last}));
  }
}

// Refuses one operation per case and checks the whole message, so that the user learns which step
// failed.
TEST(RealTimeDiffPage, OtherDeviceSaysWhichStepTheReceiverRefused) {
  struct Case {
    const char* name;
    int portItem;  // COM1 is item 0
    const char* refused;
    int failure;
    std::wstring message;
  };
  const std::wstring unable = L"Unable to set up the external device!\n";
  // The first two cases refuse the same operation, and the failure code alone tells step 1 from
  // step 2. In the third the receiver gives no code: the page builds the cause from port B and the
  // chosen rate.
  const Case cases[] = {
      {"BTH,PRT refused", 6, "SetBluetoothPort", receiver::kLinkBluetoothPortRefused,
       unable + L"Step 1 of 2: the receiver refused to route its Bluetooth port to COM7. Check the port and "
                L"try again."},
      {"PRT,C refused", 6, "SetBluetoothPort", receiver::kLinkPortSwitchRefused,
       unable +
           L"Step 2 of 2: the receiver refused to switch its port C. Try again, or restart the receiver."},
      {"the baud rate refused", 2, "SetPortBaudRate", receiver::kLinkFailureNone,
       unable + L"The receiver refused to set its port B to 38400 baud: choose another rate."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.fake.Answer("QueryPortBaudRate", 1, {6});
    // Only the operation named by the case is refused by the script; the port item picks which of
    // the two the page calls.
    rig.fake.AnswerAlways(c.refused, 0);
    rig.fake.AnswerAlways("GetLinkFailure", c.failure);
    rig.Run([&](Driver& d) {
      ASSERT_TRUE(WaitForDiffPage(d));
      d.SelectItem(IDC_LINK_LIST, 3);
      d.Click(IDC_LINK_ACTION);
      WaitForCaption(d, L"Serial Port Settings");
      d.SelectItem(IDC_PORT, c.portItem);
      d.SelectItem(IDC_PORT_BAUD, 7);
      d.Ok();
      ASSERT_TRUE(d.WaitForMessageBox(c.message));
      d.Answer(IDOK);
      ASSERT_TRUE(WaitForDiffPage(d));
      d.Ok();
    });
  }
}

// The computer's own link as the page sees it: up after Connect, down after Disconnect.
class FakeComputerLink : public toolbase::ComputerLink {
 public:
  // Up at once, with no connecting phase, so the page finds its new state as soon as the sheet
  // returns.
  void Connect(const corrections::SourceSpec& spec, const corrections::LinkOptions&) override {
    up_ = true;
    source_ = corrections::DescribeSource(spec);
  }
  void Disconnect() override {
    up_ = false;
    ++disconnects;
  }
  toolbase::ComputerLinkStatus Status() const override {
    toolbase::ComputerLinkStatus status;
    status.up = up_;
    status.source = source_;
    return status;
  }
  // Counted so that the test can tell a disconnect from a link that is merely down.
  int disconnects = 0;

 private:
  bool up_ = false;
  std::string source_;
};

// Goes through one round of the fifth row: connect through its sheet, then disconnect with the
// button alone. Rig's Run is not used, because the link must be given to the page before the sheet
// is shown.
TEST(RealTimeDiffPage, TheComputersLinkIsAFifthRowWhoseSheetConnectsAndWhoseButtonDisconnects) {
  Rig rig;
  FakeComputerLink link;
  // Takes the place of the user confirming the sheet: it connects the link it is handed, and the
  // page learns of this only through Status.
  rig.sheets.computerEdit = [](toolbase::ComputerLink& l) {
    l.Connect(*corrections::ParseSourceUrl("ntrip://caster/M").spec, {});
  };
  CDiffModeSheet sheet(&rig.fake, rig.sheets);
  sheet.Page().SetSettings(rig.settings);
  sheet.Page().SetComputerLink(&link);
  ui::testing::RunSheet(sheet, [&](Driver& d) {
    ASSERT_TRUE(WaitForDiffPage(d));
    const ui::WindowState listWindow = d.Control(IDC_LINK_LIST);
    const auto* list = ui::StateOf<ui::ListViewState>(listWindow);
    // The row count is tested before the fifth row is read, so a missing row fails the check
    // instead of reading past the end.
    EXPECT_TRUE(list && list->items.size() == 5u &&
                list->items[4].texts.at(0) == L"Internet (this computer)");
    d.SelectItem(IDC_LINK_LIST, CRealTimeDiffPage::kComputer);
    EXPECT_EQ(Button(d), L"Connect...");
    d.Click(IDC_LINK_ACTION);
    EXPECT_TRUE(ButtonBecomes(d, L"Disconnect"));
    EXPECT_EQ(rig.sheets.computerRuns, 1);
    // The same button now takes the link down, as its action depends on the link's status at the
    // time of the click.
    d.Click(IDC_LINK_ACTION);
    EXPECT_TRUE(ButtonBecomes(d, L"Connect..."));
    // Still one run after two clicks: the second click went straight to Disconnect.
    EXPECT_EQ(rig.sheets.computerRuns, 1) << "disconnecting shows no sheet";
    EXPECT_EQ(link.disconnects, 1);
    d.Cancel();
  });
}

}  // namespace
}  // namespace links
