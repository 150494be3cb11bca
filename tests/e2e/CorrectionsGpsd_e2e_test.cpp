// gpsd reads ombrel's NMEA relay and its NMEA over TCP while the computer's correction
// link carries RTCM 3 from ombrel-sim caster into the simulated plain NMEA receiver:
// gpsd, an independent reader of the sentences, sees the fix go to RTK float and then
// to RTK fixed on both feeds.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "tests/data/TestData.h"
#include "tests/e2e/support/ChildProcess.h"
#include "tests/e2e/support/GpsdClient.h"
#include "tests/e2e/support/OmbrelRun.h"
#include "tests/e2e/support/ProgramEnvironment.h"

namespace {

using namespace std::chrono_literals;

// gpsd 3.22's TPV status for GGA qualities 1, 2, 5 and 4.
constexpr int kGpsdFix = 1, kGpsdDgps = 2, kGpsdRtkFloat = 4, kGpsdRtkFixed = 3;

TEST(CorrectionsGpsd, GpsdSeesRtkFloatThenFixedOnTheRelayAndOnTcpWhileCorrectionsFlow) {
  ASSERT_TRUE(std::filesystem::exists(OMBREL_GPSD_PATH)) << "gpsd is missing: scripts/deps installs it";
  e2e::ProgramEnvironment environment;
  const e2e::TempFolder& folder = environment.folder;
  e2e::SimCaster caster;
  ASSERT_TRUE(caster.Start(OMBREL_OMBREL_SIM_PATH, testdata::Path("gpsd/ntrip_sourcetable.log"),
                           {"--mount", "RTK", "--chunks", "odd"}));

  const std::string relay = folder.File("relay");
  e2e::ChildProcess ombrel;
  ASSERT_TRUE(ombrel.Start(
      OMBREL_OMBREL_PATH,
      {"--simulate", "nmea", "--listen", "127.0.0.1:0", "--nmea-relay", relay, "--nmea-tcp", "127.0.0.1:0",
       "--corrections", "ntrip://127.0.0.1:" + std::to_string(caster.port) + "/RTK",
       "--simulator-arg=--position=48.11,11.51,545", "--simulator-arg=--fix-seconds=12"}));
  e2e::TerminalLines terminal(ombrel);
  const auto tcp = terminal.WaitFor(std::regex(R"(NMEA over TCP at 127\.0\.0\.1:(\d+))"), 30s);
  ASSERT_TRUE(tcp) << terminal.Text();
  ASSERT_TRUE(terminal.WaitFor(std::regex("NMEA relay at "), 5s)) << terminal.Text();
  const std::string tcpDevice = "tcp://127.0.0.1:" + (*tcp)[1];

  const int gpsdPort = e2e::FreeLoopbackPort();
  e2e::ChildProcess gpsd;
  ASSERT_TRUE(gpsd.Start(OMBREL_GPSD_PATH, {"-N", "-n", "-S", std::to_string(gpsdPort), "-F",
                                            folder.File("gpsd.sock"), relay, tcpDevice}));
  e2e::GpsdClient client;
  ASSERT_TRUE(client.Connect(gpsdPort, 10s)) << "gpsd did not listen";

  // Each feed's statuses in the order gpsd reported them, each change once.
  std::map<std::string, std::vector<int>> statuses;
  const auto bothFixed = [&] {
    for (const std::string& device : {relay, tcpDevice})
      if (statuses[device].empty() || statuses[device].back() != kGpsdRtkFixed) return false;
    return true;
  };
  const auto deadline = std::chrono::steady_clock::now() + 45s;
  while (!bothFixed()) {
    const auto report = client.Next(deadline);
    if (!report) break;
    if (report->value("class", "") != "TPV" || report->value("mode", 0) < 2) continue;
    std::vector<int>& seen = statuses[report->value("device", "")];
    const int status = report->value("status", kGpsdFix);
    if (seen.empty() || seen.back() != status) seen.push_back(status);
  }
  for (const std::string& device : {relay, tcpDevice}) {
    SCOPED_TRACE(device);
    const std::vector<int>& seen = statuses[device];
    ASSERT_FALSE(seen.empty()) << "gpsd reported no fix from this feed";
    // The solution only improves while corrections flow: single or DGPS first, then
    // float, then fixed, and nothing else.
    const auto floatAt = std::find(seen.begin(), seen.end(), kGpsdRtkFloat);
    EXPECT_NE(floatAt, seen.end()) << "no RTK float before the fixed solution";
    EXPECT_EQ(seen.back(), kGpsdRtkFixed);
    for (auto it = seen.begin(); it != floatAt; ++it) EXPECT_TRUE(*it == kGpsdFix || *it == kGpsdDgps) << *it;
    if (floatAt != seen.end()) {
      EXPECT_EQ(std::next(floatAt) + 1, seen.end()) << "float, then fixed only";
    }
  }
  gpsd.Terminate();
}

}  // namespace
