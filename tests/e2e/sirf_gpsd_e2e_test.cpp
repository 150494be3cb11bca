// gpsd, a real program that speaks SiRF binary, on the SiRF simulator's pseudo-terminal:
// its fixes and satellites must be the simulated ones.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "tests/e2e/sirf_e2e_support.h"

namespace {

using namespace std::chrono_literals;
using sirf_e2e::GpsdClient;
using sirf_e2e::SirfSim;

constexpr double kLatitude = -33.856812;
constexpr double kLongitude = 151.215271;
constexpr const char* kPosition = "-33.856812,151.215271,42.5";
struct Sat {
  int prn;
  double elevation, azimuth;
  int snr;
};
const Sat kSky[] = {{3, 60, 45, 44},  {7, 30, 150, 40},  {11, 45, 270, 38}, {19, 20, 330, 35},
                    {28, 12, 93, 30}, {138, 40, 21, 36}, {30, 5, 200, 0}};
constexpr const char* kSatellites =
    "3:60:45:44,7:30:150:40,11:45:270:38,19:20:330:35,28:12:93:30,138:40:21:36,30:5:200:0";

struct Case {
  const char* name;
  const char* protocol;
  const char* baud;
  bool readOnly;  // gpsd -b: it only listens; otherwise it configures the chip itself
};

class GpsdOnSimulator : public ::testing::TestWithParam<Case> {};

TEST_P(GpsdOnSimulator, ReportsTheSimulatedFixAndSky) {
  const Case& c = GetParam();
  ASSERT_TRUE(std::filesystem::exists(OMBREL_GPSD_PATH)) << "gpsd is missing: scripts/deps installs it";
  SirfSim sim;
  ASSERT_TRUE(sim.Start({"--protocol", c.protocol, "--baud", c.baud, "--time-scale", "0.5", "--position",
                         kPosition, "--satellites", kSatellites}));
  int port = e2e::FreeLoopbackPort();
  ASSERT_GT(port, 0);
  std::vector<std::string> args = {
      "-N", "-n", "-s", c.baud, "-S", std::to_string(port), "-F", sim.Folder().File("gpsd.sock")};
  if (c.readOnly) args.insert(args.begin(), "-b");
  args.push_back(sim.Device());
  e2e::ChildProcess gpsd;
  ASSERT_TRUE(gpsd.Start(OMBREL_GPSD_PATH, args));
  GpsdClient client;
  ASSERT_TRUE(client.Connect(port, 5s)) << "gpsd did not listen on 127.0.0.1:" << port;

  // Without -b gpsd switches the chip from NMEA to SiRF binary with "$PSRF100" and goes on
  // in binary: the fixes and the sky are counted from then on.
  auto switched = [&sim] {
    for (const auto& note : sim.Notes())
      if (note.rfind("protocol SiRF binary", 0) == 0) return true;
    return false;
  };
  int fixes = 0;
  bool skySeen = false;
  auto deadline = std::chrono::steady_clock::now() + 20s;
  while ((fixes < 3 || !skySeen) && std::chrono::steady_clock::now() < deadline) {
    if (!c.readOnly && !switched()) {
      fixes = 0;
      skySeen = false;
    }
    auto report = client.Next(deadline);
    if (!report) break;
    const std::string kind = report->value("class", "");
    if (kind == "TPV" && report->value("mode", 0) == 3 && report->contains("lat")) {
      EXPECT_NEAR((*report)["lat"].get<double>(), kLatitude, 1e-5) << report->dump();
      EXPECT_NEAR((*report)["lon"].get<double>(), kLongitude, 1e-5) << report->dump();
      ++fixes;
    }
    if (kind == "SKY" && report->contains("satellites") && fixes > 0) {
      std::map<int, nlohmann::json> byPrn;
      // From NMEA, gpsd numbers SBAS satellites the NMEA way (PRN 51) and keeps the
      // satellite's own number in svid.
      for (const auto& s : (*report)["satellites"]) byPrn[s.value("svid", s["PRN"].get<int>())] = s;
      for (const Sat& sat : kSky) {
        ASSERT_TRUE(byPrn.count(sat.prn)) << "PRN " << sat.prn << " missing from " << report->dump();
        const auto& s = byPrn[sat.prn];
        // The chip sends azimuth in steps of 1.5 degrees and elevation in steps of 0.5.
        EXPECT_NEAR(s["az"].get<double>(), sat.azimuth, 0.75) << sat.prn;
        EXPECT_NEAR(s["el"].get<double>(), sat.elevation, 0.25) << sat.prn;
        if (s.contains("ss")) {
          EXPECT_NEAR(s["ss"].get<double>(), sat.snr, 0.5) << sat.prn;
        }
      }
      EXPECT_EQ(byPrn.size(), std::size(kSky));
      skySeen = true;
    }
  }
  EXPECT_GE(fixes, 3) << "gpsd reported too few 3D fixes";
  EXPECT_TRUE(skySeen) << "gpsd reported no satellites";
  if (!c.readOnly) {
    EXPECT_TRUE(switched()) << sim.Log().substr(0, 4000);
  }
  gpsd.Terminate();
}

INSTANTIATE_TEST_SUITE_P(Sirf, GpsdOnSimulator,
                         ::testing::Values(Case{"BinaryListening", "binary", "57600", true},
                                           Case{"NmeaSwitchedByGpsd", "nmea", "9600", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
