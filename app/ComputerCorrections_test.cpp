// The program's correction link: the command line's source (a password from standard
// input), only good frames into the receiver, GGA from its sentences, nothing written
// once the receiver is gone; the GGA upload and the monitor's hint from the station's
// flag in the cached source table.
#include "app/ComputerCorrections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "corrections/CorrectionMonitor.h"
#include "corrections/CorrectionTestServer.h"
#include "corrections/Rtcm3TestFrames.h"
#include "corrections/SourceTableFetch.h"
#include "platform/TestFolder.h"

namespace app {
namespace {

using corrections::testing::TestServer;

class FrameReceiver : public CGnssReceiver {
 public:
  int GetDeviceType() override { return 2; }
  int SetDeviceType(int) override { return 1; }
  int WriteCorrections(const char* bytes, int count) override {
    std::lock_guard lock(mutex_);
    writes_.emplace_back(bytes, static_cast<size_t>(count));
    return 1;
  }
  int GetLineBaudRate() override { return 115200; }
  std::vector<std::string> Writes() {
    std::lock_guard lock(mutex_);
    return writes_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> writes_;
};

TEST(ComputerCorrections, CommandLinePasswordDashIsReadFromStandardInputAndNeverPrinted) {
  std::istringstream in("s3cret\r\n");
  std::ostringstream err;
  const auto spec = CorrectionsFromCommandLine("ntrip://me:-@caster:2101/M", in, err);
  ASSERT_TRUE(spec);
  EXPECT_EQ(spec->password, "s3cret");
  std::istringstream empty;
  EXPECT_FALSE(CorrectionsFromCommandLine("ntrip://me:-@caster/M", empty, err));
  EXPECT_FALSE(CorrectionsFromCommandLine("ntrip://me:s3cret@caster:99999/M", empty, err));
  EXPECT_EQ(err.str().find("s3cret"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("port"), std::string::npos);
  std::ostringstream warned;
  EXPECT_TRUE(CorrectionsFromCommandLine("ntrip://me:s3cret@caster/M", empty, warned));
  EXPECT_NE(warned.str().find("process list"), std::string::npos);
  EXPECT_EQ(warned.str().find("s3cret"), std::string::npos);
}

TEST(ComputerCorrections, GoodFramesReachTheReceiverAndTheCasterGetsItsGga) {
  const std::string good =
      corrections::testing::Frame(corrections::testing::StationPayload(3, 4e6, 1e3, 4.9e6));
  std::string bad = good;
  bad[10] ^= 1;
  std::string gga;
  std::atomic<bool> done{false};
  TestServer server([&](int fd) {
    TestServer::ReadHead(fd);
    TestServer::Send(fd, "ICY 200 OK\r\n");
    char buffer[200];
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 3000) > 0) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) gga.assign(buffer, static_cast<size_t>(n));
    }
    TestServer::Send(fd, bad + good);
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  FrameReceiver receiver;
  std::vector<std::string> log;
  std::mutex logMutex;
  ComputerCorrections link([&](const std::string& line) {
    std::lock_guard lock(logMutex);
    log.push_back(line);
  });
  link.SetReceiver(&receiver);
  link.Offer("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
  corrections::SourceSpec spec =
      *corrections::ParseSourceUrl("ntrip1://me:pw@127.0.0.1:" + std::to_string(server.Port()) + "/M").spec;
  link.Connect(spec, {.sendGga = true});
  EXPECT_TRUE(link.Status().up);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (receiver.Writes().empty() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(receiver.Writes(), std::vector<std::string>{good});
  EXPECT_EQ(gga, "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
  EXPECT_EQ(link.Status().state, corrections::LinkState::kConnected);
  // Once the receiver is gone nothing more is written, and Disconnect takes the link down.
  link.SetReceiver(nullptr);
  link.Disconnect();
  EXPECT_FALSE(link.Status().up);
  done = true;
  std::lock_guard lock(logMutex);
  for (const std::string& line : log) EXPECT_EQ(line.find("pw"), std::string::npos) << line;
}

TEST(ComputerCorrections, FallsBackWhenTheFirstSourceIsSilentAndReturnsWhenItDeliversAgain) {
  using corrections::testing::Frame;
  using corrections::testing::StationPayload;
  const std::string primaryFrame = Frame(StationPayload(1, 4e6, 1e3, 4.9e6));
  const std::string fallbackFrame = Frame(StationPayload(2, 4e6, 1e3, 4.9e6));
  std::atomic<bool> primaryTalks{true}, done{false};
  auto streamer = [&](const std::string& frame, std::atomic<bool>* talks) {
    return [&, frame, talks](int fd) {
      TestServer::ReadHead(fd);
      TestServer::Send(fd, "ICY 200 OK\r\n");
      while (!done) {
        if (talks == nullptr || *talks) TestServer::Send(fd, frame);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    };
  };
  TestServer primary(streamer(primaryFrame, &primaryTalks));
  TestServer fallback(streamer(fallbackFrame, nullptr));
  FrameReceiver receiver;
  ComputerCorrections link(nullptr);
  link.SetReceiver(&receiver);
  const auto url = [](int port) {
    return *corrections::ParseSourceUrl("ntrip1://127.0.0.1:" + std::to_string(port) + "/M").spec;
  };
  link.ConnectWithFallback(url(primary.Port()), {}, url(fallback.Port()), {}, std::chrono::seconds(1));
  const auto waitForLast = [&](const std::string& frame) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (std::chrono::steady_clock::now() < until) {
      const auto writes = receiver.Writes();
      if (!writes.empty() && writes.back() == frame) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  };
  EXPECT_TRUE(waitForLast(primaryFrame));
  primaryTalks = false;
  EXPECT_TRUE(waitForLast(fallbackFrame)) << "the fallback after a second without corrections";
  primaryTalks = true;
  EXPECT_TRUE(waitForLast(primaryFrame)) << "back to the first when it delivers again";
  // Once back, no frame of the fallback is written any more.
  const size_t before = receiver.Writes().size();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto writes = receiver.Writes();
  for (size_t i = before; i < writes.size(); ++i) EXPECT_EQ(writes[i], primaryFrame);
  link.Disconnect();
  done = true;
}

// The station's NMEA flag in the cached source table turns the upload on without the
// user asking, and the monitor shows the GGA hint only until the first GGA went out,
// which waits for a fix; a station that does not want it gets none and no hint.
TEST(ComputerCorrections, TheCachedStationsNmeaFlagBringsTheGgaAndTheMonitorsHintGoesWithTheFirstUpload) {
  platform::TestFolder tables;
  const std::string frame =
      corrections::testing::Frame(corrections::testing::StationPayload(3, 4e6, 1e3, 4.9e6));
  std::mutex ggaMutex;
  std::string gga;
  std::atomic<bool> done{false};
  TestServer server([&](int fd) {
    TestServer::ReadHead(fd);
    TestServer::Send(fd, "ICY 200 OK\r\n");
    while (!done) {
      TestServer::Send(fd, frame);
      char buffer[200];
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 100) > 0) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return;
        std::lock_guard lock(ggaMutex);
        gga.append(buffer, static_cast<size_t>(n));
      }
    }
  });
  const auto spec = [&](const std::string& mount) {
    return *corrections::ParseSourceUrl("ntrip1://127.0.0.1:" + std::to_string(server.Port()) + "/" + mount)
                .spec;
  };
  // As Browse... leaves it: the caster's table in the cache.
  {
    std::filesystem::create_directories(tables.Path());
    std::ofstream out(corrections::SourceTableCacheFile(tables.Path(), spec("x")), std::ios::binary);
    out << std::time(nullptr) << "\n"
        << "STR;WANTS;Wants;RTCM 3.2;1004(1);2;GPS;EX;DEU;48.10;11.50;1;0;sNTRIP;none;N;N;9600;\r\n"
           "STR;PLAIN;Plain;RTCM 3.2;1004(1);2;GPS;EX;DEU;48.10;11.50;0;0;sNTRIP;none;N;N;9600;\r\n"
           "ENDSOURCETABLE\r\n";
  }
  const auto hasGgaHint = [](const corrections::CorrectionMonitorView& v) {
    for (const corrections::Hint& h : v.hints)
      if (h.kind == corrections::HintKind::kNeedsGga) return true;
    return false;
  };
  const auto waitFor = [](const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return condition();
  };
  const std::string withFix = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
  {
    FrameReceiver receiver;
    corrections::CorrectionMonitor monitor;
    ComputerCorrections link(nullptr);
    link.SetSourceTableCache(tables.Path());
    link.SetWatcher(&monitor);
    link.SetReceiver(&receiver);
    link.Offer("$GPGGA,123519,,,,,0,00,99.9,,M,,M,,*7C");  // no fix yet: nothing to upload
    link.Connect(spec("WANTS"), {});                       // the user did not ask
    EXPECT_TRUE(waitFor([&] { return !receiver.Writes().empty(); }));
    EXPECT_TRUE(waitFor([&] { return hasGgaHint(monitor.View({})); })) << "needs GGA, none sent";
    EXPECT_TRUE(monitor.View({}).needsGga);
    link.Offer(withFix + "\r\n");
    EXPECT_TRUE(waitFor([&] { return monitor.View({}).ggaSent >= 1; }));
    EXPECT_FALSE(hasGgaHint(monitor.View({}))) << "the hint goes with the first upload";
    EXPECT_TRUE(waitFor([&] {
      std::lock_guard lock(ggaMutex);
      return gga.find(withFix + "\r\n") != std::string::npos;
    })) << "the caster got the rover's position";
    link.SetReceiver(nullptr);
    link.Disconnect();
  }
  {
    std::lock_guard lock(ggaMutex);
    gga.clear();
  }
  {
    FrameReceiver receiver;
    corrections::CorrectionMonitor monitor;
    monitor.SetNeedsGga(true);  // left from an earlier link: the new one tells anew
    ComputerCorrections link(nullptr);
    link.SetSourceTableCache(tables.Path());
    link.SetWatcher(&monitor);
    link.SetReceiver(&receiver);
    link.Offer(withFix + "\r\n");
    link.Connect(spec("PLAIN"), {});
    EXPECT_TRUE(waitFor([&] { return receiver.Writes().size() >= 3; }));
    const corrections::CorrectionMonitorView v = monitor.View({});
    EXPECT_FALSE(v.needsGga);
    EXPECT_FALSE(hasGgaHint(v));
    EXPECT_EQ(v.ggaSent, 0);
    link.SetReceiver(nullptr);
    link.Disconnect();
    std::lock_guard lock(ggaMutex);
    EXPECT_EQ(gga, "") << "a station that does not want it gets no position";
  }
  done = true;
}

TEST(ComputerCorrections, WhileWaitingToTryAgainTheStatusKeepsTheCauseAndTheTerminalIsToldTheWait) {
  int port;
  {
    TestServer closed([](int) {});
    port = closed.Port();
  }
  std::vector<std::string> log;
  std::mutex logMutex;
  ComputerCorrections link([&](const std::string& line) {
    std::lock_guard lock(logMutex);
    log.push_back(line);
  });
  link.Connect(*corrections::ParseSourceUrl("ntrip://127.0.0.1:" + std::to_string(port) + "/M").spec, {});
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (link.Status().state != corrections::LinkState::kRetryAt && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const toolbase::ComputerLinkStatus status = link.Status();
  link.Disconnect();
  ASSERT_EQ(status.state, corrections::LinkState::kRetryAt);
  EXPECT_EQ(status.text.rfind("Caster unreachable: 127.0.0.1:", 0), 0u) << status.text;
  EXPECT_GT(status.retryAt, std::chrono::steady_clock::now() - std::chrono::seconds(1));
  std::lock_guard lock(logMutex);
  const auto cause = std::find_if(log.begin(), log.end(), [](const std::string& line) {
    return line.rfind("corrections: Caster unreachable: ", 0) == 0;
  });
  ASSERT_NE(cause, log.end());
  ASSERT_NE(std::next(cause), log.end());
  EXPECT_EQ(*std::next(cause), "corrections: Next attempt in 5 s") << "the cause once, then the wait";
}

}  // namespace
}  // namespace app
