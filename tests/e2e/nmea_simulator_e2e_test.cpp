// `ombrel-sim nmea` end to end: gpsd reads its sentences and must report its fix and
// the satellites of every system it simulates; RTCM 3 written into its port takes the
// solution to RTK fixed (as gpsd sees it, with the age and the station of the
// corrections), and it falls back when they stop; at a wrong rate only noise arrives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "sim/common/Rtcm3.h"
#include "tests/e2e/sirf_e2e_support.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double kLatitude = 47.376887;
constexpr double kLongitude = 8.541694;
constexpr const char* kPosition = "47.376887,8.541694,455.0";

class NmeaSim {
 public:
  bool Start(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"nmea", "--log", folder_.File("nmea.log"), "--position", kPosition};
    args.insert(args.end(), extra.begin(), extra.end());
    if (!process_.Start(OMBREL_OMBREL_SIM_PATH, args)) return false;
    auto line = process_.ReadLine(5s);
    if (!line || line->rfind("/dev/", 0) != 0) return false;
    device_ = *line;
    return true;
  }
  const std::string& Device() const { return device_; }
  std::string Log() const { return e2e::ReadFile(folder_.File("nmea.log")); }
  const e2e::TempFolder& Folder() const { return folder_; }

 private:
  e2e::TempFolder folder_;
  e2e::ChildProcess process_;
  std::string device_;
};

// The program's end of the line: the slave opened raw at a rate.
class Port {
 public:
  ~Port() {
    if (fd_ >= 0) close(fd_);
  }
  bool Open(const std::string& device, speed_t speed) {
    fd_ = open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    return fd_ >= 0 && SetSpeed(speed);
  }
  bool SetSpeed(speed_t speed) {
    termios t{};
    if (tcgetattr(fd_, &t) != 0) return false;
    cfmakeraw(&t);
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    return tcsetattr(fd_, TCSANOW, &t) == 0;
  }
  bool Write(const std::string& bytes) {
    return write(fd_, bytes.data(), bytes.size()) == (ssize_t)bytes.size();
  }
  // What arrives until the deadline or until `until` holds for what has arrived.
  template <typename Until>
  std::string ReadUntil(Clock::time_point deadline, Until&& until) {
    std::string got;
    while (Clock::now() < deadline && !until(got)) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char chunk[4096];
      ssize_t n = read(fd_, chunk, sizeof chunk);
      if (n > 0) got.append(chunk, static_cast<size_t>(n));
    }
    return got;
  }

 private:
  int fd_ = -1;
};

struct Gpsd {
  e2e::ChildProcess process;
  sirf_e2e::GpsdClient client;
  bool Start(const NmeaSim& sim, const char* baud) {
    if (!std::filesystem::exists(OMBREL_GPSD_PATH)) return false;
    int port = e2e::FreeLoopbackPort();
    return port > 0 &&
           process.Start(OMBREL_GPSD_PATH, {"-b", "-N", "-n", "-s", baud, "-S", std::to_string(port), "-F",
                                            sim.Folder().File("gpsd.sock"), sim.Device()}) &&
           client.Connect(port, 5s);
  }
};

struct Style {
  const char* name;
  std::set<int> systems;  // gpsd's gnssid: 0 GPS, 1 SBAS, 2 Galileo, 3 BeiDou, 6 GLONASS
};

void PrintTo(const Style& style, std::ostream* out) { *out << style.name; }

class GpsdReadsTheSimulator : public ::testing::TestWithParam<Style> {};

TEST_P(GpsdReadsTheSimulator, ItsFixAndTheSatellitesOfEverySystem) {
  const Style& style = GetParam();
  NmeaSim sim;
  ASSERT_TRUE(sim.Start({"--talker-style", style.name, "--baud", "38400"}));
  Gpsd gpsd;
  ASSERT_TRUE(gpsd.Start(sim, "38400")) << "gpsd did not start (scripts/deps installs it)";
  bool fix = false;
  std::set<int> systems, usedSystems;
  // Used satellites as gpsd marks them: SBAS ones give corrections, not ranges; and
  // gpsd 3.22 takes the satellites of a GN GSA by their number ranges and ignores the
  // system id, so it marks no Galileo or BeiDou satellite used (the unit tests check
  // those GSA sentences field by field).
  const std::set<int> expectedUsed = {0, 6};
  auto deadline = Clock::now() + 20s;
  while ((!fix || systems != style.systems || usedSystems != expectedUsed) && Clock::now() < deadline) {
    auto report = gpsd.client.Next(deadline);
    if (!report) break;
    std::string kind = report->value("class", "");
    if (kind == "TPV" && report->value("mode", 0) == 3 && report->contains("lat")) {
      EXPECT_NEAR((*report)["lat"].get<double>(), kLatitude, 1e-4) << report->dump();
      EXPECT_NEAR((*report)["lon"].get<double>(), kLongitude, 1e-4) << report->dump();
      fix = true;
    }
    if (kind == "SKY" && report->contains("satellites")) {
      systems.clear();
      usedSystems.clear();
      for (const auto& s : (*report)["satellites"]) {
        systems.insert(s.value("gnssid", -1));
        if (s.value("used", false)) usedSystems.insert(s.value("gnssid", -1));
      }
    }
  }
  EXPECT_TRUE(fix) << sim.Log().substr(0, 3000);
  EXPECT_EQ(systems, style.systems);
  EXPECT_EQ(usedSystems, expectedUsed);
}

INSTANTIATE_TEST_SUITE_P(Styles, GpsdReadsTheSimulator,
                         ::testing::Values(Style{"gn", {0, 1, 2, 3, 6}}, Style{"gp", {0, 1, 6}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NmeaSimulator, RtcmInItsPortBringsRtkFixedAndItFallsBackWhenTheyStop) {
  NmeaSim sim;
  ASSERT_TRUE(sim.Start({"--baud", "38400", "--no-sbas", "--time-scale", "0.2", "--fix-seconds", "20",
                         "--age-limit", "2", "--interval", "0.5"}));
  Gpsd gpsd;
  ASSERT_TRUE(gpsd.Start(sim, "38400")) << "gpsd did not start (scripts/deps installs it)";
  // The test writes the corrections into the same line, as a program does.
  Port port;
  ASSERT_TRUE(port.Open(sim.Device(), B38400));
  // A plain fix first, then the corrections.
  auto deadline = Clock::now() + 30s;
  std::vector<int> statuses;
  while (statuses.empty() && Clock::now() < deadline) {
    auto report = gpsd.client.Next(deadline);
    if (!report) break;
    if (report->value("class", "") == "TPV" && report->value("mode", 0) == 3)
      statuses.push_back(report->value("status", 1));
  }
  ASSERT_EQ(statuses, std::vector<int>{1});
  std::atomic<bool> sending{true};
  std::thread corrections([&] {
    sim::Ecef base{4282000.0, 643000.0, 4672000.0};
    for (uint32_t n = 0; sending; ++n) {
      std::string bytes = "\x01junk";
      if (n % 4 == 0) bytes += sim::Rtcm3Frame(sim::Rtcm3StationMessage(77, base));
      bytes += sim::Rtcm3Frame(sim::Rtcm3EmptyObservationMessage(77, n * 250));
      port.Write(bytes);
      std::this_thread::sleep_for(250ms);
    }
  });
  // gpsd's status: 1 a plain fix, 2 DGPS, 4 RTK float, 3 RTK fixed.
  bool stopped = false;
  while (Clock::now() < deadline) {
    auto report = gpsd.client.Next(deadline);
    if (!report) break;
    if (report->value("class", "") != "TPV" || report->value("mode", 0) != 3) continue;
    int status = report->value("status", 1);
    if (statuses.empty() || statuses.back() != status) statuses.push_back(status);
    if (status == 3 && !stopped) {
      EXPECT_EQ(report->value("dgpsSta", -1), 77) << report->dump();
      EXPECT_GE(report->value("dgpsAge", -1.0), 0.0) << report->dump();
      EXPECT_LE(report->value("dgpsAge", 99.0), 2.0) << report->dump();
      sending = false;
      stopped = true;
    }
    if (stopped && status == 1) break;
  }
  sending = false;
  corrections.join();
  EXPECT_EQ(statuses, (std::vector<int>{1, 2, 4, 3, 1})) << sim.Log().substr(0, 4000);
  EXPECT_NE(sim.Log().find("corrections stopped"), std::string::npos);
}

TEST(NmeaSimulator, AtAWrongRateOnlyNoiseArrives) {
  NmeaSim sim;
  ASSERT_TRUE(sim.Start({"--baud", "38400", "--interval", "0.2"}));
  Port port;
  ASSERT_TRUE(port.Open(sim.Device(), B9600));
  std::string noise =
      port.ReadUntil(Clock::now() + 10s, [](const std::string& got) { return got.size() > 300; });
  ASSERT_GT(noise.size(), 300u);
  EXPECT_EQ(noise.find('$'), std::string::npos);
  ASSERT_TRUE(port.SetSpeed(B38400));
  std::string clean = port.ReadUntil(Clock::now() + 10s, [](const std::string& got) {
    auto at = got.find("$GNGGA,");
    return at != std::string::npos && got.find("\r\n", at) != std::string::npos;
  });
  EXPECT_NE(clean.find("$GNGGA,"), std::string::npos);
}

}  // namespace
