// ombrel on a plain NMEA 0183 receiver: a real receiver's recorded stream played into a
// pseudo-terminal at 38400 baud, as a user with such a receiver runs the program. It
// must open without the board's command search, show the receiver's fix, hand its
// sentences through the relay to the real gpsd, and remember the rate for the next start.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

#include "nmea/NmeaLinePlayer.h"
#include "resources/ResourceIds.h"
#include "support/ChildProcess.h"
#include "support/OmbrelPage.h"
#include "support/ProgramEnvironment.h"
#include "tests/data/TestData.h"
#include "tests/e2e/sirf_e2e_support.h"

namespace {

using Environment = e2e::ProgramEnvironment;

using namespace std::chrono_literals;
using e2e::FindById;
using nlohmann::json;

struct Ombrel : e2e::OmbrelPage {
  Ombrel() : OmbrelPage(OMBREL_OMBREL_PATH) {}
};

std::string ControlText(const json& state, int id) {
  for (const json& window : state["stack"])
    if (const json* control = FindById(window, id)) return control->value("text", "");
  return {};
}

bool MenuShown(const json& state) {
  const json& stack = state["stack"];
  return !stack.empty() && stack.back().value("text", "") == "GNSS Ombrel" &&
         !state["busy"]["on"].get<bool>();
}

TEST(NmeaReceiverE2e, ARecordedReceiverOpensShowsItsFixFeedsGpsdAndItsRateIsRemembered) {
  Environment environment;
  nmea::testing::NmeaLinePlayer player(testdata::Read("gpsd/skytraq-dgps.log"), 38400, 1000ms);
  const std::string relay = environment.folder.File("nmea-relay");
  {
    Ombrel ombrel;
    ASSERT_TRUE(ombrel.Start({"--port", player.SlavePath(), "--nmea-relay", relay}));
    const auto judged = ombrel.LineWith("receiver at");
    ASSERT_TRUE(judged);
    EXPECT_NE(judged->find("an nmea receiver at 38400 baud"), std::string::npos) << *judged;
    const auto menu = ombrel.WaitFor(MenuShown);
    ASSERT_TRUE(menu) << "no main menu";
    const json* list = FindById(menu->at("stack").back(), IDC_MENU_LIST);
    ASSERT_TRUE(list);
    ASSERT_TRUE(
        ombrel.Post({{"type", "selectItem"}, {"window", (*list)["handle"]}, {"index", 3}}));  // GNSS Status
    const auto fix =
        ombrel.WaitFor([](const json& s) { return ControlText(s, IDC_POS_LATITUDE).rfind("044", 0) == 0; });
    ASSERT_TRUE(fix) << "the position page never showed the receiver's fix";
    EXPECT_EQ(ControlText(*fix, IDC_POS_STATUS), "DGNSS");

    // gpsd reads the receiver through the relay, unchanged.
    ASSERT_TRUE(std::filesystem::exists(OMBREL_GPSD_PATH)) << "gpsd is missing: scripts/deps installs it";
    const int port = e2e::FreeLoopbackPort();
    ASSERT_GT(port, 0);
    e2e::ChildProcess gpsd;
    ASSERT_TRUE(gpsd.Start(OMBREL_GPSD_PATH, {"-b", "-N", "-n", "-S", std::to_string(port), "-F",
                                              environment.folder.File("gpsd.sock"), relay}));
    sirf_e2e::GpsdClient client;
    ASSERT_TRUE(client.Connect(port, 5s)) << "gpsd did not listen";
    bool fixSeen = false;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!fixSeen && std::chrono::steady_clock::now() < deadline) {
      auto report = client.Next(deadline);
      if (!report) break;
      if (report->value("class", "") == "TPV" && report->contains("lat")) {
        EXPECT_NEAR((*report)["lat"].get<double>(), 44.0688, 1e-3);
        fixSeen = true;
      }
    }
    EXPECT_TRUE(fixSeen) << "gpsd reported no fix through the relay";
    gpsd.Terminate();
  }
  // The next start opens the kind that answered, at the rate that worked, at once.
  Ombrel again;
  ASSERT_TRUE(again.Start({"--port", player.SlavePath()}));
  const auto remembered = again.LineWith("last time");
  ASSERT_TRUE(remembered);
  EXPECT_NE(remembered->find("the nmea receiver that answered on " + player.SlavePath() +
                             " last time, at 38400 baud first"),
            std::string::npos)
      << *remembered;
  EXPECT_TRUE(again.WaitFor(MenuShown)) << "no main menu on the second start";
}

// The kind forced to plain NMEA on a line that stays silent: the search ends after its
// six rates and names the port and the rates.
TEST(NmeaReceiverE2e, NothingValidOnTheLineNamesThePortAndTheRatesTried) {
  Environment environment;
  platform::PseudoTerminal silent;
  std::string error;
  ASSERT_TRUE(silent.Open(&error));
  e2e::ChildProcess ombrel;
  const std::string err = environment.folder.File("err");
  setenv("OMBREL_E2E_ERR", err.c_str(), 1);
  ASSERT_TRUE(
      ombrel.Start("/bin/sh", {"-c", "exec \"$0\" \"$@\" 2>\"$OMBREL_E2E_ERR\"", OMBREL_OMBREL_PATH, "--port",
                               silent.SlavePath(), "--receiver", "nmea", "--listen", "127.0.0.1:0"}));
  std::string text;
  const auto end = std::chrono::steady_clock::now() + 30s;
  while (std::chrono::steady_clock::now() < end && text.find("no receiver answered") == std::string::npos) {
    std::this_thread::sleep_for(100ms);
    std::ifstream in(err);
    std::stringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  EXPECT_NE(text.find("no receiver answered on " + silent.SlavePath() +
                      " at 4800, 9600, 38400, 115200, 57600, 19200 baud"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Cannot connect GPS"), std::string::npos) << text;
}

}  // namespace
