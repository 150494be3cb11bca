// The link against scripted casters on loopback: what reaches the frame sink, what the
// feed hears, and the message of each failure.
#include "corrections/CorrectionLink.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "corrections/CorrectionTestServer.h"
#include "corrections/Rtcm3TestFrames.h"
#include "platform/TestFolder.h"

namespace corrections {
namespace {

using testing::TestServer;

// Records frames and states in the order told, under mutex_; the plain counters are atomics and
// are read without it. The waits poll every 10 ms with a time limit, so a silent link fails a test
// instead of hanging it.
class RecordingFeed : public CorrectionFeed {
 public:
  void OnFrame(const Rtcm3Frame& frame, Clock::time_point) override {
    std::lock_guard lock(mutex_);
    frames_.emplace_back(frame.Bytes());
  }
  void OnBadFrame() override { ++bad_; }
  void OnBytes(size_t count) override { bytes_ += count; }
  void OnLinkState(LinkState state, const std::string& text, Clock::time_point retryAt) override {
    std::lock_guard lock(mutex_);
    states_.push_back({state, text, retryAt});
  }
  void OnGgaSent() override { ++gga_; }

  struct Told {
    LinkState state;
    std::string text;
    Clock::time_point retryAt;
  };
  // Waits (bounded) until a state with this kind was told; its text.
  std::optional<Told> WaitFor(LinkState state, int seconds = 5) {
    // The search runs from the oldest entry and entries are kept, so a state told before the call
    // counts too, and asking twice for the same kind gives the same entry.
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < until) {
      {
        std::lock_guard lock(mutex_);
        for (const Told& t : states_)
          if (t.state == state) return t;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }
  // The sink gets a frame before the feed does, so once this returns true the first count frames
  // are in the sink's list as well. Frames() takes the lock itself; holding mutex_ around it would
  // deadlock.
  bool WaitFrames(size_t count, int seconds = 5) {
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < until) {
      if (Frames().size() >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::vector<std::string> Frames() {
    std::lock_guard lock(mutex_);
    return frames_;
  }
  std::atomic<int> bad_{0}, gga_{0};
  std::atomic<size_t> bytes_{0};

 private:
  std::mutex mutex_;
  std::vector<std::string> frames_;
  std::vector<Told> states_;
};

std::string Frame(int n) {
  return testing::Frame(testing::StationPayload(n, 4000000.0 + n, 1000.0, 4900000.0));
}

// A scripted caster with a link to it. Members are destroyed from the last to the first, so link
// stops its thread while the feed, the mutex and the list it writes to still exist.
struct Fixture {
  explicit Fixture(TestServer::Handler handler, std::string url = "", LinkOptions options = {})
      : server(std::move(handler)) {
    if (url.empty()) url = "ntrip://user:pw@127.0.0.1:" + std::to_string(server.Port()) + "/MOUNT";
    // The static flag overrides whatever reconnect the caller put into options.
    options.reconnect = reconnect;
    link = std::make_unique<CorrectionLink>(
        *ParseSourceUrl(url).spec, options,
        [this](const Rtcm3Frame& frame) {
          std::lock_guard lock(mutex);
          sunk.emplace_back(frame.Bytes());
        },
        &feed,
        [] {
          // Handed over without a line end; the GGA test expects the link to add CR LF.
          return std::optional<std::string>(
              "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47");
        });
  }
  std::vector<std::string> Sunk() {
    std::lock_guard lock(mutex);
    return sunk;
  }
  // Static because the constructor reads it: a test sets it to true just before making its fixture
  // and back to false right after, and the link keeps the value it was given.
  inline static bool reconnect = false;
  TestServer server;
  RecordingFeed feed;
  std::mutex mutex;
  std::vector<std::string> sunk;
  std::unique_ptr<CorrectionLink> link;
};

TEST(CorrectionLink, Ntrip2ChunksCutInsideFramesDeliverWholeFramesOnlyAndSendTheLogin) {
  std::string request;
  // The false frame announces 0x13 = 19 payload bytes, so with 3 bytes of header and 3 of CRC it
  // takes 25: the 3 given and 22 of filler. Frame(3) starts right behind it. The explicit length 3
  // keeps the zero byte in the string.
  const std::string stream = Frame(1) + Frame(2) + std::string("\xd3\x00\x13", 3) + std::string(22, '\x55') + Frame(3);
  Fixture f([&](int fd) {
    request = TestServer::ReadHead(fd);
    std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: gnss/data\r\nTransfer-Encoding: chunked\r\n\r\n";
    // The parts are 1, 4, 7, 3, 6, 9, 5 and 8 bytes long, then again from 4 on; the first border
    // already falls inside a frame's header. The increment moves i by the old cut before it works
    // out the next, and the last part is whatever is left.
    for (size_t i = 0, cut = 1; i < stream.size(); i += cut, cut = cut % 7 + 3) {
      const std::string part = stream.substr(i, cut);
      char size[16];
      snprintf(size, sizeof size, "%zx\r\n", part.size());
      answer += size + part + "\r\n";
    }
    TestServer::Send(fd, answer);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  });
  f.link->Start();
  ASSERT_TRUE(f.feed.WaitFrames(3));
  EXPECT_EQ(f.Sunk(), (std::vector<std::string>{Frame(1), Frame(2), Frame(3)}));
  // The false frame lies before Frame(3), so its count is settled once the third good frame has
  // come.
  EXPECT_EQ(f.feed.bad_.load(), 1);  // the false frame with a bad CRC
  EXPECT_NE(request.find("Ntrip-Version: Ntrip/2.0"), std::string::npos);
  EXPECT_NE(request.find("Authorization: Basic dXNlcjpwdw=="), std::string::npos);
  EXPECT_TRUE(f.feed.WaitFor(LinkState::kConnected));
}

TEST(CorrectionLink, Ntrip1IcyStreamAndGgaSentRightAfterAcceptance) {
  std::string gga;
  Fixture f(
      [&](int fd) {
        TestServer::ReadHead(fd);
        TestServer::Send(fd, "ICY 200 OK\r\n");
        char buffer[200];
        pollfd p{fd, POLLIN, 0};
        // The wait is limited to 2 s, and a failed read (-1) becomes length 0, so a missing GGA
        // leaves gga empty and fails the comparison below.
        if (poll(&p, 1, 2000) > 0)
          gga.assign(buffer, static_cast<size_t>(std::max<ssize_t>(0, read(fd, buffer, sizeof buffer))));
        // The frame goes out after the read, so WaitFrames(1) also tells the test that gga has
        // been filled.
        TestServer::Send(fd, Frame(7));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
      },
      "", LinkOptions{.sendGga = true});
  f.link->Start();
  ASSERT_TRUE(f.feed.WaitFrames(1));
  EXPECT_EQ(gga, "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
  EXPECT_GE(f.feed.gga_.load(), 1);
}

TEST(CorrectionLink, EachRefusalHasItsOwnCauseAndRemedy) {
  struct Case {
    const char* answer;
    const char* words;
  };
  // A status of 200 is no acceptance by itself: a source table in answer stands for an unknown
  // mount point, and text/html for a web page.
  const Case cases[] = {
      {"HTTP/1.1 401 Unauthorized\r\n\r\n", "Wrong login"},
      {"HTTP/1.1 404 Not Found\r\n\r\n", "Unknown mount point"},
      {"SOURCETABLE 200 OK\r\n\r\nSTR;OTHER;\r\nENDSOURCETABLE\r\n", "Unknown mount point"},
      {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<html>sorry</html>", "web page"},
      {"HTTP/1.1 503 Service Unavailable\r\n\r\n", "HTTP 503"},
      // Refusals whose head the caster cut off by hanging up (RTKLIB's str2str).
      {"HTTP/1.0 401 Unauthorized\r\n", "Wrong login"},
      {"HTTP/1.0 404 Not Found\r\n", "Unknown mount point"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Fixture f([&](int fd) {
      TestServer::ReadHead(fd);
      TestServer::Send(fd, c.answer);
    });
    f.link->Start();
    const auto failed = f.feed.WaitFor(LinkState::kFailed);
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->text.find(c.words), std::string::npos) << failed->text;
    // The URL holds the password pw, which must not appear in the text told.
    EXPECT_EQ(failed->text.find("pw"), std::string::npos);
    EXPECT_TRUE(f.Sunk().empty());
  }
}

TEST(CorrectionLink, UnreachableCasterSaysSoAndTellsTheNextAttemptTime) {
  int port;
  {
    // Takes a real port and gives it up at the end of the block, which leaves a number that
    // nothing is expected to listen on.
    TestServer closed([](int) {});
    port = closed.Port();
  }
  Fixture::reconnect = true;
  Fixture f([](int) {}, "ntrip://127.0.0.1:" + std::to_string(port) + "/M");
  Fixture::reconnect = false;
  f.link->Start();
  const auto failed = f.feed.WaitFor(LinkState::kFailed);
  ASSERT_TRUE(failed);
  EXPECT_NE(failed->text.find("Caster unreachable"), std::string::npos) << failed->text;
  const auto retry = f.feed.WaitFor(LinkState::kRetryAt);
  ASSERT_TRUE(retry);
  EXPECT_GT(retry->retryAt, CorrectionFeed::Clock::now());
  EXPECT_EQ(retry->text, failed->text) << "the wait keeps the cause in sight";
  f.link->Stop();
  EXPECT_FALSE(f.link->Running());
}

TEST(CorrectionLink, AGarbageCasterAnEndlessTableAndADropMidFramePassNoBadByte) {
  // Garbage after an ICY head, a frame cut by the drop, then a reconnect that delivers.
  const std::string whole = Frame(5);
  Fixture::reconnect = true;
  Fixture f([&](int fd) {
    TestServer::ReadHead(fd);
    static int connection = 0;
    if (connection++ == 0) {
      TestServer::Send(
          fd, std::string("ICY 200 OK\r\n") + "\xd3\x00\x05garbage" + whole.substr(0, whole.size() - 4));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      return;  // dropped inside the frame
    }
    TestServer::Send(fd, "ICY 200 OK\r\n" + whole);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  });
  Fixture::reconnect = false;
  f.link->Start();
  ASSERT_TRUE(f.feed.WaitFrames(1, 15));
  // The cut frame was a copy of the same one, so a single entry shows that it was not delivered as
  // well.
  EXPECT_EQ(f.Sunk(), std::vector<std::string>{whole});
  f.link->Stop();

  // An endless source table instead of data: refused at once, nothing kept.
  std::atomic<bool> done{false};
  Fixture table([&](int fd) {
    TestServer::ReadHead(fd);
    TestServer::Send(fd, "SOURCETABLE 200 OK\r\n\r\n");
    const std::string line = "STR;M;x;RTCM 3.2;;2;GPS;NET;DEU;50.0;8.0;1;0;x;none;B;N;9600;\r\n";
    // MSG_NOSIGNAL makes a send to a link that has hung up return an error; without it SIGPIPE
    // could end the test program. That error or done ends the loop early.
    for (int i = 0; i < 20000 && !done; ++i)
      if (send(fd, line.data(), line.size(), MSG_NOSIGNAL) <= 0) break;
  });
  table.link->Start();
  ASSERT_TRUE(table.feed.WaitFor(LinkState::kFailed));
  EXPECT_TRUE(table.Sunk().empty());
  done = true;
}

TEST(CorrectionLink, FileReplaysAtItsOwnEpochRate) {
  platform::TestFolder folder;
  const std::string path = (folder.Path() / "base.rtcm3").string();
  std::string bytes;
  // The epoch times are 100000, 100300 and 100600 ms, each epoch followed by a station frame: six
  // frames, with the epochs at 0, 2 and 4 in times.
  for (uint32_t epoch = 0; epoch < 3; ++epoch)
    bytes +=
        testing::Frame(testing::MsmPayload(1074, 1, 100000 + epoch * 300, {1, 2}, {2}, false)) + Frame(9);
  std::ofstream(path, std::ios::binary) << bytes;
  std::vector<CorrectionFeed::Clock::time_point> times;
  std::mutex mutex;
  RecordingFeed feed;
  CorrectionLink link(
      *ParseSourceUrl("file:" + path).spec, LinkOptions{.reconnect = false},
      [&](const Rtcm3Frame&) {
        std::lock_guard lock(mutex);
        times.push_back(CorrectionFeed::Clock::now());
      },
      &feed);
  link.Start();
  ASSERT_TRUE(feed.WaitFrames(6));
  // Declared after link, so the lock is released before link's destructor waits for the thread,
  // and a sink call under way could still finish.
  std::lock_guard lock(mutex);
  ASSERT_EQ(times.size(), 6u);
  // The third epoch comes no sooner than the 600 ms the recording says.
  EXPECT_GE(times[4] - times[0], std::chrono::milliseconds(590));
}

}  // namespace
}  // namespace corrections
