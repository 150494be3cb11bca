// The program's correction link: the command line's source (a password from standard
// input), only good frames into the receiver, GGA from its sentences, nothing written
// once the receiver is gone.
#include "app/ComputerCorrections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <sstream>
#include <thread>

#include "corrections/CorrectionTestServer.h"
#include "corrections/Rtcm3TestFrames.h"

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
