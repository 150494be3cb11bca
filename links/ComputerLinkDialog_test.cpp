// The sheet of the computer's correction link: a profile typed and connected is saved
// and shown again, Browse... lists the caster's stations with the columns of this link
// and a double tap or Enter chooses one, and the state follows the link.
#include "links/ComputerLinkDialog.h"

#include <gtest/gtest.h>

#include "corrections/CorrectionTestServer.h"
#include "links/LinksTestSupport.h"
#include "resources/ResourceIds.h"
#include "ui/testing/Driver.h"

namespace links {
namespace {

using ui::testing::Driver;

// Stands in for the link without any network: it records what the dialog passed to Connect and
// reports a refused login for as long as it is up. The tests read its public members after the
// dialog has closed.
class FakeLink : public toolbase::ComputerLink {
 public:
  void Connect(const corrections::SourceSpec& spec, const corrections::LinkOptions& options) override {
    connected = spec;
    gga = options.sendGga;
    up = true;
  }
  void Disconnect() override { up = false; }
  toolbase::ComputerLinkStatus Status() const override {
    toolbase::ComputerLinkStatus status;
    status.up = up;
    // Up and failed at once: the link has been started but its login was refused. The dialog must
    // then offer Disconnect and show the cause.
    status.state = up ? corrections::LinkState::kFailed : corrections::LinkState::kStopped;
    status.text = up ? "Wrong login: the caster refused the user name or password" : "";
    return status;
  }
  std::optional<corrections::SourceSpec> connected;
  bool gga = false;
  bool up = false;
};

std::wstring Text(Driver& d, int id) { return d.Control(id).text; }

// Runs the dialog twice on one link and one device root, so the second run sees the profile saved
// and the link left up by the first.
TEST(ComputerLinkDialog, TypedProfileConnectsIsSavedAndComesBackWithItsState) {
  testing::OwnDeviceRoot root;
  FakeLink link;
  ui::testing::RunWithDriver(
      [&](Driver& d) {
        ASSERT_TRUE(d.WaitForTop(ui::WindowKind::Dialog, "the computer link sheet"));
        d.TypeText(IDC_CL_PROFILE, L"Office");
        d.TypeText(IDC_CL_HOST, L"caster.example");
        d.TypeText(IDC_CL_PORT, L"2102");
        d.TypeText(IDC_CL_MOUNT, L"RTK1");
        d.TypeText(IDC_CL_USER, L"rover");
        d.TypeText(IDC_CL_PASSWORD, L"pa55");
        d.Check(IDC_CL_SEND_GGA, true);
        d.Click(IDC_CL_CONNECT);
        // Waits for the text rather than reading it at once, since the dialog handles the click
        // and refreshes its state on its own.
        EXPECT_TRUE(d.WaitFor(
            [](const ui::Snapshot& s) {
              const auto* top = s.Top();
              const auto* state = top ? ui::testing::FindAny(*top, IDC_CL_STATE) : nullptr;
              return state && state->text.find(L"Wrong login") != std::wstring::npos;
            },
            "the link's state"));
        d.Ok();
      },
      [&] {
        CComputerLinkDialog dialog(nullptr, link);
        dialog.DoModal();
      });
  // Checked first, because the lines below dereference the optional, which stays empty if Connect
  // was never reached.
  ASSERT_TRUE(link.connected);
  EXPECT_EQ(link.connected->host, "caster.example");
  EXPECT_EQ(link.connected->port, 2102);
  EXPECT_EQ(link.connected->mountPoint, "RTK1");
  EXPECT_EQ(link.connected->password, "pa55");
  EXPECT_TRUE(link.gga);
  {
    // A list of its own, not the dialog's, so the profile must have reached storage to be found
    // here.
    CorrectionProfileList saved;
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_TRUE(saved.Entries()[0].lastUsed);
    EXPECT_EQ(saved.Entries()[0].name, "Office");
  }
  // Opened again: the last used profile is in the fields, and Disconnect takes it down.
  ui::testing::RunWithDriver(
      [&](Driver& d) {
        ASSERT_TRUE(d.WaitForTop(ui::WindowKind::Dialog, "the computer link sheet"));
        EXPECT_EQ(Text(d, IDC_CL_HOST), L"caster.example");
        EXPECT_EQ(Text(d, IDC_CL_MOUNT), L"RTK1");
        // The fake is still up from the first run, so the button offers Disconnect and the click
        // below takes that branch of OnConnect.
        EXPECT_EQ(Text(d, IDC_CL_CONNECT), L"Disconnect");
        d.Click(IDC_CL_CONNECT);
        d.Ok();
      },
      [&] {
        CComputerLinkDialog dialog(nullptr, link);
        dialog.DoModal();
      });
  EXPECT_FALSE(link.up);
}

// Fetches a real source table from a local server and picks a station from it, once with a second
// tap and once with Enter.
TEST(ComputerLinkDialog, BrowseListsTheStationsWithThisLinksColumnsAndADoubleTapChooses) {
  testing::OwnDeviceRoot root;
  // Puts the cache folder below the test's own root, so that no table cached on the machine is
  // used or overwritten.
  setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
  // The two stations differ in what the columns show: NEAR has NMEA 1 and basic login (B), FAR has
  // NMEA 0 and no login (N). FAR comes second in the table but first in the sorted list, so a
  // choice by table order would be noticed.
  const std::string table =
      "STR;NEAR;Near;RTCM 3.2;1004(1);2;GPS+GLO;EX;DEU;48.10;11.50;1;0;sNTRIP;none;B;N;9600;\r\n"
      "STR;FAR;Far;RTCM 3.3;1074(1);2;GPS;EX;DEU;52.50;13.40;0;1;sNTRIP;none;N;N;4800;\r\n"
      "ENDSOURCETABLE\r\n";
  // Gives the same table to whoever connects, after reading the request head.
  corrections::testing::TestServer caster([&](int fd) {
    corrections::testing::TestServer::ReadHead(fd);
    corrections::testing::TestServer::Send(fd, "SOURCETABLE 200 OK\r\n\r\n" + table);
  });
  // Each way of choosing gets a fresh link and dialog, so the mount field starts without the
  // station chosen in the round before.
  for (const bool enter : {false, true}) {
    FakeLink link;
    ui::testing::RunWithDriver(
        [&](Driver& d) {
          ASSERT_TRUE(d.WaitForTop(ui::WindowKind::Dialog, "the computer link sheet"));
          d.TypeText(IDC_CL_HOST, L"127.0.0.1");
          d.TypeText(IDC_CL_PORT, std::to_wstring(caster.Port()));
          // No mount point, login or profile name has been typed: host and port must be enough to
          // browse.
          d.Click(IDC_CL_BROWSE);
          ASSERT_TRUE(
              d.WaitFor([](const ui::Snapshot& s) { return s.Top() && s.Top()->text == L"NTRIP Stations"; },
                        "the station browser"));
          const ui::WindowState listWindow = d.Control(IDC_STATIONS_LIST);
          // The item count is checked before any item is read, here and in the condition below, so
          // a short list fails the test without an access out of range.
          const auto* list = ui::StateOf<ui::ListViewState>(listWindow);
          EXPECT_TRUE(list && list->items.size() == 2u && list->items[0].texts.size() == 7u);
          // Sorted by Station without a fix: FAR, NEAR. Choose NEAR (login and NMEA: Yes).
          if (list && list->items.size() == 2u) {
            EXPECT_EQ(list->items[1].texts.at(6), L"Yes");
          }
          // The first tap only selects the row; the Enter or the second tap on the same row is
          // what chooses it.
          d.SelectItem(IDC_STATIONS_LIST, 1);
          if (enter)
            d.Key(IDC_STATIONS_LIST, VK_RETURN);
          else
            d.SelectItem(IDC_STATIONS_LIST, 1);
          EXPECT_TRUE(d.WaitFor(
              [](const ui::Snapshot& s) { return s.Top() && s.Top()->text == L"Internet (this computer)"; },
              "back in the sheet"));
          EXPECT_EQ(Text(d, IDC_CL_MOUNT), L"NEAR");
          d.Ok();
        },
        [&] {
          // There is no receiver and so no position, which is why the list above is sorted by
          // station name.
          CComputerLinkDialog dialog(nullptr, link);
          dialog.DoModal();
        });
  }
  // The variable belongs to the whole process and would otherwise reach later tests.
  unsetenv("XDG_CACHE_HOME");
}

}  // namespace
}  // namespace links
