// "Network Settings" on a fake receiver: the pages shown and switched, the values taken
// on OK, the saved lists and the position setting, the field checks, Browse... with the
// exact receiver calls and the station dialog it opens.
#include "links/NetworkConfigSheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "links/LinksTestSupport.h"
#include "links/NetworkFields.h"
#include "platform/Registry.h"
#include "resources/ResourceIds.h"
#include "toolbase/SettingsKeys.h"

namespace links {
namespace {

using testing::Driver;
using testing::FakeReceiver;
using ui::testing::ReceiverCalls;
using Calls = std::vector<std::string>;

// Settings, key and device files of the test's own.
class NetworkSheet : public ::testing::Test {
 protected:
  // SetUp runs after the members are built, so the key file set here replaces the one
  // OwnDeviceRoot chose in its constructor. The registry settings go to a file in the test's
  // folder as well.
  void SetUp() override {
    platform::SetHiveFile(platform::Hive::CurrentUser, (folder_ / "user.reg").string());
    setenv("OMBREL_KEY_FILE", (folder_ / "key").c_str(), 1);
  }
  // Runs before the members are destroyed, so the hive is moved off the file while folder_ still
  // exists.
  void TearDown() override {
    platform::SetHiveFile(platform::Hive::CurrentUser, "");
    unsetenv("OMBREL_KEY_FILE");
  }
  // The default of -1 tells a missing setting from a stored 0.
  static int StoredSendPosition() {
    return platform::Profile(toolbase::kCompanyKey, toolbase::kApplicationName)
        .GetInt(toolbase::kSettingsSection, toolbase::kSendPosToNetKey, -1);
  }
  static void StoreSendPosition(int value) {
    platform::Profile(toolbase::kCompanyKey, toolbase::kApplicationName)
        .WriteInt(toolbase::kSettingsSection, toolbase::kSendPosToNetKey, value);
  }
  // A missing file gives an empty string, the same as an empty file. Binary mode keeps the line
  // ends of the saved lists as they are for the exact comparisons.
  std::string File(const std::string& name) {
    std::ifstream in(devices_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Runs the sheet with `values` copied in; returns the sheet's values after it ended.
  NetworkLinkValues Run(int protocol, bool external, NetworkLinkValues values,
                        const std::function<void(Driver&)>& script, INT_PTR* result = nullptr) {
    // The sheet lives just for this call, so its destructor has written the lists and the position
    // setting before a test looks at them.
    CNetworkConfigSheet sheet(&fake_, protocol, external, L"Network Settings");
    // Assigning `values` replaces everything the constructor set. The position setting it read and
    // the protocol it chose its pages by are therefore put back first: with protocol 1 and a value
    // of 0, SwitchProtocol would try to remove the Direct IP page, which was not added.
    const bool sendPosition = sheet.Values().sendPositionToNetwork;
    values.networkProtocol = protocol;
    values.sendPositionToNetwork = sendPosition;
    sheet.Values() = values;
    const INT_PTR r = ui::testing::RunSheet(sheet, script);
    if (result) *result = r;
    return sheet.Values();
  }

  platform::TestFolder folder_;
  testing::OwnDeviceRoot devices_;
  FakeReceiver fake_;
};

// Without a sheet this gives an empty list, so the comparison in the test fails instead of a null
// pointer being followed.
std::vector<std::wstring> Tabs(Driver& d) {
  const ui::WindowState* sheet = d.WaitForTop(ui::WindowKind::PropertySheet, "the network sheet");
  if (!sheet) return {};
  return ui::StateOf<ui::SheetState>(*sheet)->pages;
}

TEST(NetworkFields, PortRule) {
  struct Case {
    const wchar_t* text;
    int port;
  };
  // A port out of range is not clamped: 65535 stays, 65536 becomes 0. Trailing letters spoil the
  // whole number (21a gives 0), while blanks around it are ignored. A typed 0 and an unusable text
  // end up the same.
  const Case cases[] = {{L"2101", 2101}, {L"0", 0},   {L"65535", 65535}, {L"65536", 0}, {L"-1", 0},
                        {L"abc", 0},     {L"21a", 0}, {L"", 0},          {L" 80 ", 80}, {L"9999999", 0}};
  for (const Case& c : cases) EXPECT_EQ(PortFromText(c.text), c.port) << c.text;
}

// The sheet opens on the tab of the chosen mode: what a user comes back to change.
int ActiveTab(Driver& d) {
  const ui::WindowState* sheet = d.WaitForTop(ui::WindowKind::PropertySheet, "the network sheet");
  return sheet ? ui::StateOf<ui::SheetState>(*sheet)->active : -1;
}

TEST_F(NetworkSheet, PagesFollowTheProtocolAndTheExternalReceiver) {
  // Without an external receiver there is no GPRS tab, so the protocol's page has index 1 here and
  // index 2 in the run below. The other tests choose their tab by the same rule.
  Run(1, false, {}, [](Driver& d) {
    EXPECT_EQ(Tabs(d), (std::vector<std::wstring>{L"Mode", L"NTRIP"}));
    EXPECT_EQ(ActiveTab(d), 1);
    d.Cancel();
  });
  NetworkLinkValues after = Run(0, true, {}, [](Driver& d) {
    EXPECT_EQ(Tabs(d), (std::vector<std::wstring>{L"Mode", L"GPRS", L"Direct IP"}));
    EXPECT_EQ(ActiveTab(d), 2);
    EXPECT_EQ(ui::testing::PageControl(d, IDC_DIP_HOST).kind, ui::WindowKind::ComboBox)
        << "the Direct IP page shows";
    // The two mode buttons are on the Mode page, so that tab comes first. The run starts with
    // Direct IP and ends on NTRIP, which lets the final check tell a switched protocol from an
    // untouched one.
    d.ChangeTab(0);
    d.Click(IDC_MODE_NTRIP);
    EXPECT_EQ(Tabs(d), (std::vector<std::wstring>{L"Mode", L"GPRS", L"NTRIP"}));
    d.Click(IDC_MODE_DIRECT_IP);
    EXPECT_EQ(Tabs(d), (std::vector<std::wstring>{L"Mode", L"GPRS", L"Direct IP"}));
    d.Click(IDC_MODE_NTRIP);
    d.Ok();
  });
  EXPECT_EQ(after.networkProtocol, 1);
  EXPECT_TRUE(ReceiverCalls(fake_).empty());  // the pages send nothing
}

TEST_F(NetworkSheet, DirectIpValuesPortRuleAndSavedHosts) {
  struct Case {
    const wchar_t* port;
    int stored;
  };
  const Case cases[] = {{L"2101", 2101}, {L"70000", 0}, {L"-5", 0}, {L"x1", 0}};
  for (const Case& c : cases) {
    // Starting from port 9000 shows that an unusable text is stored as 0 and does not leave the
    // earlier port in place.
    NetworkLinkValues in;
    in.ipAddress = L"base.example";
    in.ipPort = 9000;
    const NetworkLinkValues out = Run(0, false, in, [&](Driver& d) {
      d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
      d.ChangeTab(1);
      EXPECT_EQ(ui::testing::PageControl(d, IDC_DIP_PORT).text, L"9000");
      d.TypeText(IDC_DIP_PORT, c.port);
      d.Ok();
    });
    EXPECT_EQ(out.ipAddress, L"base.example");
    EXPECT_EQ(out.ipPort, c.stored) << c.port;
  }
  // The four runs save the same host, so its one entry is updated each time and keeps the port of
  // the last run, 0.
  EXPECT_EQ(File("dip_data.txt"), "base.example\r\n0");
  // A saved host chosen from the drop-down brings its port; one only typed does not.
  Run(0, false, {}, [](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
    d.ChangeTab(1);
    EXPECT_EQ(ui::testing::Combo(d, IDC_DIP_HOST).items, (std::vector<std::wstring>{L"base.example"}));
    d.TypeText(IDC_DIP_HOST, L"base.example");
    EXPECT_EQ(ui::testing::PageControl(d, IDC_DIP_PORT).text, L"0");
    // The saved port is 0 and so is the shown one, so a 5 is typed first. When the list closes on
    // entry 0 the edit goes from 5 to 0, which proves the fill.
    d.TypeText(IDC_DIP_PORT, L"5");
    d.DropDownClosed(IDC_DIP_HOST, 0);
    EXPECT_EQ(ui::testing::PageControl(d, IDC_DIP_PORT).text, L"0");
    d.Cancel();
  });
}

TEST_F(NetworkSheet, SendPositionIsReadAtBuildAndWrittenAtDestructionEvenOnCancel) {
  EXPECT_EQ(StoredSendPosition(), -1);
  Run(1, false, {}, [](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
    d.ChangeTab(1);
    EXPECT_FALSE(ui::testing::Checked(d, IDC_NTRIP_SEND_POSITION));  // missing: off
    // The check box is changed and then cancelled: the change must not get into the sheet's
    // values, which the destructor writes whatever the result.
    d.Check(IDC_NTRIP_SEND_POSITION, true);
    d.Cancel();
  });
  EXPECT_EQ(StoredSendPosition(), 0);  // Cancel keeps what was read, and writes it
  StoreSendPosition(1);
  const NetworkLinkValues out = Run(1, false, {}, [](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
    d.ChangeTab(1);
    EXPECT_TRUE(ui::testing::Checked(d, IDC_NTRIP_SEND_POSITION));
    d.Check(IDC_NTRIP_SEND_POSITION, false);
    d.Ok();
  });
  EXPECT_FALSE(out.sendPositionToNetwork);
  EXPECT_EQ(StoredSendPosition(), 0);
  // Reading 7 as off also means that closing the sheet stores 0 in its place, because the
  // destructor writes 1 or 0.
  StoreSendPosition(7);  // only 1 means on
  Run(1, false, {}, [](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
    d.ChangeTab(1);
    EXPECT_FALSE(ui::testing::Checked(d, IDC_NTRIP_SEND_POSITION));
    d.Cancel();
  });
}

TEST_F(NetworkSheet, NtripValuesAreSavedWithThePasswordProtected) {
  NetworkLinkValues in;
  in.ntripAddress = L"caster.example";
  in.ntripPort = 2101;
  in.ntripUser = L"rover";
  in.ntripPassword = L"s3cret";
  in.mountPoint = L"MP1";
  const NetworkLinkValues out = Run(1, false, in, [](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
    d.ChangeTab(1);
    EXPECT_EQ(ui::testing::PageControl(d, IDC_NTRIP_HOST).text, L"caster.example");
    const ui::WindowState password = ui::testing::PageControl(d, IDC_NTRIP_PASSWORD);
    EXPECT_TRUE(ui::StateOf<ui::EditState>(password)->password);
    EXPECT_FALSE(ui::testing::PageControl(d, IDC_NTRIP_NETWORK).visible);
    EXPECT_FALSE(ui::testing::PageControl(d, IDC_NTRIP_NETWORK_LABEL).visible);
    d.TypeText(IDC_NTRIP_STATION, L"MP2");
    d.Ok();
  });
  EXPECT_EQ(out.mountPoint, L"MP2");
  // The password lies between the login and the mount point in the entry. The checks pin the text
  // on both sides of it and require that the plain password appears nowhere in the file.
  const std::string saved = File("ntrip_data.txt");
  EXPECT_EQ(saved.find("s3cret"), std::string::npos) << saved;
  EXPECT_NE(saved.find("caster.example\r\n2101\r\nrover\r\n"), std::string::npos) << saved;
  EXPECT_TRUE(saved.ends_with("\r\nMP2")) << saved;
  // The saved caster fills the page when chosen again.
  Run(1, false, {}, [](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
    d.ChangeTab(1);
    // This run starts with empty values, so what the edits show can come from the saved entry
    // alone. MP2, typed in the first run, is expected and not the MP1 that run began with.
    d.DropDownClosed(IDC_NTRIP_HOST, 0);
    EXPECT_EQ(ui::testing::PageControl(d, IDC_NTRIP_PORT).text, L"2101");
    EXPECT_EQ(ui::testing::PageControl(d, IDC_NTRIP_LOGIN).text, L"rover");
    EXPECT_EQ(ui::testing::PageControl(d, IDC_NTRIP_STATION).text, L"MP2");
    d.Cancel();
  });
}

TEST_F(NetworkSheet, TheStationRowMovesUpIntoTheHiddenNetworkRow) {
  Run(1, false, {}, [](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
    d.ChangeTab(1);
    const ui::WindowState station = ui::testing::PageControl(d, IDC_NTRIP_STATION);
    const ui::WindowState password = ui::testing::PageControl(d, IDC_NTRIP_PASSWORD);
    const ui::WindowState login = ui::testing::PageControl(d, IDC_NTRIP_LOGIN);
    const ui::WindowState browse = ui::testing::PageControl(d, IDC_NTRIP_BROWSE);
    // In the template the station row is 32 dialog units (48 pixels) below the password row;
    // it comes up by one row of 16 units, so it keeps the pitch of the rows above it and
    // leaves the gap between the password and station edits that the other rows have.
    EXPECT_EQ(station.rect.y - password.rect.y, 24);
    // The template offset would give 48 pixels. One row of 16 units is 24 pixels, which leaves 48
    // - 24 = 24, the same step as from login to password.
    EXPECT_EQ(station.rect.y - password.rect.y, password.rect.y - login.rect.y);
    EXPECT_GT(station.rect.y, password.rect.y + password.rect.height);
    EXPECT_EQ(browse.rect.y, station.rect.y);
    d.Cancel();
  });
}

TEST_F(NetworkSheet, FieldsTheLineCannotCarryAreNamedAndKeepTheSheetOpen) {
  struct Case {
    int field;
    const wchar_t* text;
    std::wstring message;
  };
  const Case cases[] = {
      {IDC_NTRIP_PASSWORD, L"pa,ss", L"Password cannot hold \",\": the receiver's line cannot carry it."},
      {IDC_NTRIP_HOST, L"host*", L"Host cannot hold \"*\": the receiver's line cannot carry it."},
      {IDC_NTRIP_LOGIN, L"$me", L"Login cannot hold \"$\": the receiver's line cannot carry it."},
  };
  for (const Case& c : cases) {
    NetworkLinkValues in;
    // Host and port are filled in, so the message for a missing one cannot come before the message
    // about the character.
    in.ntripAddress = L"caster.example";
    in.ntripPort = 2101;
    INT_PTR result = 0;
    Run(
        1, false, in,
        [&](Driver& d) {
          d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
          d.ChangeTab(1);
          d.TypeText(c.field, c.text);
          d.Click(IDC_NTRIP_BROWSE);  // nothing is sent
          ASSERT_TRUE(d.WaitForMessageBox(c.message));
          d.Answer(IDOK);
          d.Ok();
          ASSERT_TRUE(d.WaitForMessageBox(c.message));  // OK is refused too
          d.Answer(IDOK);
          EXPECT_TRUE(d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet still open"));
          d.Cancel();
        },
        &result);
    // Cancel as the result shows that the earlier OK did not close the sheet.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(ReceiverCalls(fake_).empty());
  }
  EXPECT_EQ(File("ntrip_data.txt"), "");
}

// Longitude is fixed at the 11.0 of the test's position, so the distance depends on latitude
// alone: one degree is about 111 km and 0.1 degree about 11 km.
StationRecord Station(const char* mount, const char* name, double latitude, int nmea) {
  StationRecord s;
  s.mountPoint = mount;
  s.identifier = name;
  s.latitude = latitude;
  s.longitude = 11.0;
  s.nmea = nmea;
  return s;
}

// The calls that begin Browse... without an external receiver. With one, SetGprsParameters stands
// between them.
const Calls kBrowseStart = {"SetModemIpProtocol(0)", "InitializeModem()"};

TEST_F(NetworkSheet, BrowseFetchesTheTableAndPutsTheCasterSettingsBack) {
  NetworkLinkValues in;
  in.ntripAddress = L"caster.example";
  in.ntripPort = 2101;
  in.ntripUser = L"rover";
  in.ntripPassword = L"pw";
  in.apn = L"internet";
  in.gprsPin = L"1234";

  // The table cannot be loaded: the message, and the receiver's settings back.
  fake_.Answer("QueryNtrip", 1, {std::wstring(L"old.example"), 80, std::wstring(L"u"), std::wstring(L"p")});
  // No stations and a load result of 0 make the load fail, and this stays so for the second run as
  // well.
  fake_.SetStations({}, 0);
  Run(1, true, in, [](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
    d.ChangeTab(2);
    // The click is posted without waiting for its handler, which stays in the message box until
    // the script answers it.
    d.PostWithoutWaiting(d.For(ui::EventType::Click, IDC_NTRIP_BROWSE));
    ASSERT_TRUE(d.WaitForMessageBox(L"Unable to load the source table from the NTRIP caster!"));
    d.Answer(IDOK);
    d.Cancel();
  });
  // The GPRS parameters, with the PIN, reach the modem before it is initialised.
  Calls expected = {"SetModemIpProtocol(0)", "SetGprsParameters(\"1234\", \"internet\", \"\", \"\")",
                    "InitializeModem()"};
  // The order matters: the caster settings are asked for before they are overwritten, the length
  // question follows the failed load, and the last call puts back what QueryNtrip returned.
  expected.insert(expected.end(),
                  {"QueryNtrip()", "SetNtripParameters(\"caster.example\", 2101, \"rover\", \"pw\", 0)",
                   "LoadSourceTable()",
                   "SourceTableWasTooLong()", "SetNtripParameters(\"old.example\", 80, \"u\", \"p\", 0)"});
  EXPECT_EQ(ReceiverCalls(fake_), expected);

  // A table still arriving when the time for the whole table ran out: its own message.
  fake_.ClearCalls();
  // The earlier settings are prepared again for this run. The third run leaves that out, so its
  // QueryNtrip fails.
  fake_.Answer("QueryNtrip", 1, {std::wstring(L"old.example"), 80, std::wstring(L"u"), std::wstring(L"p")});
  fake_.Answer("SourceTableWasTooLong", 1);
  Run(1, true, in, [](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
    d.ChangeTab(2);
    d.PostWithoutWaiting(d.For(ui::EventType::Click, IDC_NTRIP_BROWSE));
    ASSERT_TRUE(
        d.WaitForMessageBox(L"The source table from the NTRIP caster is too long: it was still arriving when "
                            L"the time for it ran out."));
    d.Answer(IDOK);
    d.Cancel();
  });
  // The calls are the same as for a plain failure; the answer to SourceTableWasTooLong alone picks
  // the other message.
  EXPECT_EQ(ReceiverCalls(fake_), expected);

  // Loaded: the stations by name with their distances; the chosen one fills Station and
  // the check box; a failed QueryNtrip restores empty settings.
  fake_.ClearCalls();
  // The blanks around NEAR and the markup in its name test two things: the list trims the mount
  // point, and it shows the name as it is, tags included.
  fake_.SetStations({Station("FAR", "Far", 49.0, 0), Station(" NEAR ", "<b>Near</b>", 48.1, 1)});
  PositionRecord fix;
  fix.latitude = 48.0;
  fix.longitude = 11.0;
  fix.fixMode = 1;
  fake_.SetPosition(fix);
  const NetworkLinkValues out = Run(1, false, in, [](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
    d.ChangeTab(1);
    d.PostWithoutWaiting(d.For(ui::EventType::Click, IDC_NTRIP_BROWSE));
    ASSERT_TRUE(d.WaitForTop(ui::WindowKind::Dialog, "the station dialog"));
    const ui::WindowState listWindow = d.Control(IDC_STATIONS_LIST);
    const auto* list = ui::StateOf<ui::ListViewState>(listWindow);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->items.size(), 2u);
    EXPECT_EQ(list->items[0].texts, (std::vector<std::wstring>{L"FAR", L"Far", L"  111 km"}));
    EXPECT_EQ(list->items[1].texts, (std::vector<std::wstring>{L"NEAR", L"<b>Near</b>", L"   11 km"}));
    // The first row is selected from the start, so OK without a choice returns it;
    // TheChosenStationSetsOrClearsSendPosition relies on that.
    EXPECT_TRUE(list->items[0].selected);
    EXPECT_TRUE(list->gridLines);
    EXPECT_TRUE(list->fullRowSelect);
    // The list fills the dialog but a 35-pixel strip, where Details... (95 x 25) sits 5
    // pixels from the right and bottom edges.
    const ui::WindowState button = d.Control(IDC_STATIONS_DETAILS);
    EXPECT_EQ(button.rect.width, 95);
    EXPECT_EQ(button.rect.height, 25);
    EXPECT_EQ(listWindow.rect.x, 0);
    EXPECT_EQ(listWindow.rect.y, 0);
    EXPECT_EQ(button.rect.x + 95 + 5, listWindow.rect.width);
    // With a strip of 35, a button of 25 and 5 below it, the button starts 35 - 25 - 5 = 5 pixels
    // under the list.
    EXPECT_EQ(button.rect.y + 25 + 5, listWindow.rect.height + 35);
    d.SelectItem(IDC_STATIONS_LIST, 1);
    d.Click(IDC_STATIONS_DETAILS);
    ASSERT_TRUE(d.WaitForTop(ui::WindowKind::Dialog, "the detail dialog"));
    const ui::WindowState detailWindow = d.Control(IDC_DETAILS_LIST);
    const auto* details = ui::StateOf<ui::ListViewState>(detailWindow);
    ASSERT_NE(details, nullptr);
    ASSERT_EQ(details->items.size(), 12u);
    EXPECT_EQ(details->items[0].texts, (std::vector<std::wstring>{L"Station", L" NEAR "}));
    EXPECT_EQ(details->items[2].texts, (std::vector<std::wstring>{L"Distance", L"11 km"}));
    EXPECT_EQ(details->items[11].texts, (std::vector<std::wstring>{L"NMEA", L"Yes"}));
    d.HeaderClick(IDC_DETAILS_LIST, 0);  // sorting is off here: the rows keep their order
    const ui::WindowState detailsAfter = d.Control(IDC_DETAILS_LIST);
    EXPECT_EQ(ui::StateOf<ui::ListViewState>(detailsAfter)->items[0].texts[0], L"Station");
    d.Ok();
    // Closing the detail dialog keeps row 1 selected, so this OK returns NEAR. The mount point
    // arrives with its blanks, not in the trimmed form the list shows, and the station's NMEA flag
    // of 1 checks the box.
    d.Ok();  // the station dialog
    d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet again");
    EXPECT_EQ(ui::testing::PageControl(d, IDC_NTRIP_STATION).text, L" NEAR ");
    EXPECT_TRUE(ui::testing::Checked(d, IDC_NTRIP_SEND_POSITION));
    d.Ok();
  });
  EXPECT_EQ(out.mountPoint, L" NEAR ");
  EXPECT_TRUE(out.sendPositionToNetwork);
  expected = kBrowseStart;
  // After a successful load the length question is not asked, and the position is read once for
  // the distances.
  expected.insert(expected.end(),
                  {"QueryNtrip()", "SetNtripParameters(\"caster.example\", 2101, \"rover\", \"pw\", 0)",
                   "LoadSourceTable()", "GetPosition()", "SetNtripParameters(\"\", 0, \"\", \"\", 0)"});
  EXPECT_EQ(ReceiverCalls(fake_), expected);
}

TEST_F(NetworkSheet, TheChosenStationSetsOrClearsSendPosition) {
  struct Case {
    const char* name;
    std::vector<StationRecord> stations;
    bool checkedBefore;
    std::wstring station;  // after OK in the station dialog
    bool checkedAfter;
  };
  // In the first two cases the box starts in the state opposite to the expected one, so an
  // untouched box fails them. In the last there is no station to return, and both Station and the
  // box must stay.
  const Case cases[] = {
      {"a station without the NMEA flag clears the box",
       {Station("PLAIN", "Plain", 48.5, 0)},
       true,
       L"PLAIN",
       false},
      {"a station with it checks the box", {Station("GGA", "Wants GGA", 48.5, 1)}, false, L"GGA", true},
      {"a caster without stations returns none", {}, true, L"KEPT", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The box is preset through the stored setting, because Run keeps the position value that the
    // sheet read and drops the one in `in`.
    StoreSendPosition(c.checkedBefore ? 1 : 0);
    fake_.SetStations(c.stations);
    NetworkLinkValues in;
    in.ntripAddress = L"caster.example";
    in.ntripPort = 2101;
    in.mountPoint = L"KEPT";
    Run(1, false, in, [&](Driver& d) {
      d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
      d.ChangeTab(1);
      d.PostWithoutWaiting(d.For(ui::EventType::Click, IDC_NTRIP_BROWSE));
      ASSERT_TRUE(d.WaitForTop(ui::WindowKind::Dialog, "the station dialog"));
      const ui::WindowState list = d.Control(IDC_STATIONS_LIST);
      // An empty table that loaded is not an error: the station dialog opens with no rows instead
      // of a message.
      EXPECT_EQ(ui::StateOf<ui::ListViewState>(list)->items.size(), c.stations.size());
      d.Ok();
      d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet again");
      EXPECT_EQ(ui::testing::PageControl(d, IDC_NTRIP_STATION).text, c.station);
      EXPECT_EQ(ui::testing::Checked(d, IDC_NTRIP_SEND_POSITION), c.checkedAfter);
      d.Cancel();
    });
  }
}

TEST_F(NetworkSheet, BrowseWithoutHostOrPortSaysWhatIsMissingAndLeavesTheModemAlone) {
  struct Case {
    const wchar_t* host;
    const wchar_t* port;
    std::wstring message;
  };
  // The text abc becomes port 0, so it gets the same message as a typed 0.
  const Case cases[] = {
      {L"", L"2101", L"Enter the caster's Host first: Browse... loads its stations."},
      {L"caster.example", L"0", L"Enter the caster's Port first (most casters use 2101)."},
      {L"caster.example", L"abc", L"Enter the caster's Port first (most casters use 2101)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    fake_.ClearCalls();
    NetworkLinkValues in;
    in.ntripAddress = c.host;
    Run(1, false, in, [&](Driver& d) {
      d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
      d.ChangeTab(1);
      d.TypeText(IDC_NTRIP_PORT, c.port);
      d.PostWithoutWaiting(d.For(ui::EventType::Click, IDC_NTRIP_BROWSE));
      ASSERT_TRUE(d.WaitForMessageBox(c.message));
      d.Answer(IDOK);
      d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet again");
      d.Cancel();
    });
    EXPECT_EQ(ReceiverCalls(fake_), Calls{}) << "the fields are checked before the modem is woken";
  }
}

TEST_F(NetworkSheet, BrowseSaysWhyTheTableDidNotLoad) {
  struct Case {
    const char* name;
    int initialised;
    int failure;
    std::wstring message;
    bool loads;  // LoadSourceTable was tried
  };
  const std::wstring unable = L"Unable to load the source table from the NTRIP caster!";
  // The two values after the name are the answer of InitializeModem and the failure the receiver
  // reports. The refused PIN comes with a 0 from InitializeModem, and Browse... then stops before
  // LoadSourceTable. The expected text is the general message, a line break and the cause.
  const Case cases[] = {
      {"host unreachable", 1, receiver::kLinkHostUnreachable,
       unable + L"\nThe host could not be reached: check Host, Port and the network.", true},
      {"login refused", 1, receiver::kLinkLoginRefused,
       unable + L"\nThe caster refused the login: check Login and Password.", true},
      {"the SIM card refuses the PIN: no load", 0, receiver::kLinkPinRefused,
       unable + L"\nThe SIM card refused the PIN: check the PIN Code.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake_.ClearCalls();
    fake_.Answer("InitializeModem", c.initialised);
    fake_.AnswerAlways("GetLinkFailure", c.failure);
    fake_.SetStations({}, 0);
    NetworkLinkValues in;
    in.ntripAddress = L"caster.example";
    in.ntripPort = 2101;
    in.apn = L"internet";
    in.gprsPin = L"9999";
    // The run uses an external receiver, for which Browse... sends the PIN; this puts the NTRIP
    // page at index 2.
    Run(1, true, in, [&](Driver& d) {
      d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
      d.ChangeTab(2);
      d.PostWithoutWaiting(d.For(ui::EventType::Click, IDC_NTRIP_BROWSE));
      ASSERT_TRUE(d.WaitForMessageBox(c.message));
      d.Answer(IDOK);
      d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet again");
      d.Cancel();
    });
    EXPECT_EQ(fake_.Count("LoadSourceTable"), c.loads ? 1 : 0);
  }
}

TEST_F(NetworkSheet, APortOfZeroShowsEmptyWithTheUsualPortAsHint) {
  NetworkLinkValues in;
  in.ntripAddress = L"caster.example";
  in.ntripPort = 0;
  Run(1, false, in, [&](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
    d.ChangeTab(1);
    const ui::WindowState port = ui::testing::PageControl(d, IDC_NTRIP_PORT);
    // The hint is not text: left untouched, the empty edit still reads as port 0. The Direct IP
    // page shows its 0 as a digit instead.
    EXPECT_EQ(port.text, L"");
    const auto* edit = ui::StateOf<ui::EditState>(port);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->hint, L"2101");
    d.Cancel();
  });
}

TEST_F(NetworkSheet, AStationLongerThanTheReceiverTakesIsRefusedBeforeConnecting) {
  NetworkLinkValues in;
  in.ntripAddress = L"caster.example";
  in.ntripPort = 2101;
  // 36 is one more than the receiver takes, the smallest length that must be refused.
  in.mountPoint = std::wstring(36, L'M');  // as a caster's table may list it
  INT_PTR result = 0;
  const NetworkLinkValues out = Run(
      1, false, in,
      [&](Driver& d) {
        d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
        d.ChangeTab(1);
        d.Ok();
        ASSERT_TRUE(
            d.WaitForMessageBox(L"Station: the receiver takes at most 35 characters, this one has 36."));
        d.Answer(IDOK);
        d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet kept open");
        // The refusal leaves the page usable: a shorter text and a second OK close the same sheet,
        // and the result is the shorter one.
        d.TypeText(IDC_NTRIP_STATION, std::wstring(32, L'M'));
        d.Ok();
      },
      &result);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(out.mountPoint, std::wstring(32, L'M'));
}

TEST_F(NetworkSheet, AConnectionTheSavedListCannotKeepIsToldWhereItHappens) {
  // A login holding ";" (the list's separator) is used but not saved, with a word.
  NetworkLinkValues in;
  in.ntripAddress = L"caster.example";
  in.ntripPort = 2101;
  in.ntripUser = L"a;b";
  const NetworkLinkValues out = Run(1, false, in, [&](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
    d.ChangeTab(1);
    // Unlike a character the line cannot carry, this one does not keep the sheet open: after the
    // message the sheet closes and the login is returned as typed.
    d.Ok();
    ASSERT_TRUE(d.WaitForMessageBox(
        L"Login holds \";\", which the saved connections cannot keep: it is used now, but not saved."));
    d.Answer(IDOK);
  });
  EXPECT_EQ(out.ntripUser, L"a;b");
  EXPECT_EQ(File("ntrip_data.txt"), "") << "nothing saved";

  // A full list: the 100th host is used but not saved, with a word.
  {
    // The inner scope destroys this list before the sheet is built, so its 99 entries are on file
    // when the sheet reads them.
    CNtripList list;
    // host0 to host98 make 99 entries, so host99 below is the 100th.
    for (int i = 0; i < 99; ++i)
      ASSERT_TRUE(list.AddOrUpdate({"host" + std::to_string(i), 2101, "", "", ""}));
  }
  // The login no longer holds ";", so the message can come from the full list and not from the
  // separator.
  in.ntripUser = L"user";
  in.ntripAddress = L"host99";
  Run(1, false, in, [&](Driver& d) {
    d.WaitForTop(ui::WindowKind::PropertySheet, "the sheet");
    d.ChangeTab(1);
    d.Ok();
    ASSERT_TRUE(
        d.WaitForMessageBox(L"The saved connections are full (99): this one is used now, but not saved."));
    d.Answer(IDOK);
  });
  EXPECT_EQ(File("ntrip_data.txt").find("host99"), std::string::npos);
}

}  // namespace
}  // namespace links
