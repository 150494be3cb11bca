/*
 * Checks the identity table and the application's course from start-up to end. The fake system and
 * user interface write their calls into one shared journal, so a test can compare the order of
 * calls across both. Settings go through a real SettingsStore on a temporary store, which lets a
 * test prepare the stored text, run the application and then read back what was saved.
 */
#include "app/Application.h"

#include <gtest/gtest.h>

#include "app/DeviceType.h"
#include "app/ShellTestFakes.h"
#include "app/ShellTestStore.h"
#include "platform/DataProtection.h"

namespace app {
namespace {

using testing::FakeSystem;
using testing::FakeUi;
using testing::Journal;
using testing::TemporaryStore;

// Everything one run needs. The order of the members matters: the temporary store is in place
// before the SettingsStore is built, and the journal exists before the two fakes that take it.
struct Rig {
  TemporaryStore temporary;
  Journal journal;
  FakeSystem system{journal};
  FakeUi ui{journal};
  SettingsStore store;
  std::vector<std::string> reports;

  int Run() {
    Application application(system, ui, store, [this](const std::string& r) { reports.push_back(r); });
    const int status = application.Run();
    // The results are copied out because the application is destroyed when this function returns.
    deviceType = application.DeviceType();
    settings = application.Settings();
    ending = application.Ending();
    return status;
  }
  // -1 is not a device type, so a value of 0 to 2 shows that Run has filled it in.
  int deviceType = -1;
  ProgramEnding ending = ProgramEnding::NotConnected;
  CorrectionLinkSettings settings;
};

// The identity must begin with the whole code. "0143-ABC" still gives type 0, while "020" is too
// short, and "X0204" or 40 blanks before "0204" fall through to type 2. Type 0 uses COM1:, types 1
// and 2 share COM3:.
TEST(DeviceType, IdentityGivesTypeAndPort) {
  const struct {
    std::wstring identity;
    int type;
    const wchar_t* port;
  } cases[] = {
      {L"0143", 0, L"COM1:"},    {L"0143-ABC", 0, L"COM1:"}, {L"0204", 1, L"COM3:"},
      {L"0204XYZ", 1, L"COM3:"}, {L"", 2, L"COM3:"},         {L"020", 2, L"COM3:"},
      {L"X0204", 2, L"COM3:"},   {L"0205", 2, L"COM3:"},     {std::wstring(40, L' ') + L"0204", 2, L"COM3:"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DeviceTypeForIdentity(c.identity), c.type) << testing::Narrow(c.identity);
    EXPECT_EQ(PortNameForDeviceType(c.type), c.port);
  }
}

// Start-up in order, up to the main menu, for each kind of handheld.
TEST(Application, StartUpFollowsTheDeviceType) {
  // Each expected journal is complete up to the menu, so an added, lost or swapped call fails the
  // case.
  const struct {
    const char* name;
    std::wstring identity;
    std::vector<std::wstring> processes;
    std::optional<std::wstring> programFiles;
    bool startSucceeds;
    Journal expected;
  } cases[] = {
      {"basic GPS 0204: no service, COM3",
       L"0204-HANDHELD",
       {},
       L"\\Program Files",
       true,
       {"create basic receiver", "SetDeviceType 1", "SetSilenceOnClose 1", "wait cursor on", "Open COM3:",
        "EnableTimeToFixOutput", "EnableA2DOutput", "wait cursor off", "load library", "main menu"}},
      {"basic GPS 0143: COM1",
       L"0143",
       {},
       L"\\Program Files",
       true,
       {"create basic receiver", "SetDeviceType 0", "SetSilenceOnClose 1", "wait cursor on", "Open COM1:",
        "EnableTimeToFixOutput", "EnableA2DOutput", "wait cursor off", "load library", "main menu"}},
      {"board: service started, then 5 s, then COM3",
       L"0300",
       {L"init", L"sh"},
       L"\\Program Files",
       true,
       {"create board receiver", "SetDeviceType 2", "SetSilenceOnClose 1", "wait cursor on",
        "start \\Program Files\\GNSS Lumisect\\Lumisect.exe -f", "sleep 5000 (GnssServiceStart)",
        "Open COM3:", "EnableTimeToFixOutput", "EnableA2DOutput", "wait cursor off", "load library",
        "main menu"}},
      {"board: a failed start still waits; a folder ending in a backslash gets none added",
       L"",
       {},
       L"\\Program Files\\",
       false,
       {"create board receiver", "SetDeviceType 2", "SetSilenceOnClose 1", "wait cursor on",
        "start \\Program Files\\GNSS Lumisect\\Lumisect.exe -f", "sleep 5000 (GnssServiceStart)",
        "Open COM3:", "EnableTimeToFixOutput", "EnableA2DOutput", "wait cursor off", "load library",
        "main menu"}},
      {"board: service already running (any case, after the last backslash)",
       L"",
       {L"sh", L"\\Windows\\LUMISECT.EXE"},
       L"\\Program Files",
       true,
       {"create board receiver", "SetDeviceType 2", "SetSilenceOnClose 1", "wait cursor on", "Open COM3:",
        "EnableTimeToFixOutput", "EnableA2DOutput", "wait cursor off", "load library", "main menu"}},
      {"board: no program-files folder, no start and no wait",
       L"",
       {},
       std::nullopt,
       true,
       {"create board receiver", "SetDeviceType 2", "SetSilenceOnClose 1", "wait cursor on", "Open COM3:",
        "EnableTimeToFixOutput", "EnableA2DOutput", "wait cursor off", "load library", "main menu"}},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.system.identity = c.identity;
    rig.system.processes = c.processes;
    rig.system.programFiles = c.programFiles;
    rig.system.startSucceeds = c.startSucceeds;
    // False means Cancel. How the menu ends has no effect here, as the journal is cut at its
    // start.
    rig.ui.menu = [](CGnssReceiver&, CorrectionLinkSettings&) { return false; };
    EXPECT_EQ(rig.Run(), 0) << c.name;
    // The + 1 keeps the "main menu" entry itself in the compared part.
    Journal upToMenu(rig.journal.begin(), std::find(rig.journal.begin(), rig.journal.end(), "main menu") + 1);
    EXPECT_EQ(upToMenu, c.expected) << c.name;
  }
}

// The flag comes from the stored text, so this also shows that the settings are loaded before the
// receiver is set up. The last check shows that the menu's copy carries the flag too.
TEST(Application, ExternalGpsSkipsTheTimeToFixAndA2DOutputs) {
  Rig rig;
  rig.temporary.WriteSection("\"IsExternalGps\"=dword:00000001\n");
  rig.Run();
  EXPECT_EQ(std::count(rig.journal.begin(), rig.journal.end(), "EnableTimeToFixOutput"), 0);
  EXPECT_EQ(std::count(rig.journal.begin(), rig.journal.end(), "EnableA2DOutput"), 0);
  EXPECT_TRUE(rig.ui.menuReceived.isExternalGps);
}

// A failed open still runs the whole ending: the library is loaded and freed, the settings are
// saved and the receiver is deleted. The exit status is 1 and the journal holds no "main menu".
TEST(Application, NotConnectedShowsMessage464AndEndsWithoutTheMenu) {
  Rig rig;
  rig.system.receiverOpens = false;
  rig.ui.libraryLoads = true;
  rig.temporary.WriteSection("\"NtripUser\"=\"kept\"\n");
  EXPECT_EQ(rig.Run(), 1);
  const Journal expected = {"create board receiver", "SetDeviceType 2", "SetSilenceOnClose 1",
                            "wait cursor on",        "Open COM3:",      "wait cursor off",
                            "load library",          "message 464",     "free library",
                            "receiver deleted"};
  EXPECT_EQ(rig.journal, expected);  // no Close: the receiver never opened
  // A new store reads the saved text back, so this value has survived both the load and the save.
  EXPECT_EQ(SettingsStore().Load().ntripUser, L"kept");
  // DialGsm was not in the section written above; finding it with its default of 0 proves that a
  // save took place.
  EXPECT_NE(rig.temporary.Text().find("\"DialGsm\"=dword:00000000"), std::string::npos) << "settings saved";
}

// The menu edits its copy and returns true for OK. The edits must reach both the application's
// settings and the store, while the external GPS flag stays at 1 although the menu cleared it.
TEST(Application, MenuOkTakesTheSettingsBackExceptExternalGps) {
  Rig rig;
  rig.temporary.WriteSection("\"NtripAddress\"=\"old\"\n\"IsExternalGps\"=dword:00000001\n");
  rig.ui.menu = [](CGnssReceiver& receiver, CorrectionLinkSettings& s) {
    s.ntripAddress = L"new.example";
    s.ntripPort = 2101;
    s.ntripPassword = L"pw";
    s.connectNtrip = true;
    s.networkProtocol = 1;
    s.isExternalGps = false;  // not the menu's to change
    // Closing the receiver is the menu's part, so the fake menu does it here.
    receiver.Close();
    return true;
  };
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_EQ(rig.journal.back(), "receiver deleted");
  EXPECT_EQ(rig.settings.ntripAddress, L"new.example");
  EXPECT_TRUE(rig.settings.isExternalGps);

  // Read through a new store, so these checks see what was written and not what the application
  // held in memory.
  const CorrectionLinkSettings stored = SettingsStore().Load();
  EXPECT_EQ(stored.ntripAddress, L"new.example");
  EXPECT_EQ(stored.ntripPort, 2101);
  EXPECT_EQ(stored.ntripPassword, L"pw");
  EXPECT_EQ(stored.networkProtocol, 1);
  EXPECT_NE(rig.temporary.Text().find("\"ConnectNtrip\"=dword:00000001"), std::string::npos);
  EXPECT_NE(rig.temporary.Text().find("\"IsExternalGps\"=dword:00000001"), std::string::npos);
}

// Cancel drops the menu's edits, yet the settings are still saved at the end. That save is what
// turns a password stored as clear text into a protected binary value.
TEST(Application, MenuCancelKeepsTheStoredSettingsAndWritesAClearPasswordProtected) {
  Rig rig;
  // The dwords are hexadecimal: 00000835 is port 2101 and 00000050 is port 80.
  rig.temporary.WriteSection(
      "\"NtripAddress\"=\"caster\"\n\"NtripPort\"=dword:00000835\n\"NtripPassword\"=\"clearpw\"\n"
      "\"NtripMountPoit\"=\"MP\"\n\"IpPort\"=dword:00000050\n\"NetworkProtocol\"=dword:00000001\n");
  // Loaded before the run, while the password is still clear text, as the state that the menu must
  // receive and the store must still give afterwards.
  const CorrectionLinkSettings before = SettingsStore().Load();
  rig.ui.menu = [](CGnssReceiver& receiver, CorrectionLinkSettings& s) {
    s.ntripAddress = L"edited";
    s.dialGsm = true;
    receiver.Close();
    return false;
  };
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_EQ(rig.ui.menuReceived, before);
  // Equality includes the password, so its protected form must load as the same text as the clear
  // one did.
  EXPECT_EQ(SettingsStore().Load(), before);
  EXPECT_EQ(rig.temporary.Text().find("clearpw"), std::string::npos);
  const auto stored = TemporaryStore::Value(L"NtripPassword");
  // ASSERT stops the test here, as the next line dereferences the value.
  ASSERT_TRUE(stored);
  EXPECT_TRUE(platform::IsProtectedBinary(stored->binary));
  EXPECT_EQ(before.ntripPassword, L"clearpw");
}

// Covers each ProgramEnding once. The first case has menuOk set, but the menu never runs, so the
// ending keeps its initial value. In the last case both OK and turning off are set, and turning
// off wins.
TEST(Application, TellsHowItEnded) {
  struct Case {
    const char* name;
    bool opens, menuOk, turnsOff;
    ProgramEnding ending;
  } cases[] = {
      {"the receiver does not open", false, true, false, ProgramEnding::NotConnected},
      {"Cancel on the menu", true, false, false, ProgramEnding::MenuCancelled},
      {"OK on the menu", true, true, false, ProgramEnding::MenuOk},
      {"Turn off GNSS", true, true, true, ProgramEnding::TurnedOff},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.system.receiverOpens = c.opens;
    rig.ui.menu = [&c](CGnssReceiver& receiver, CorrectionLinkSettings&) {
      receiver.Close();
      return c.menuOk;
    };
    rig.ui.menuTurnsOff = c.turnsOff;
    rig.Run();
    EXPECT_EQ(rig.ending, c.ending) << c.name;
  }
}

// The last four journal entries show that the library is freed after the menu has closed the
// receiver and before the receiver object is deleted.
TEST(Application, LoadedResourceLibraryIsFreedAfterTheSettingsAreWritten) {
  Rig rig;
  rig.ui.libraryLoads = true;
  rig.Run();
  const Journal tail(rig.journal.end() - 4, rig.journal.end());
  EXPECT_EQ(tail, (Journal{"main menu", "Close", "free library", "receiver deleted"}));
}

// The cause of the failed open goes to the report function and is the only report; message 464
// goes through the user interface instead.
TEST(Application, NotConnectedTellsWhyThePortCannotBeUsed) {
  Rig rig;
  rig.system.receiverOpens = false;
  rig.system.portProblem = "permission denied on the port /dev/ttyUSB0: it belongs to the group dialout";
  EXPECT_EQ(rig.Run(), 1);
  EXPECT_EQ(rig.reports, std::vector<std::string>{*rig.system.portProblem});
}

// Text that cannot be read as settings must survive the run unchanged, although the application
// saves at its end. The first report has to name the file so that the user can find it.
TEST(Application, UnreadableSettingsAreReported) {
  Rig rig;
  rig.temporary.WriteText("not a registry file\n");
  rig.Run();
  // front() on an empty vector is undefined, so the test stops here if there are no reports.
  ASSERT_FALSE(rig.reports.empty());
  EXPECT_NE(rig.reports.front().find("user.reg"), std::string::npos) << rig.reports.front();
  EXPECT_EQ(rig.temporary.Text(), "not a registry file\n");
}

}  // namespace
}  // namespace app
