#include <gtest/gtest.h>

#include "app/MainMenuDialog.h"
#include "app/MenuTools.h"
#include "app/ShellTestUi.h"
#include "app/ShellTools.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/Loop.h"
#include "ui/testing/Driver.h"
#include "ui/testing/FakeReceiver.h"

namespace app {
namespace {

using ui::testing::Driver;
using ui::testing::FakeReceiver;

using Calls = std::vector<std::string>;

// Being non-null is what keeps a row in MenuRowsFor, and Stay leaves the menu open after a tap.
ToolOutcome NoTool(ToolContext&) { return ToolOutcome::Stay; }

// The program's table with every factory replaced by one that opens nothing.
std::vector<MenuToolRow> EveryToolBuilt() {
  // A copy, because MenuToolTable hands out a const reference to the one table all callers share.
  std::vector<MenuToolRow> table = MenuToolTable();
  for (MenuToolRow& row : table) row.open = &NoTool;
  return table;
}

// Reduces rows to their label ids, so that one comparison checks both which rows are there and
// their order.
std::vector<int> Labels(const std::vector<MenuToolRow>& rows) {
  std::vector<int> labels;
  for (const auto& row : rows) labels.push_back(row.labelStringId);
  return labels;
}

TEST(MenuTools, RowsPerDeviceTypeInTableOrder) {
  const std::vector<int> board = {
      IDS_GNSS_SETTINGS, IDS_DIFFERENTIAL_MODE, IDS_NMEA_OUTPUT, IDS_GNSS_STATUS,
      IDS_RESET,         IDS_TROUBLESHOOTING,   IDS_ABOUT,       IDS_TURN_OFF_GNSS};
  // The four rows marked for basic GPS devices, in the same relative order as on the board
  // handheld.
  const std::vector<int> basic = {IDS_GNSS_SETTINGS, IDS_GNSS_STATUS, IDS_RESET, IDS_ABOUT};
  EXPECT_EQ(Labels(MenuRowsFor(2, EveryToolBuilt())), board);
  EXPECT_EQ(Labels(MenuRowsFor(1, EveryToolBuilt())), basic);
  EXPECT_EQ(Labels(MenuRowsFor(0, EveryToolBuilt())), basic);
  // On the board handheld the image number is the row's position counted from 1, since image 0 is
  // not used.
  std::vector<int> images;
  for (const auto& row : MenuRowsFor(2, EveryToolBuilt())) images.push_back(row.image);
  EXPECT_EQ(images, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

  // A tool without its factory has no row; the others keep their order.
  std::vector<MenuToolRow> partial = EveryToolBuilt();
  // These indexes are positions in the full table, before any filtering by device type.
  partial[1].open = nullptr;  // Differential Mode
  partial[3].open = nullptr;  // GNSS Status
  EXPECT_EQ(Labels(MenuRowsFor(2, partial)),
            (std::vector<int>{IDS_GNSS_SETTINGS, IDS_NMEA_OUTPUT, IDS_RESET, IDS_TROUBLESHOOTING, IDS_ABOUT,
                              IDS_TURN_OFF_GNSS}));
  // Only GNSS Status goes missing here: Differential Mode was never offered to device type 1, so
  // four rows become three.
  EXPECT_EQ(Labels(MenuRowsFor(1, partial)), (std::vector<int>{IDS_GNSS_SETTINGS, IDS_RESET, IDS_ABOUT}));
  // The program's own table has every factory: each device type gets all its rows, and
  // Differential Mode only on the board handheld.
  EXPECT_EQ(Labels(MenuRowsFor(2)), board);
  EXPECT_EQ(Labels(MenuRowsFor(1)), basic);
  EXPECT_EQ(Labels(MenuRowsFor(0)), basic);
}

// The menu with the given rows, on a fake receiver, run by the script.
INT_PTR RunMenu(FakeReceiver& receiver, const std::vector<MenuToolRow>& rows,
                const std::function<void(Driver&)>& script, CorrectionLinkSettings settings = {},
                bool* turnedOff = nullptr) {
  // The settings parameter is this call's own copy, so a caller cannot see what a tool changed in
  // it. Tests that need the settings afterwards call RunMainMenu.
  CMainMenuDlg menu(receiver, settings, rows);
  INT_PTR result = 0;
  testing::RunOnUiThread(script, [&] { result = menu.DoModal(); });
  // Read after DoModal has returned and while the dialog object still exists.
  if (turnedOff) *turnedOff = menu.TurnedOff();
  return result;
}

// The index found is also the item's index in the menu list, so it can go straight to SelectItem.
// It is -1 when no row has the tool, which must not reach the callers that convert it to size_t.
int RowOf(const std::vector<MenuToolRow>& rows, MenuToolId tool) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].tool == tool) return int(i);
  return -1;
}

TEST(MainMenu, ShowsTheRowsOfTheDeviceTypeAsLargeIcons) {
  // One device type from each column of the table: 2 gives eight rows, 1 gives four.
  for (int deviceType : {2, 1}) {
    FakeReceiver receiver(deviceType);
    const auto rows = MenuRowsFor(deviceType, EveryToolBuilt());
    RunMenu(receiver, rows, [&](Driver& d) {
      const ui::WindowState* top = d.WaitForTop(ui::WindowKind::Dialog, "the main menu");
      ASSERT_TRUE(top);
      EXPECT_EQ(top->text, L"GNSS Ombrel");
      const auto* dialog = ui::StateOf<ui::DialogState>(*top);
      ASSERT_TRUE(dialog);
      EXPECT_EQ(dialog->icon, 128) << "the small icon, shown in the caption";
      EXPECT_EQ(dialog->bigIcon, 128);
      const ui::WindowState list = d.Control(IDC_MENU_LIST);
      // This refers into the local copy of the control's state, so that copy has to stay in scope
      // as long as it is used.
      const auto& state = std::get<ui::ListViewState>(list.state);
      EXPECT_EQ(state.view, "icon");
      EXPECT_NE(state.largeImages, 0u);
      ASSERT_EQ(state.items.size(), rows.size());
      for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(state.items[i].texts.at(0), resources::String(rows[i].labelStringId));
        EXPECT_EQ(state.items[i].image, rows[i].image);
      }
      // The strip's images are 32 pixels wide.
      const auto snapshot = d.Latest();
      // The list view holds only the id of its image list; the images themselves are looked up by
      // that id in the snapshot.
      const auto images =
          std::find_if(snapshot->imageLists.begin(), snapshot->imageLists.end(),
                       [&](const ui::ImageListState& l) { return l.id == state.largeImages; });
      ASSERT_NE(images, snapshot->imageLists.end());
      EXPECT_EQ(images->width, 32);
      EXPECT_GE(images->images->size(), 9u) << "images 1 to 8 of the strip";
      d.Cancel();
    });
    EXPECT_EQ(receiver.Calls(), Calls{}) << "the menu itself sends nothing";
  }
}

TEST(MainMenu, TapAndEnterOpenTheToolOfTheSelectionMark) {
  // The factories below capture nothing, so they record into a static. It outlives the test body
  // and is therefore cleared first.
  static std::vector<MenuToolId> opened;
  opened.clear();
  std::vector<MenuToolRow> rows = MenuRowsFor(2, EveryToolBuilt());
  // Device type 2 gets every row, so indexes 0 and 2 are the same here as in the table. The two
  // recorders differ, which shows which row a key or tap really opened.
  rows[0].open = [](ToolContext&) {
    opened.push_back(MenuToolId::GnssSettings);
    return ToolOutcome::Stay;
  };
  rows[2].open = [](ToolContext&) {
    opened.push_back(MenuToolId::NmeaOutput);
    return ToolOutcome::Stay;
  };
  FakeReceiver receiver;
  const INT_PTR result = RunMenu(receiver, rows, [&](Driver& d) {
    d.WaitForTop(ui::WindowKind::Dialog, "the main menu");
    d.Key(IDC_MENU_LIST, VK_RETURN);  // no selection mark yet: nothing
    d.SelectItem(IDC_MENU_LIST, 2);   // tap on row 2
    d.Key(IDC_MENU_LIST, VK_RETURN);  // Enter: the same row again
    d.SelectItem(IDC_MENU_LIST, 0);
    d.Ok();
  });
  EXPECT_EQ(result, IDOK);
  // The two NmeaOutput entries are the tap and the Enter after it. An entry before them would mean
  // that the first Enter acted without a selection mark.
  EXPECT_EQ(opened, (std::vector<MenuToolId>{MenuToolId::NmeaOutput, MenuToolId::NmeaOutput,
                                             MenuToolId::GnssSettings}));
}

// A receiver that only speaks NMEA: the rows stay, the tools that need the board's
// commands do not open, and a tap says why in one sentence.
TEST(MainMenu, ToolsTheReceiverCannotServeSayWhyInsteadOfOpening) {
  // Offers position and satellites only. Of the needs in the table that matches just the one of
  // GNSS Status; About needs nothing and is served as well.
  class PlainReceiver : public FakeReceiver {
   public:
    uint32_t Capabilities() override {
      return receiver::kCapabilityPosition | receiver::kCapabilitySatellites;
    }
  };
  static std::vector<MenuToolId> opened;
  opened.clear();
  std::vector<MenuToolRow> rows = MenuRowsFor(2, EveryToolBuilt());
  for (MenuToolRow& row : rows) {
    row.open = [](ToolContext&) { return ToolOutcome::Stay; };
  }
  rows[size_t(RowOf(rows, MenuToolId::GnssStatus))].open = [](ToolContext&) {
    opened.push_back(MenuToolId::GnssStatus);
    return ToolOutcome::Stay;
  };
  // This recorder is here to stay silent: if the menu opened the tool despite the missing
  // capability, the entry would show up in the final comparison.
  rows[size_t(RowOf(rows, MenuToolId::NmeaOutput))].open = [](ToolContext&) {
    opened.push_back(MenuToolId::NmeaOutput);
    return ToolOutcome::Stay;
  };
  // RowServed is checked by itself first; the same list then serves as the expectation for the
  // dimmed items in the dialog.
  std::vector<std::pair<MenuToolId, bool>> served;
  for (const MenuToolRow& row : rows)
    served.push_back({row.tool, RowServed(row, PlainReceiver().Capabilities())});
  EXPECT_EQ(served, (std::vector<std::pair<MenuToolId, bool>>{{MenuToolId::GnssSettings, false},
                                                              {MenuToolId::DifferentialMode, false},
                                                              {MenuToolId::NmeaOutput, false},
                                                              {MenuToolId::GnssStatus, true},
                                                              {MenuToolId::Reset, false},
                                                              {MenuToolId::Troubleshooting, false},
                                                              {MenuToolId::About, true},
                                                              {MenuToolId::TurnOff, false}}));
  PlainReceiver receiver;
  RunMenu(receiver, rows, [&](Driver& d) {
    d.WaitForTop(ui::WindowKind::Dialog, "the main menu");
    // The rows this receiver cannot serve are shown dimmed, in their places.
    const ui::WindowState list = d.Control(IDC_MENU_LIST);
    const auto& state = std::get<ui::ListViewState>(list.state);
    ASSERT_EQ(state.items.size(), served.size());
    for (size_t i = 0; i < served.size(); ++i) EXPECT_EQ(state.items[i].cut, !served[i].second) << i;
    d.SelectItem(IDC_MENU_LIST, RowOf(rows, MenuToolId::NmeaOutput));
    ASSERT_TRUE(d.WaitForMessageBox(resources::String(IDS_TOOL_NEEDS_BOARD)));
    d.Answer(IDOK);
    // The next tap is meant for the menu, so the script waits until the message box is no longer
    // on top.
    d.WaitForTop(ui::WindowKind::Dialog, "the main menu again");
    d.SelectItem(IDC_MENU_LIST, RowOf(rows, MenuToolId::GnssStatus));
    d.Ok();
  });
  EXPECT_EQ(opened, std::vector<MenuToolId>{MenuToolId::GnssStatus});
}

TEST(MainMenu, ResetAskedAndSentInOrder) {
  // Each case stops the sequence at a different point, and the expected calls show that nothing is
  // sent after a step that failed.
  const struct {
    const char* name;
    int answer;
    bool external;
    // Whether the fake receiver answers InitializeReceiver with success. Without an answer set,
    // the reset ends after that call.
    bool initializes;
    // Whether QueryCurrentPort succeeds. Without the port the reset does not go on to enable any
    // output.
    bool portKnown;
    Calls expected;
  } cases[] = {
      {"No sends nothing", IDNO, false, true, true, {}},
      {"Yes",
       IDYES,
       false,
       true,
       true,
       {"InitializeReceiver(1)", "QueryCurrentPort()", "EnableDefaultNmeaOutput(3)",
        "EnableTimeToFixOutput()", "EnableA2DOutput()"}},
      {"Yes, external receiver",
       IDYES,
       true,
       true,
       true,
       {"InitializeReceiver(1)", "QueryCurrentPort()", "EnableDefaultNmeaOutput(3)"}},
      {"initialisation fails", IDYES, false, false, true, {"InitializeReceiver(1)"}},
      {"port unknown", IDYES, false, true, false, {"InitializeReceiver(1)", "QueryCurrentPort()"}},
  };
  const auto rows = MenuRowsFor(2);
  for (const auto& c : cases) {
    FakeReceiver receiver;
    if (c.initializes) receiver.Answer("InitializeReceiver", 1);
    // The first value returned, 3, is the one that comes back as the argument in
    // EnableDefaultNmeaOutput(3).
    if (c.portKnown) receiver.Answer("QueryCurrentPort", 1, {3, 8});
    bool busyDuringInit = false;
    // Sampled inside the call, because the busy state is over again by the time the script sees
    // the reset done.
    receiver.OnCall("InitializeReceiver", [&] { busyDuringInit = ui::Loop::Get().Busy(); });
    CorrectionLinkSettings settings;
    settings.isExternalGps = c.external;
    RunMenu(
        receiver, rows,
        [&](Driver& d) {
          d.WaitForTop(ui::WindowKind::Dialog, "the main menu");
          d.SelectItem(IDC_MENU_LIST, RowOf(rows, MenuToolId::Reset));
          const auto box = d.WaitForMessageBox(resources::String(kMessageResetQuestion));
          ASSERT_TRUE(box);
          const auto& state = std::get<ui::MessageBoxState>(box->Top()->state);
          EXPECT_EQ(state.buttons, (std::vector<int>{IDYES, IDNO}));
          EXPECT_EQ(state.icon, "exclamation");
          d.Answer(c.answer);
          // The box disappears before the commands have finished, so its absence alone is not
          // enough; Cancel has to wait for the busy state to end too.
          d.WaitFor([](const ui::Snapshot& s) { return s.messageBox == 0 && !s.busy.on; }, "the reset done");
          d.Cancel();
        },
        settings);
    EXPECT_EQ(receiver.Calls(), c.expected) << c.name;
    // With the answer No, InitializeReceiver is never called and the flag has no chance to be set.
    if (c.answer == IDYES) {
      EXPECT_TRUE(busyDuringInit) << c.name << ": the wait cursor shows";
    }
  }
}

TEST(MainMenu, TurnOffGnss) {
  std::vector<uint32_t> pauses;
  // Stands in for the real wait: it records the length asked for, so the test does not spend the
  // time. It refers to the local vector, so it has to be removed before the test returns.
  SetPauseForTests([&](uint32_t ms) {
    EXPECT_TRUE(ui::Loop::Get().Busy()) << "the pause shows the wait cursor";
    EXPECT_EQ(ui::Loop::Get().Latest()->busy.waitingFor, L"PowerOffPause") << "and says what it waits for";
    pauses.push_back(ms);
  });
  const auto rows = MenuRowsFor(2);
  const int row = RowOf(rows, MenuToolId::TurnOff);
  // Guards the taps below against an index of -1.
  ASSERT_GE(row, 0);

  {  // No: nothing sent, the menu stays.
    FakeReceiver receiver;
    RunMenu(receiver, rows, [&](Driver& d) {
      d.WaitForTop(ui::WindowKind::Dialog, "the main menu");
      d.SelectItem(IDC_MENU_LIST, row);
      ASSERT_TRUE(d.WaitForMessageBox(resources::String(kMessagePowerOffQuestion)));
      d.Answer(IDNO);
      d.WaitFor([](const ui::Snapshot& s) { return s.messageBox == 0; }, "the question gone");
      d.Cancel();
    });
    EXPECT_EQ(receiver.Calls(), Calls{});
  }
  {  // A failed power-off: message 192, and the menu stays open.
    // No answer is set for PowerOff, which makes the fake receiver's call fail.
    FakeReceiver receiver;
    const INT_PTR result = RunMenu(receiver, rows, [&](Driver& d) {
      d.WaitForTop(ui::WindowKind::Dialog, "the main menu");
      d.SelectItem(IDC_MENU_LIST, row);
      ASSERT_TRUE(d.WaitForMessageBox(resources::String(kMessagePowerOffQuestion)));
      d.Answer(IDYES);
      const auto failed = d.WaitForMessageBox(resources::String(kMessageCannotPowerOff));
      ASSERT_TRUE(failed);
      EXPECT_EQ(std::get<ui::MessageBoxState>(failed->Top()->state).buttons, std::vector<int>{IDOK});
      d.Answer(IDOK);
      const auto back =
          d.WaitFor([](const ui::Snapshot& s) { return s.messageBox == 0; }, "back to the menu");
      ASSERT_TRUE(back);
      // A single window on the stack means that both message boxes are gone and only the menu is
      // left.
      ASSERT_EQ(back->stack.size(), 1u);
      EXPECT_EQ(back->Top()->text, L"GNSS Ombrel");
      d.Cancel();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(receiver.Calls(), Calls{"PowerOff()"});
    // The vector is shared by the three blocks, so this also shows that the answer No caused no
    // pause.
    EXPECT_TRUE(pauses.empty());
  }
  {  // Success: 3 s with the wait cursor, then the menu ends as with OK.
    FakeReceiver receiver;
    receiver.Answer("PowerOff", 1);
    bool turnedOff = false;
    const INT_PTR result = RunMenu(
        receiver, rows,
        [&](Driver& d) {
          d.WaitForTop(ui::WindowKind::Dialog, "the main menu");
          d.SelectItem(IDC_MENU_LIST, row);
          ASSERT_TRUE(d.WaitForMessageBox(resources::String(kMessagePowerOffQuestion)));
          d.Answer(IDYES);
        },
        {}, &turnedOff);
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(turnedOff) << "the menu knows it ended with the receiver off";
    EXPECT_EQ(receiver.Calls(), Calls{"PowerOff()"});
    // Exactly one pause in the whole test, from the one power-off that succeeded.
    EXPECT_EQ(pauses, std::vector<uint32_t>{kPowerOffPauseMs});
  }
  SetPauseForTests(nullptr);
}

TEST(MainMenu, EndingClosesTheReceiverWithTheWaitCursorAndHandsBackSettingsOnlyOnOk) {
  // The first row's tool changes the menu's copy, as a tool ending with OK does.
  static int toolRuns;
  std::vector<MenuToolRow> table = EveryToolBuilt();
  // Writes to the settings in the tool's context, which are the menu's copy and not yet the
  // caller's.
  table[0].open = [](ToolContext& context) {
    ++toolRuns;
    context.settings.ntripUser = L"after";
    return ToolOutcome::Stay;
  };
  for (const bool ok : {true, false}) {
    toolRuns = 0;
    FakeReceiver receiver;
    bool busyDuringClose = false;
    receiver.OnCall("Close", [&] { busyDuringClose = ui::Loop::Get().Busy(); });
    CorrectionLinkSettings settings;
    settings.ntripUser = L"before";
    // Starts with a value that neither pass expects, so a result that was never assigned fails the
    // comparison.
    MenuEnd result = MenuEnd::TurnedOff;
    testing::RunOnUiThread(
        [&](Driver& d) {
          d.WaitForTop(ui::WindowKind::Dialog, "the main menu");
          d.SelectItem(IDC_MENU_LIST, 0);
          ok ? d.Ok() : d.Cancel();
        },
        [&] { result = RunMainMenu(receiver, settings, table); });
    EXPECT_EQ(result, ok ? MenuEnd::Ok : MenuEnd::Cancelled);
    // Matters most for Cancel: it proves that the tool did change the copy, so finding "before"
    // afterwards means the change was dropped and not that it never happened.
    EXPECT_EQ(toolRuns, 1);
    // Besides the status line's reads of the published position, only Close reaches it.
    Calls calls;
    // How often the status line reads the position depends on timing, so those calls are left out
    // before the order is compared.
    for (const std::string& call : receiver.Calls())
      if (call != "GetPosition()" && call != "IsReaderRunning()") calls.push_back(call);
    EXPECT_EQ(calls, (Calls{"GetDeviceType()", "Close()"}));
    EXPECT_TRUE(busyDuringClose);
    EXPECT_EQ(settings.ntripUser, ok ? L"after" : L"before") << (ok ? "OK" : "Cancel");
  }
}

// A computer link that reports itself up or down, for the question at the end.
class StubComputerLink : public toolbase::ComputerLink {
 public:
  // The state is fixed for the object's life. Disconnect does not change it, so a menu that ends
  // after Yes does so because of the answer, not because the link went down.
  explicit StubComputerLink(bool up) : up_(up) {}
  void Connect(const corrections::SourceSpec&, const corrections::LinkOptions&) override {}
  void Disconnect() override {}
  toolbase::ComputerLinkStatus Status() const override {
    toolbase::ComputerLinkStatus status;
    status.up = up_;
    return status;
  }

 private:
  bool up_;
};

TEST(MainMenu, EndingWhileTheComputersLinkIsUpAsksFirst) {
  // With No the question has to come twice, once for each Cancel; with Yes the first answer ends
  // the menu.
  for (const int answer : {IDNO, IDYES}) {
    FakeReceiver receiver;
    CorrectionLinkSettings settings;
    StubComputerLink link(true);
    MenuEnd result = MenuEnd::TurnedOff;
    testing::RunOnUiThread(
        [&](Driver& d) {
          d.WaitForTop(ui::WindowKind::Dialog, "the main menu");
          d.Cancel();
          const auto box = d.WaitForMessageBox(resources::String(IDS_COMPUTER_LINK_END_ASK));
          ASSERT_TRUE(box);
          d.Answer(answer);
          if (answer == IDNO) {
            // Still in the menu: the second Cancel is answered Yes.
            d.WaitFor([](const ui::Snapshot& s) { return s.messageBox == 0; }, "the question gone");
            d.Cancel();
            // An earlier No is not remembered: each attempt to end asks again.
            ASSERT_TRUE(d.WaitForMessageBox(resources::String(IDS_COMPUTER_LINK_END_ASK)));
            d.Answer(IDYES);
          }
        },
        [&] { result = RunMainMenu(receiver, settings, EveryToolBuilt(), nullptr, &link); });
    // Agreeing to the question does not change the kind of end: a Cancel confirmed with Yes still
    // counts as Cancelled.
    EXPECT_EQ(result, MenuEnd::Cancelled);
  }
  // With the link down the menu ends at once, without a question.
  FakeReceiver receiver;
  CorrectionLinkSettings settings;
  StubComputerLink down(false);
  MenuEnd result = MenuEnd::TurnedOff;
  testing::RunOnUiThread(
      [&](Driver& d) {
        d.WaitForTop(ui::WindowKind::Dialog, "the main menu");
        d.Ok();
      },
      [&] { result = RunMainMenu(receiver, settings, EveryToolBuilt(), nullptr, &down); });
  EXPECT_EQ(result, MenuEnd::Ok);
}

}  // namespace
}  // namespace app
