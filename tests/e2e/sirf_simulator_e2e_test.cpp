// The program's real CSirfReceiver and ombrel-ctl --sirf against `ombrel-sim sirf` over a
// pseudo-terminal: the rate search, the switch to binary at 57600 and back to NMEA at
// 9600, and the operations that reach the chip.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <thread>

#include "sirf/CSirfReceiver.h"
#include "tests/e2e/sirf_e2e_support.h"

namespace {

using namespace std::chrono_literals;
using sirf_e2e::SirfSim;

// The pauses of Open shortened; the chip's second lasts 0.2 s. The waits keep a margin
// for a loaded machine, where the simulator notices a rate change late.
SirfTimings TestTimings() {
  SirfTimings t;
  // 1500 ms spans about seven of the chip's shortened seconds (1500 / 200), so a rate under trial
  // has several chances to show data.
  t.detectionWaitMs = 1500;
  t.switchPauseMs = 300;
  t.answerWaitMs = 2500;
  t.navigationParametersWaitMs = 1500;
  return t;
}

// True when `wanted` occurs in `notes` as a subsequence. One pass moves `at` forward on each
// match, so other notes may lie between: {A, X, B} satisfies {A, B}, {B, A} does not. A note is
// used once, so a repeated wanted text needs a second note, and an empty `wanted` always holds.
bool NotesInOrder(const std::vector<std::string>& notes, const std::vector<std::string>& wanted) {
  size_t at = 0;
  for (const auto& note : notes)
    if (at < wanted.size() && note == wanted[at]) ++at;
  return at == wanted.size();
}

// `baud` stays text because it goes to the simulator's command line as it is; the test converts it
// to compare it with DetectedRate.
struct OpenCase {
  const char* name;
  const char* protocol;
  const char* baud;
};

class SirfOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(SirfOpen, SwitchesTheChipToBinaryAndBackToNmeaOnClose) {
  const OpenCase& c = GetParam();
  SirfSim sim;
  ASSERT_TRUE(sim.Start({"--protocol", c.protocol, "--baud", c.baud, "--time-scale", "0.2", "--position",
                         "52.379189,4.899431,12.25"}));
  CSirfReceiver receiver;
  receiver.SetTimings(TestTimings());
  receiver.SetDeviceType(1);
  ASSERT_EQ(receiver.Open(sim.WideDevice().c_str()), 1) << sim.Log();
  // The rate at which the chip was found, which stays reported after the switch to binary: for
  // Nmea4800SixthRate it is 4800 although the line now runs at 57600.
  EXPECT_EQ(receiver.DetectedRate(), static_cast<uint32_t>(std::stoul(c.baud)));
  EXPECT_EQ(receiver.IsReaderRunning(), 1);

  // The second fix: its tracker data came before it at the binary rate.
  ASSERT_EQ(receiver.WaitForPositionUpdate(), 1);
  ASSERT_EQ(receiver.WaitForPositionUpdate(), 1);
  PositionRecord p;
  ASSERT_EQ(receiver.GetPosition(&p), 1);
  EXPECT_NEAR(p.latitude, 52.379189, 1e-7);
  EXPECT_NEAR(p.longitude, 4.899431, 1e-7);
  EXPECT_NEAR(p.ellipsoidHeight, 12.25, 0.005);
  EXPECT_GT(p.satellitesUsed, 3);
  SatelliteTable sats;
  EXPECT_GT(receiver.GetSatellites(&sats), 3);
  receiver.Close();
  EXPECT_EQ(receiver.IsReaderRunning(), 0);

  std::vector<std::string> wanted;
  // A chip found in binary must first go to NMEA at its own rate, since the switch to 57600 is the
  // NMEA sentence `$PSRF100`. Binary38400 thus expects three notes, NMEA at 38400, binary at
  // 57600, NMEA at 9600; an NMEA start expects only the last two.
  if (std::string(c.protocol) == "binary")
    wanted.push_back("protocol NMEA at " + std::string(c.baud) + " baud");
  wanted.push_back("protocol SiRF binary at 57600 baud");
  wanted.push_back("protocol NMEA at 9600 baud");
  // Called only to wait: Close can return before the simulator has logged the switch back, and
  // Notes reads the file afresh afterwards.
  sim.LogWith("# protocol NMEA at 9600 baud");
  EXPECT_TRUE(NotesInOrder(sim.Notes(), wanted)) << sim.Log().substr(0, 6000);
  EXPECT_NE(sim.Log().find("$PSRF100,0,57600,8,1,0*37\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sirf, SirfOpen,
                         ::testing::Values(OpenCase{"Nmea9600", "nmea", "9600"},
                                           OpenCase{"Nmea19200", "nmea", "19200"},
                                           OpenCase{"Nmea115200FifthRate", "nmea", "115200"},
                                           OpenCase{"Nmea4800SixthRate", "nmea", "4800"},
                                           OpenCase{"Binary57600", "binary", "57600"},
                                           OpenCase{"Binary38400", "binary", "38400"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SirfSimulator, ReopenAfterALostLinkFindsTheChipAgain) {
  // The link's path outlives both simulators, so the receiver keeps one device name while the
  // pseudo-terminal behind it changes.
  e2e::TempFolder folder;
  const std::string link = folder.File("chip");
  const std::wstring wideLink(link.begin(), link.end());
  CSirfReceiver receiver;
  receiver.SetTimings(TestTimings());
  {
    SirfSim first;
    ASSERT_TRUE(first.Start({"--time-scale", "0.2", "--link", link}));
    ASSERT_EQ(receiver.Open(wideLink.c_str()), 1);
  }  // unplugged
  bool ended = false;
  // Polls for at most 3 s (60 times 50 ms); the assignment inside the condition ends the loop as
  // soon as the reader has stopped.
  for (int i = 0; i < 60 && !(ended = receiver.IsReaderRunning() == 0); ++i)
    std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(ended) << "the reader did not notice the lost line";
  EXPECT_EQ(receiver.Reopen(), 0);  // nothing behind the link yet
  // Plugged back after a power cycle: the chip speaks NMEA at 9600 again, so 57600, the
  // rate before, is tried first in vain.
  SirfSim second;
  ASSERT_TRUE(second.Start({"--time-scale", "0.2", "--link", link}));
  // Reopen takes no path, so the receiver must still know the one given to Open, even after the
  // failed attempt above.
  ASSERT_EQ(receiver.Reopen(), 1) << second.Log();
  EXPECT_EQ(receiver.DetectedRate(), 9600u);
  EXPECT_EQ(receiver.WaitForPositionUpdate(), 1);
  receiver.Close();
  EXPECT_NE(second.Log().find("program at 57600 baud"), std::string::npos) << "57600 first";
}

TEST(SirfSimulator, SettingsReadBackThroughNavigationParameters) {
  SirfSim sim;
  ASSERT_TRUE(sim.Start({"--time-scale", "0.2"}));
  CSirfReceiver receiver;
  receiver.SetTimings(TestTimings());
  ASSERT_EQ(receiver.Open(sim.WideDevice().c_str()), 1);
  struct Step {
    bool sbas;
    int mask;
  } steps[] = {{true, 12}, {false, 5}, {true, 0}};
  for (const auto& s : steps) {
    EXPECT_EQ(receiver.SetSbas(s.sbas), 1);
    EXPECT_EQ(receiver.SetElevationMask(s.mask), 1);
    // Starts as the opposite of the expected state, so a query that leaves it unwritten fails the
    // check below.
    bool on = !s.sbas;
    // The result is the state itself, so 0 is the right answer with SBAS off.
    EXPECT_EQ(receiver.QuerySbas(&on), s.sbas ? 1 : 0);
    EXPECT_EQ(on, s.sbas);
    int mask = -1;
    EXPECT_EQ(receiver.QueryElevationMask(&mask), 1);
    EXPECT_EQ(mask, s.mask);
  }
  EXPECT_EQ(receiver.ResetReceiver(), 1);
  receiver.Close();
  // The exact frames the chip received for the last SetSbas and SetElevationMask.
  std::string log = sim.Log();
  EXPECT_NE(log.find("SiRF 133 DGPS Source: A0A20007850100000000000086B0B3"), std::string::npos);
  EXPECT_NE(log.find("SiRF 138 DGPS Control: A0A200038A001E00A8B0B3"), std::string::npos);
  // The payload is 8B 0032 0078 and the checksum its byte sum: 139 + 50 + 120 = 309 = 0x0135.
  // 0x0078 is 120 tenths of a degree, the 12 of the first step; the search covers the whole log,
  // so a frame from any step can match.
  EXPECT_NE(log.find("SiRF 139 Elevation Mask: A0A200058B003200780135B0B3"), std::string::npos);
}

TEST(SirfSimulator, RejectedAndUnansweredCommandsFail) {
  SirfSim sim;
  // The numbers are message ids: 139, the elevation mask, is refused, and 133, the DGPS source
  // that SetSbas sends, gets no answer.
  ASSERT_TRUE(sim.Start({"--time-scale", "0.2", "--fault", "nak=139", "--fault", "ignore=133"}));
  CSirfReceiver receiver;
  SirfTimings t = TestTimings();
  // An ignored command costs the full wait, so it is cut from 2500 ms.
  t.answerWaitMs = 600;
  receiver.SetTimings(t);
  ASSERT_EQ(receiver.Open(sim.WideDevice().c_str()), 1);
  EXPECT_EQ(receiver.SetElevationMask(10), 0);
  EXPECT_EQ(receiver.SetSbas(true), 0);
  receiver.Close();
}

TEST(SirfSimulator, OmbrelCtlPrintsTheSimulatedFix) {
  SirfSim sim;
  ASSERT_TRUE(sim.Start({"--time-scale", "0.5", "--position", "-41.286460,174.776236,30"}));
  e2e::ChildProcess ctl;
  ASSERT_TRUE(ctl.Start(OMBREL_OMBREL_CTL_PATH, {"--sirf", "--port", sim.Device(), "GetPosition"}));
  // The line comes only after the rate search, the switch to binary and a fix, hence the long
  // limit.
  auto line = ctl.ReadLine(30s);
  ASSERT_TRUE(line);
  auto object = nlohmann::json::parse(*line);
  EXPECT_EQ(object["operation"], "GetPosition");
  EXPECT_EQ(object["result"], 1);
  EXPECT_NEAR(object["position"]["latitude"].get<double>(), -41.286460, 1e-7) << *line;
  EXPECT_NEAR(object["position"]["longitude"].get<double>(), 174.776236, 1e-7) << *line;
  EXPECT_GT(object["position"]["satellitesUsed"].get<int>(), 3);
  EXPECT_EQ(ctl.Stop() >> 8, 0);
  // The second note shows that the tool put the chip back to NMEA at 9600 before it exited.
  EXPECT_TRUE(
      NotesInOrder(sim.Notes(), {"protocol SiRF binary at 57600 baud", "protocol NMEA at 9600 baud"}));
}

}  // namespace
