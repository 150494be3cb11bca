// Corrections from the computer end to end: the correction link fetches RTCM 3 from
// `ombrel-sim caster` (NTRIP 2.0 with odd chunks and a login, a mount point that needs
// GGA) or from RTKLIB's str2str (as an NTRIP caster and as a TCP server, relaying the
// sim caster), and writes whole frames into the program's CBoardReceiver, whose
// simulated board goes to RTK fixed while command replies still parse.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "corrections/CorrectionLink.h"
#include "corrections/CorrectionWriter.h"
#include "receiver/BoardReceiver.h"
#include "receiver/ReceiverCodes.h"
#include "tests/data/TestData.h"
#include "tests/e2e/support/ChildProcess.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class CountingFeed : public corrections::CorrectionFeed {
 public:
  void OnFrame(const corrections::Rtcm3Frame&, Clock::time_point) override { ++frames; }
  void OnBadFrame() override { ++bad; }
  void OnBytes(size_t) override {}
  void OnLinkState(corrections::LinkState state, const std::string& text, Clock::time_point) override {
    std::lock_guard lock(mutex);
    last = text;
    if (state == corrections::LinkState::kFailed) failure = text;
    if (state == corrections::LinkState::kConnected) ++connects;
  }
  void OnGgaSent() override { ++gga; }
  std::string Last() {
    std::lock_guard lock(mutex);
    return last;
  }
  std::atomic<int> frames{0}, bad{0}, gga{0}, connects{0};
  std::string Failure() {
    std::lock_guard lock(mutex);
    return failure;
  }
  std::mutex mutex;
  std::string last, failure;
};

bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto until = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t length = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
  close(fd);
  return ntohs(a.sin_port);
}

struct Caster {
  bool Start(std::vector<std::string> extra) {
    std::vector<std::string> args = {"caster",
                                     "--port",
                                     "0",
                                     "--sourcetable",
                                     testdata::Path("gpsd/ntrip_sourcetable.log"),
                                     "--base",
                                     "48.10,11.50,520",
                                     "--interval",
                                     "0.2"};
    args.insert(args.end(), extra.begin(), extra.end());
    if (!process.Start(OMBREL_OMBREL_SIM_PATH, args)) return false;
    const auto line = process.ReadLine(5s);
    if (!line || line->rfind("127.0.0.1:", 0) != 0) return false;
    port = std::stoi(line->substr(10));
    return true;
  }
  e2e::ChildProcess process;
  int port = 0;
};

struct Board {
  bool Start() {
    if (!process.Start(OMBREL_OMBREL_SIM_PATH, {"board", "--time-scale", "0.05", "--fix-seconds", "8"}))
      return false;
    const auto line = process.ReadLine(5s);
    if (!line || line->rfind("/dev/", 0) != 0) return false;
    return rx.Open(std::wstring(line->begin(), line->end()).c_str()) == 1;
  }
  int FixMode() {
    PositionRecord position;
    return rx.GetPosition(&position) ? position.fixMode : -1;
  }
  e2e::ChildProcess process;
  CBoardReceiver rx{nullptr, receiver::CommandWaits::AllReplies(2000)};
};

// Frames into the board through its writer, as the program does.
std::unique_ptr<corrections::CorrectionLink> LinkInto(const std::string& url, CountingFeed& feed,
                                                      corrections::CorrectionWriter& writer,
                                                      corrections::LinkOptions options = {}) {
  const auto parsed = corrections::ParseSourceUrl(url);
  EXPECT_TRUE(parsed.spec) << parsed.error;
  auto link = std::make_unique<corrections::CorrectionLink>(
      *parsed.spec, options, [&writer](const corrections::Rtcm3Frame& frame) { writer.Write(frame); }, &feed,
      []() -> std::optional<std::string> {
        return std::string("$GPGGA,123519,4806.000,N,01130.000,E,1,08,0.9,545.4,M,46.9,M,,*4C");
      });
  link->Start();
  return link;
}

TEST(ComputerCorrections, SimCasterNtrip2WithLoginAndGgaBringsTheBoardToRtkFixedWhileCommandsStillWork) {
  Caster caster;
  ASSERT_TRUE(caster.Start({"--mount", "RTK:rover:secret", "--needs-gga", "RTK", "--chunks", "odd"}));
  Board board;
  ASSERT_TRUE(board.Start());
  corrections::CorrectionWriter writer(
      [&](std::string_view bytes) {
        return board.rx.WriteCorrections(bytes.data(), static_cast<int>(bytes.size())) == 1;
      },
      static_cast<uint32_t>(board.rx.GetLineBaudRate()));
  CountingFeed feed;
  auto link = LinkInto("ntrip://rover:secret@127.0.0.1:" + std::to_string(caster.port) + "/RTK", feed, writer,
                       {.sendGga = true});
  int commandsOk = 0, commands = 0;
  const bool fixed = WaitUntil(
      [&] {
        ++commands;
        commandsOk += board.rx.SetElevationMask(10 + commands % 5);
        return board.FixMode() == receiver::kFixRtkFixed;
      },
      40s);
  EXPECT_TRUE(fixed) << "fix mode " << board.FixMode() << "; link: " << feed.Last();
  EXPECT_GT(feed.frames.load(), 0);
  EXPECT_GE(feed.gga.load(), 1);
  EXPECT_EQ(commandsOk, commands) << "every command answered while corrections flowed";
  EXPECT_EQ(writer.Counts().writesFailed, 0u);
  link->Stop();
  board.rx.Close();
}

TEST(ComputerCorrections, WrongPasswordAndUnknownMountPointAreToldApartAgainstTheSimCaster) {
  Caster caster;
  ASSERT_TRUE(caster.Start({"--mount", "RTK:rover:secret"}));
  for (const auto& [url, words] :
       {std::pair{"ntrip://rover:wrong@127.0.0.1:" + std::to_string(caster.port) + "/RTK", "Wrong login"},
        std::pair{"ntrip://127.0.0.1:" + std::to_string(caster.port) + "/NOPE", "Unknown mount point"},
        std::pair{"ntrip1://127.0.0.1:" + std::to_string(caster.port) + "/NOPE", "Unknown mount point"}}) {
    CountingFeed feed;
    corrections::CorrectionLink link(*corrections::ParseSourceUrl(url).spec, {.reconnect = false}, nullptr,
                                     &feed);
    link.Start();
    EXPECT_TRUE(WaitUntil([&] { return !link.Running(); }, 10s));
    EXPECT_NE(feed.Failure().find(words), std::string::npos) << feed.Failure();
    EXPECT_EQ(feed.Failure().find("wrong@"), std::string::npos);
    link.Stop();
  }
}

TEST(ComputerCorrections, Str2strAsCasterAndAsTcpServerRelaysFramesToTheBoard) {
  Caster caster;
  ASSERT_TRUE(caster.Start({"--mount", "RTK"}));
  const int casterPort = FreePort(), tcpPort = FreePort();
  e2e::ChildProcess str2str;
  ASSERT_TRUE(
      str2str.Start("/usr/bin/str2str", {"-in", "ntrip://127.0.0.1:" + std::to_string(caster.port) + "/RTK",
                                         "-out", "ntripc://:" + std::to_string(casterPort) + "/RELAY", "-out",
                                         "tcpsvr://:" + std::to_string(tcpPort)}));
  Board board;
  ASSERT_TRUE(board.Start());
  corrections::CorrectionWriter writer(
      [&](std::string_view bytes) {
        return board.rx.WriteCorrections(bytes.data(), static_cast<int>(bytes.size())) == 1;
      },
      static_cast<uint32_t>(board.rx.GetLineBaudRate()));
  for (const std::string& url : {"ntrip://127.0.0.1:" + std::to_string(casterPort) + "/RELAY",
                                 "tcp://127.0.0.1:" + std::to_string(tcpPort)}) {
    SCOPED_TRACE(url);
    CountingFeed feed;
    auto link = LinkInto(url, feed, writer);
    EXPECT_TRUE(WaitUntil([&] { return feed.frames.load() >= 5; }, 20s)) << feed.Last();
    EXPECT_EQ(feed.bad.load(), 0);
    link->Stop();
  }
  EXPECT_TRUE(WaitUntil([&] { return board.FixMode() >= receiver::kFixDifferential; }, 10s));
  board.rx.Close();
}

}  // namespace
