/*
 * Runs the network links against an in-process caster over loopback TCP. The fixture's loop thread
 * both accepts the caster's connections and runs the links, while each test body waits on atomics
 * that the handlers set. Table fetches, accepted and refused streams and a non-loopback address
 * are covered this way. The last test calls the parsing and request text functions directly,
 * without a caster.
 */
#include "sim/board/TcpNetworkLinks.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <thread>

#include "sim/caster/Caster.h"
#include "sim/common/Rtcm3.h"
#include "sim/common/Tcp.h"

namespace sim::board {
namespace {

// A caster and a loop on their own threads, the links under test on the loop.
class LinksAgainstCaster : public ::testing::Test {
 protected:
  void SetUp() override {
    caster::CasterConfig config;
    config.table =
        caster::SourceTable::Parse("STR;OPEN;Open;RTCM 3.2;;2;GPS;N;DEU;48.1;11.5;1;0;g;none;N;N;9600;\n");
    config.mounts.push_back({"LOCKED", "user", "pass"});
    config.table.EnsureListed(config.mounts[0], 48, 11);
    // Short enough for some 60 intervals to fit in the 3 s a test waits for a frame.
    config.streamIntervalSeconds = 0.05;
    caster_ = std::make_unique<caster::Caster>(config, log_);
    std::string error;
    ASSERT_TRUE(caster_->Listen(0, &error)) << error;
    loop_.Watch(
        caster_->ListenFd(), [] { return static_cast<short>(POLLIN); },
        [this](short) { caster_->AcceptOne(); });
    thread_ = std::thread([this] { loop_.Run(); });
  }
  // The links are destroyed on the loop that uses them, before the loop stops. The second reset
  // acts only if the posted one never ran, and by then the loop thread has been joined.
  void TearDown() override {
    loop_.Post([this] { links_.reset(); });
    loop_.Stop();
    thread_.join();
    links_.reset();
    caster_->Stop();
  }
  // Runs f on the loop and waits until `done` is true (at most 5 s).
  template <typename F>
  bool OnLoopUntil(F f, const std::atomic<bool>& done) {
    loop_.Post(f);
    for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done;
  }
  NtripRequest Request(bool v2, const std::string& mount = "", const std::string& login = "",
                       const std::string& password = "") {
    return {"127.0.0.1", caster_->Port(), login, password, v2, mount};
  }

  TrafficLog log_;
  EventLoop loop_;
  std::unique_ptr<caster::Caster> caster_;
  // Declared after loop_ because the links hold a reference to it and must be destroyed first.
  std::unique_ptr<TcpNetworkLinks> links_ = std::make_unique<TcpNetworkLinks>(loop_);
  std::thread thread_;
};

TEST_F(LinksAgainstCaster, FetchesTheTableInBothVersions) {
  for (bool v2 : {false, true}) {
    // ok and table are plain variables. They are written before done is set and read after it is
    // seen true, which makes the access from two threads ordered.
    std::atomic<bool> done{false};
    bool ok = false;
    std::string table;
    ASSERT_TRUE(OnLoopUntil(
        [&] {
          links_->FetchSourceTable(Request(v2), [&](bool o, std::string t, std::string) {
            ok = o;
            table = t;
            done = true;
          });
        },
        done));
    EXPECT_TRUE(ok) << v2;
    EXPECT_EQ(table.rfind("STR;OPEN;", 0), 0u) << table;
    // The marker's 14 characters and CR LF make 16, so nothing may follow the end line.
    EXPECT_EQ(table.substr(table.size() - 16), "ENDSOURCETABLE\r\n");
  }
}

TEST_F(LinksAgainstCaster, StreamsAMountPointAndRefusesAWrongLogin) {
  // The cases cover both protocol versions, an open and a protected mount point, a wrong password
  // and a name that isn't listed. The login is "user" throughout, even for the open one.
  struct Case {
    bool v2;
    const char* mount;
    const char* password;
    bool ok;
  } cases[] = {{false, "OPEN", "", true},
               {true, "OPEN", "", true},
               {true, "LOCKED", "pass", true},
               {false, "LOCKED", "nope", false},
               {true, "MISSING", "", false}};
  for (const auto& c : cases) {
    std::atomic<bool> connected{false}, gotFrames{false};
    bool ok = false;
    std::string why;
    auto scanner = std::make_shared<Rtcm3Scanner>();
    NetworkLinks::StreamHandlers h;
    h.connected = [&](bool o, std::string w) {
      ok = o;
      why = w;
      connected = true;
    };
    // One scanner receives all pieces of a connection, since a piece from the socket need not hold
    // whole messages. Seeing a 1005 message shows that the framing was removed correctly.
    h.data = [&, scanner](std::string_view bytes) {
      std::vector<Rtcm3Message> m;
      scanner->Feed(bytes, &m);
      for (const auto& msg : m)
        if (msg.number == 1005) gotFrames = true;
    };
    h.closed = [](std::string) {};
    ASSERT_TRUE(OnLoopUntil([&] { links_->ConnectMountPoint(Request(c.v2, c.mount, "user", c.password), h); },
                            connected))
        << c.mount;
    EXPECT_EQ(ok, c.ok) << c.mount << " " << why;
    if (c.ok) {
      for (int i = 0; i < 300 && !gotFrames; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_TRUE(gotFrames) << c.mount;  // de-chunked when NTRIP 2.0
    }
    // Waits for the disconnect because the handlers refer to variables of this iteration. Once the
    // stream is stopped, its queued callbacks no longer reach them.
    std::atomic<bool> stopped{false};
    OnLoopUntil(
        [&] {
          links_->DisconnectMountPoint();
          stopped = true;
        },
        stopped);
  }
}

TEST_F(LinksAgainstCaster, ConnectsOnlyToLoopback) {
  std::atomic<bool> done{false};
  // Starts true so that the expectation below holds only if the handler really reported a failure.
  bool ok = true;
  std::string why;
  NetworkLinks::StreamHandlers h;
  h.connected = [&](bool o, std::string w) {
    ok = o;
    why = w;
    done = true;
  };
  ASSERT_TRUE(OnLoopUntil([&] { links_->ConnectDirect("192.0.2.1", 80, h); }, done));
  EXPECT_FALSE(ok);
  EXPECT_NE(why.find("loopback"), std::string::npos) << why;
}

TEST(CasterAnswerHead, ParsesStatusAndFraming) {
  CasterAnswerHead h;
  ASSERT_TRUE(
      ParseCasterAnswerHead("HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\nContent-Length: 12", &h));
  EXPECT_EQ(h.kind, "HTTP");
  EXPECT_EQ(h.status, 200);
  EXPECT_TRUE(h.chunked);
  EXPECT_EQ(h.contentLength, 12);
  // h is reused, so chunked and contentLength still carry the first answer's values; only kind and
  // status are checked here.
  ASSERT_TRUE(ParseCasterAnswerHead("SOURCETABLE 200 OK\r\nServer: x", &h));
  EXPECT_EQ(h.kind, "SOURCETABLE");
  EXPECT_FALSE(ParseCasterAnswerHead("garbage", &h));
  std::string table;
  EXPECT_TRUE(SourceTableLines("STR;A;\nCAS;x\r\n\r\n", &table));
  EXPECT_EQ(table, "STR;A;\r\nCAS;x\r\nENDSOURCETABLE\r\n");
  // A blank line and the end marker alone don't make a table.
  EXPECT_FALSE(SourceTableLines("\r\nENDSOURCETABLE\r\n", &table));
  EXPECT_EQ(
      TcpNetworkLinks::RequestText({"h", 2101, "u", "p", true, "M"}),
      "GET /M HTTP/1.1\r\nHost: h:2101\r\nNtrip-Version: Ntrip/2.0\r\nUser-Agent: NTRIP OmbrelSim/1.0\r\n"
      "Authorization: Basic dTpw\r\nConnection: close\r\n\r\n");
}

}  // namespace
}  // namespace sim::board
