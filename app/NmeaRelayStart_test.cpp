// Where the NMEA relay goes: the option, else the user setting, else nowhere; and what
// the program says when it opens the relay or cannot.
#include "app/NmeaRelayStart.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/Registry.h"
#include "platform/TestFolder.h"

namespace {

TEST(NmeaRelayStart, TheOptionWinsOverTheSettingAndNeitherMeansNoRelay) {
  platform::TestFolder folder;
  // Puts the user's registry hive in a file of the test folder, so that the test starts without a
  // stored value and leaves the real settings alone.
  platform::SetHiveFile(platform::Hive::CurrentUser, (folder / "user.reg").string());
  EXPECT_EQ(app::NmeaRelayPath(std::nullopt), "");
  ASSERT_TRUE(platform::RegSetString(platform::Hive::CurrentUser, app::kNmeaRelayKey, app::kNmeaRelayValue,
                                     L"/run/user/1000/gnss0"));
  EXPECT_EQ(app::NmeaRelayPath(std::nullopt), "/run/user/1000/gnss0");
  // The setting is still stored at this point, so this shows the option taking precedence over it.
  EXPECT_EQ(app::NmeaRelayPath(std::string("/tmp/mine")), "/tmp/mine");
}

TEST(NmeaRelayStart, OpeningSaysWhereAndHowToPointGpsdAtItOrWhyNot) {
  platform::TestFolder folder;
  std::ostringstream out, err;
  receiver::NmeaRelay relay;
  const std::string path = (folder / "gnss0").string();
  ASSERT_TRUE(app::OpenNmeaRelay(relay, path, out, err)) << err.str();
  EXPECT_NE(out.str().find("gpsd -N -n " + path), std::string::npos) << out.str();

  // An ordinary file already sits at the second path, and the relay has to refuse it; a fresh
  // relay object keeps this apart from the one opened above.
  platform::TestFolder::Write(folder / "file", "");
  receiver::NmeaRelay blocked;
  EXPECT_FALSE(app::OpenNmeaRelay(blocked, (folder / "file").string(), out, err));
  EXPECT_NE(err.str().find("cannot open the NMEA relay"), std::string::npos) << err.str();
}

}  // namespace

namespace {

TEST(NmeaTcpStart, ServesOnLoopbackTellsGpsdsUrlAndRefusesAnotherAddressUnlessAllowed) {
  platform::TestFolder folder;
  platform::SetHiveFile(platform::Hive::CurrentUser, (folder / "user.reg").string());
  EXPECT_EQ(app::NmeaTcpAddress(std::nullopt), "");
  // Stored under the same key as the relay path, told apart only by the value's name.
  ASSERT_TRUE(platform::RegSetString(platform::Hive::CurrentUser, app::kNmeaRelayKey, app::kNmeaTcpValue,
                                     L"127.0.0.1:10110"));
  EXPECT_EQ(app::NmeaTcpAddress(std::nullopt), "127.0.0.1:10110");
  // The address comes back exactly as given; it is not parsed until StartNmeaTcp.
  EXPECT_EQ(app::NmeaTcpAddress(std::string(":0")), ":0");

  std::ostringstream out, err;
  receiver::NmeaTcpServer server;
  // Port 0 lets the system pick a free port, so the test cannot clash with a server already
  // running. The message must then name the port really in use.
  ASSERT_TRUE(app::StartNmeaTcp(server, ":0", false, out, err)) << err.str();
  EXPECT_NE(out.str().find("gpsd -N -n tcp://127.0.0.1:" + std::to_string(server.Port())), std::string::npos)
      << out.str();

  receiver::NmeaTcpServer remote;
  // Refused for its host before any attempt to listen; the next address already fails in the
  // parser. Neither may leave the server listening.
  EXPECT_FALSE(app::StartNmeaTcp(remote, "0.0.0.0:0", false, out, err));
  EXPECT_NE(err.str().find("--allow-remote"), std::string::npos) << err.str();
  EXPECT_FALSE(app::StartNmeaTcp(remote, "127.0.0.1:notaport", false, out, err));
  EXPECT_FALSE(remote.IsListening());
}

}  // namespace
