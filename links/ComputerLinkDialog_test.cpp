// The sheet of the computer's correction link: a profile typed and connected is saved
// and shown again, Browse... lists the caster's stations with the columns of this link
// and a double tap or Enter chooses one, and the state follows the link. Each kind shows
// only its fields and connects with exactly them; a wrong field is refused with its
// reason; Options... sets the fallback and the times, checked, saved and used.
#include "links/ComputerLinkDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "corrections/CorrectionTestServer.h"
#include "links/LinksTestSupport.h"
#include "links/NetworkFields.h"
#include "platform/Text.h"
#include "resources/ResourceIds.h"
#include "ui/testing/Driver.h"

namespace links {
namespace {

using ui::testing::Driver;

class FakeLink : public toolbase::ComputerLink {
 public:
  void Connect(const corrections::SourceSpec& spec, const corrections::LinkOptions& options) override {
    connected = spec;
    gga = options.sendGga;
    this->options = options;
    up = true;
  }
  void ConnectWithFallback(const corrections::SourceSpec& spec, const corrections::LinkOptions& options,
                           const corrections::SourceSpec& fallbackSpec, const corrections::LinkOptions&,
                           std::chrono::seconds afterTime) override {
    Connect(spec, options);
    fallback = fallbackSpec;
    after = afterTime;
  }
  void Disconnect() override { up = false; }
  toolbase::ComputerLinkStatus Status() const override {
    toolbase::ComputerLinkStatus status;
    status.up = up;
    status.state = up ? corrections::LinkState::kFailed : corrections::LinkState::kStopped;
    status.text = up ? "Wrong login: the caster refused the user name or password" : "";
    return status;
  }
  std::optional<corrections::SourceSpec> connected;
  corrections::LinkOptions options;
  std::optional<corrections::SourceSpec> fallback;
  std::chrono::seconds after{0};
  bool gga = false;
  bool up = false;
};

std::wstring Text(Driver& d, int id) { return d.Control(id).text; }
std::wstring FindText(const ui::Snapshot& s, int id) {
  const auto* control = s.Top() ? ui::testing::FindAny(*s.Top(), id) : nullptr;
  return control ? control->text : L"";
}

// The sheet's fields of each kind; the others are hidden.
const std::vector<int> kNtripFields = {IDC_CL_HOST, IDC_CL_PORT,     IDC_CL_MOUNT,   IDC_CL_BROWSE,
                                       IDC_CL_USER, IDC_CL_PASSWORD, IDC_CL_SEND_GGA};
const std::vector<int> kAllFields = {IDC_CL_HOST,     IDC_CL_PORT, IDC_CL_MOUNT,
                                     IDC_CL_BROWSE,   IDC_CL_USER, IDC_CL_PASSWORD,
                                     IDC_CL_SEND_GGA, IDC_CL_PATH, IDC_CL_BAUD};

// True once exactly `shown` of the kind-dependent fields are visible.
bool ShowsOnly(const ui::Snapshot& s, const std::vector<int>& shown) {
  const auto* top = s.Top();
  if (top == nullptr) return false;
  for (const int id : kAllFields) {
    const auto* control = ui::testing::FindAny(*top, id);
    const bool wanted = std::find(shown.begin(), shown.end(), id) != shown.end();
    if (control == nullptr || control->visible != wanted) return false;
  }
  return true;
}

void RunSheet(FakeLink& link, const std::function<void(Driver&)>& script) {
  ui::testing::RunWithDriver(
      [&](Driver& d) {
        ASSERT_TRUE(d.WaitForTop(ui::WindowKind::Dialog, "the computer link sheet"));
        script(d);
      },
      [&] {
        CComputerLinkDialog dialog(nullptr, link);
        dialog.DoModal();
      });
}

TEST(ComputerLinkDialog, EachKindShowsOnlyItsFieldsAndConnectsWithExactlyThem) {
  testing::OwnDeviceRoot root;
  setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
  const std::filesystem::path recording = root / "base.rtcm3";
  std::ofstream(recording) << "x";
  struct Case {
    int kindIndex;
    const char* kindName;
    std::vector<int> shown;
    std::function<void(Driver&)> fill;
    std::string connected;  // DescribeSource of what the link got
  };
  const Case cases[] = {
      {1, "NTRIP 1.0 caster", kNtripFields,
       [](Driver& d) {
         d.TypeText(IDC_CL_HOST, L"old.example");
         d.TypeText(IDC_CL_MOUNT, L"OLD");
         d.Check(IDC_CL_SEND_GGA, true);
       },
       "ntrip1://old.example:2101/OLD"},
      {2, "NTRIP caster (TLS)", kNtripFields,
       [](Driver& d) {
         d.TypeText(IDC_CL_HOST, L"secure.example");
         d.TypeText(IDC_CL_PORT, L"443");
         d.TypeText(IDC_CL_MOUNT, L"TLS");
         d.TypeText(IDC_CL_USER, L"me");
         d.Check(IDC_CL_SEND_GGA, true);
       },
       "ntrips://me@secure.example:443/TLS"},
      {3,
       "TCP server",
       {IDC_CL_HOST, IDC_CL_PORT},
       [](Driver& d) {
         d.TypeText(IDC_CL_HOST, L"relay.example");
         d.TypeText(IDC_CL_PORT, L"5000");
       },
       "tcp://relay.example:5000"},
      {4,
       "Serial radio modem",
       {IDC_CL_PATH, IDC_CL_BAUD},
       [](Driver& d) {
         d.TypeText(IDC_CL_PATH, L"/dev/null");
         d.SelectItem(IDC_CL_BAUD, 2);  // 19200
       },
       "serial:/dev/null:19200"},
      {5,
       "Recorded file",
       {IDC_CL_PATH},
       [&](Driver& d) { d.TypeText(IDC_CL_PATH, recording.wstring()); },
       "file:" + recording.string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kindName);
    FakeLink link;
    RunSheet(link, [&](Driver& d) {
      if (&c == &cases[0]) {
        EXPECT_TRUE(
            d.WaitFor([](const ui::Snapshot& s) { return ShowsOnly(s, kNtripFields); }, "NTRIP first"));
      }
      d.TypeText(IDC_CL_PROFILE, platform::Utf8ToWide(c.kindName));
      d.SelectItem(IDC_CL_KIND, c.kindIndex);
      EXPECT_TRUE(
          d.WaitFor([&](const ui::Snapshot& s) { return ShowsOnly(s, c.shown); }, "the kind's fields"));
      EXPECT_EQ(Text(d, IDC_CL_KIND), platform::Utf8ToWide(c.kindName));
      c.fill(d);
      d.Click(IDC_CL_CONNECT);
      EXPECT_TRUE(d.WaitFor(
          [](const ui::Snapshot& s) { return s.Top() && FindText(s, IDC_CL_CONNECT) == L"Disconnect"; },
          "connected"));
      d.Ok();
    });
    ASSERT_TRUE(link.connected);
    EXPECT_EQ(corrections::DescribeSource(*link.connected), c.connected);
    EXPECT_EQ(link.options.ggaInterval, std::chrono::seconds(10)) << "the default interval";
    // Saved: opened again, the profile comes back with its kind and only its fields shown.
    link.up = false;
    RunSheet(link, [&](Driver& d) {
      EXPECT_TRUE(d.WaitFor([&](const ui::Snapshot& s) { return ShowsOnly(s, c.shown); }, "the saved kind"));
      EXPECT_EQ(Text(d, IDC_CL_KIND), platform::Utf8ToWide(c.kindName));
      d.Ok();
    });
  }
  unsetenv("XDG_CACHE_HOME");
}

TEST(ComputerLinkDialog, AWrongFieldIsRefusedWithItsReasonAndNothingConnectsOrIsSaved) {
  testing::OwnDeviceRoot root;
  struct Case {
    const char* what;
    std::function<void(Driver&)> fill;
    std::wstring message;
  };
  const Case cases[] = {
      {"no host", [](Driver& d) { d.TypeText(IDC_CL_MOUNT, L"RTK"); },
       L"Enter the host name or address of the caster or server."},
      {"a port out of range",
       [](Driver& d) {
         d.TypeText(IDC_CL_HOST, L"caster.example");
         d.TypeText(IDC_CL_PORT, L"70000");
         d.TypeText(IDC_CL_MOUNT, L"RTK");
       },
       L"The port must be a number from 1 to 65535."},
      {"no station", [](Driver& d) { d.TypeText(IDC_CL_HOST, L"caster.example"); },
       L"Enter the station (mount point) of the caster, or choose one with Browse..."},
      {"a serial device that does not exist",
       [](Driver& d) {
         d.SelectItem(IDC_CL_KIND, 4);
         d.TypeText(IDC_CL_PATH, L"/dev/ttyOMBRELNONE");
       },
       L"There is no serial device /dev/ttyOMBRELNONE. Check that the radio modem is plugged in and the name "
       L"is right."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeLink link;
    RunSheet(link, [&](Driver& d) {
      c.fill(d);
      d.Click(IDC_CL_CONNECT);
      ASSERT_TRUE(d.WaitForMessageBox(c.message));
      d.Answer(IDOK);
      EXPECT_TRUE(d.WaitForTop(ui::WindowKind::Dialog, "back in the sheet"));
      EXPECT_EQ(Text(d, IDC_CL_CONNECT), L"Connect...");
      d.Ok();
    });
    EXPECT_FALSE(link.connected);
    EXPECT_EQ(CorrectionProfileList().Count(), 0);
  }
}

TEST(ComputerLinkDialog, OptionsSetTheFallbackAndTheTimesWhichAreCheckedSavedAndUsed) {
  testing::OwnDeviceRoot root;
  {
    CorrectionProfileList list;
    CorrectionProfile backup;
    backup.name = "Backup";
    backup.source = *corrections::ParseSourceUrl("tcp://backup.example:6000").spec;
    ASSERT_TRUE(list.AddOrUpdate(backup));
  }
  FakeLink link;
  RunSheet(link, [&](Driver& d) {
    d.TypeText(IDC_CL_PROFILE, L"Main");
    d.TypeText(IDC_CL_HOST, L"caster.example");
    d.TypeText(IDC_CL_MOUNT, L"RTK");
    d.Check(IDC_CL_SEND_GGA, true);
    d.Click(IDC_CL_OPTIONS);
    ASSERT_TRUE(d.WaitFor([](const ui::Snapshot& s) { return s.Top() && s.Top()->text == L"Link Options"; },
                          "the options"));
    EXPECT_EQ(Text(d, IDC_CLO_FALLBACK), L"(none)");
    EXPECT_EQ(Text(d, IDC_CLO_FALLBACK_AFTER), L"60");
    EXPECT_EQ(Text(d, IDC_CLO_GGA_INTERVAL), L"10");
    EXPECT_EQ(Text(d, IDC_CLO_NO_DATA), L"10");
    d.SelectItem(IDC_CLO_FALLBACK, 1);
    d.TypeText(IDC_CLO_FALLBACK_AFTER, L"30");
    d.TypeText(IDC_CLO_GGA_INTERVAL, L"0");
    d.TypeText(IDC_CLO_NO_DATA, L"20");
    d.Ok();
    ASSERT_TRUE(d.WaitForMessageBox(L"The GGA interval must be a whole number of seconds from 1 to 3600."));
    d.Answer(IDOK);
    ASSERT_TRUE(d.WaitFor([](const ui::Snapshot& s) { return s.Top() && s.Top()->text == L"Link Options"; },
                          "still in the options"));
    d.TypeText(IDC_CLO_GGA_INTERVAL, L"5");
    d.Ok();
    ASSERT_TRUE(d.WaitFor(
        [](const ui::Snapshot& s) { return s.Top() && s.Top()->text == L"Internet (this computer)"; },
        "back in the sheet"));
    d.Click(IDC_CL_CONNECT);
    EXPECT_TRUE(d.WaitFor([](const ui::Snapshot& s) { return FindText(s, IDC_CL_CONNECT) == L"Disconnect"; },
                          "connected"));
    d.Ok();
  });
  ASSERT_TRUE(link.connected && link.fallback);
  EXPECT_EQ(corrections::DescribeSource(*link.fallback), "tcp://backup.example:6000");
  EXPECT_EQ(link.after, std::chrono::seconds(30));
  EXPECT_EQ(link.options.ggaInterval, std::chrono::seconds(5));
  EXPECT_EQ(link.options.noDataTime, std::chrono::seconds(20));
  const auto saved = SavedEntryOf(CorrectionProfileList().Entries(), &CorrectionProfile::name, "Main");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->fallback, "Backup");
  EXPECT_EQ(saved->fallbackSeconds, 30);
  EXPECT_EQ(saved->ggaIntervalSeconds, 5);
  EXPECT_EQ(saved->noDataSeconds, 20);
  // Typed again by name (not chosen from the list), the saved options stay.
  link.up = false;
  RunSheet(link, [&](Driver& d) {
    d.TypeText(IDC_CL_PROFILE, L"Main");
    d.Click(IDC_CL_CONNECT);
    EXPECT_TRUE(d.WaitFor([](const ui::Snapshot& s) { return FindText(s, IDC_CL_CONNECT) == L"Disconnect"; },
                          "connected"));
    d.Ok();
  });
  EXPECT_EQ(link.after, std::chrono::seconds(30));
  EXPECT_EQ(link.options.ggaInterval, std::chrono::seconds(5));
}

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
  ASSERT_TRUE(link.connected);
  EXPECT_EQ(link.connected->host, "caster.example");
  EXPECT_EQ(link.connected->port, 2102);
  EXPECT_EQ(link.connected->mountPoint, "RTK1");
  EXPECT_EQ(link.connected->password, "pa55");
  EXPECT_TRUE(link.gga);
  {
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

TEST(ComputerLinkDialog, BrowseListsTheStationsWithThisLinksColumnsAndADoubleTapChooses) {
  testing::OwnDeviceRoot root;
  setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
  const std::string table =
      "STR;NEAR;Near;RTCM 3.2;1004(1);2;GPS+GLO;EX;DEU;48.10;11.50;1;0;sNTRIP;none;B;N;9600;\r\n"
      "STR;FAR;Far;RTCM 3.3;1074(1);2;GPS;EX;DEU;52.50;13.40;0;1;sNTRIP;none;N;N;4800;\r\n"
      "ENDSOURCETABLE\r\n";
  corrections::testing::TestServer caster([&](int fd) {
    corrections::testing::TestServer::ReadHead(fd);
    corrections::testing::TestServer::Send(fd, "SOURCETABLE 200 OK\r\n\r\n" + table);
  });
  for (const bool enter : {false, true}) {
    FakeLink link;
    ui::testing::RunWithDriver(
        [&](Driver& d) {
          ASSERT_TRUE(d.WaitForTop(ui::WindowKind::Dialog, "the computer link sheet"));
          d.TypeText(IDC_CL_HOST, L"127.0.0.1");
          d.TypeText(IDC_CL_PORT, std::to_wstring(caster.Port()));
          d.Click(IDC_CL_BROWSE);
          ASSERT_TRUE(
              d.WaitFor([](const ui::Snapshot& s) { return s.Top() && s.Top()->text == L"NTRIP Stations"; },
                        "the station browser"));
          const ui::WindowState listWindow = d.Control(IDC_STATIONS_LIST);
          const auto* list = ui::StateOf<ui::ListViewState>(listWindow);
          EXPECT_TRUE(list && list->items.size() == 2u && list->items[0].texts.size() == 7u);
          // Sorted by Station without a fix: FAR, NEAR. Choose NEAR (login and NMEA: Yes).
          if (list && list->items.size() == 2u) {
            EXPECT_EQ(list->items[1].texts.at(6), L"Yes");
          }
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
          CComputerLinkDialog dialog(nullptr, link);
          dialog.DoModal();
        });
  }
  unsetenv("XDG_CACHE_HOME");
}

}  // namespace
}  // namespace links
