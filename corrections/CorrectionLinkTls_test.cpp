// ntrips:// against a TLS front made at test time: a certificate for the host from an
// authority that SSL_CERT_FILE names connects and frames flow; a certificate made out
// for another host name, one from an unknown authority (the system's trust, or a file
// without it) and an unusable SSL_CERT_FILE are refused with their own cause, and
// nothing reaches the frame sink.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <mutex>
#include <thread>

#include "corrections/CorrectionLink.h"
#include "corrections/CorrectionTestServer.h"
#include "corrections/Rtcm3TestFrames.h"
#include "corrections/TlsTestFront.h"
#include "platform/TestFolder.h"

namespace corrections {
namespace {

using testing::TestServer;

// Keeps the first failure text and the latest connected text. The link's thread writes them while
// the test's thread polls, so both sides take mutex_ and the getters return copies.
class StateFeed : public CorrectionFeed {
 public:
  void OnFrame(const Rtcm3Frame&, Clock::time_point) override {}
  void OnBadFrame() override {}
  void OnBytes(size_t) override {}
  void OnLinkState(LinkState state, const std::string& text, Clock::time_point) override {
    std::lock_guard lock(mutex_);
    // An empty failure_ means none so far; once it is set, a later failure does not replace it, so
    // the test reads the original cause.
    if (state == LinkState::kFailed && failure_.empty()) failure_ = text;
    if (state == LinkState::kConnected) connected_ = text;
  }
  void OnGgaSent() override {}
  std::string Failure() {
    std::lock_guard lock(mutex_);
    return failure_;
  }
  std::string Connected() {
    std::lock_guard lock(mutex_);
    return connected_;
  }

 private:
  std::mutex mutex_;
  std::string failure_, connected_;
};

// n goes into the first two values of the payload, so the frames differ in their bytes and a
// swapped or repeated one shows up in a comparison.
std::string Frame(int n) {
  return testing::Frame(testing::StationPayload(n, 4000000.0 + n, 1000.0, 4900000.0));
}

// A 2.0 caster behind the front: one chunk of three frames.
void Caster(int fd) {
  TestServer::ReadHead(fd);
  const std::string frames = Frame(1) + Frame(2) + Frame(3);
  char size[16];
  // A chunk starts with its length in hexadecimal and CR LF: 26 bytes would be announced as 1a. No
  // closing chunk of length zero follows, so the answer stays unfinished while the handler runs.
  snprintf(size, sizeof size, "%zx\r\n", frames.size());
  TestServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Type: gnss/data\r\nTransfer-Encoding: chunked\r\n\r\n" +
                           std::string(size) + frames + "\r\n");
  // Returning ends the connection, so the pause gives the link time to take the frames before it
  // sees a drop.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

struct Outcome {
  std::vector<std::string> sunk;
  std::string failure, connected;
};

// The link to `url` until it has three frames or has failed (at most 10 s).
Outcome Connect(const std::string& url) {
  Outcome run;
  std::mutex mutex;
  StateFeed feed;
  // The link's thread writes through references to run, mutex and feed, so these are declared
  // first and outlive it. The URL has to parse, as the spec is taken without a check.
  CorrectionLink link(
      *ParseSourceUrl(url).spec, {.reconnect = false},
      [&](const Rtcm3Frame& frame) {
        std::lock_guard lock(mutex);
        run.sunk.emplace_back(frame.Bytes());
      },
      &feed);
  link.Start();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until && feed.Failure().empty()) {
    {
      std::lock_guard lock(mutex);
      // The braces release the lock before the sleep; otherwise the sink would wait out those 10
      // ms with the link's thread.
      if (run.sunk.size() >= 3) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Stop waits for the thread's end, so run.sunk can be returned without the lock and the feed's
  // texts are final.
  link.Stop();
  run.failure = feed.Failure();
  run.connected = feed.Connected();
  return run;
}

class TlsLink : public ::testing::Test {
 protected:
  void SetUp() override {
    // The temporary stream closes its file at the end of the statement, so the certificate is
    // written out before a link opens it.
    std::ofstream(trusted_) << authority_.CertificatePem();
    std::ofstream(empty_) << "no certificate here\n";
  }
  // Each test names its own trust; none leaks into the next.
  void TearDown() override { unsetenv("SSL_CERT_FILE"); }
  static void Trust(const std::string& file) { setenv("SSL_CERT_FILE", file.c_str(), 1); }

  platform::TestFolder folder_;
  std::string trusted_ = (folder_ / "authority.pem").string(), empty_ = (folder_ / "empty.pem").string();
  testing::TestAuthority authority_{"Ombrel Test Authority"};
  TestServer caster_{Caster};
};

TEST_F(TlsLink, ACertificateForTheHostFromTheNamedAuthorityConnectsAndFramesFlow) {
  testing::TlsFront front(authority_.Issue("localhost"), caster_.Port());
  Trust(trusted_);
  const Outcome run = Connect("ntrips://localhost:" + std::to_string(front.Port()) + "/MOUNT");
  EXPECT_EQ(run.failure, "");
  EXPECT_EQ(run.sunk, (std::vector<std::string>{Frame(1), Frame(2), Frame(3)}));
  EXPECT_NE(run.connected.find("Connected to ntrips://localhost:"), std::string::npos) << run.connected;
}

TEST_F(TlsLink, RefusedCertificatesAndAnUnusableTrustFileNameTheirCauseAndPassNothing) {
  testing::TestAuthority stranger("Unknown Authority");
  // Both fronts lead to the same caster and carry a certificate for localhost; the issuing
  // authority is what differs.
  testing::TlsFront front(authority_.Issue("localhost"), caster_.Port());
  testing::TlsFront strangers(stranger.Issue("localhost"), caster_.Port());
  const std::string at = std::to_string(front.Port()), atStranger = std::to_string(strangers.Port());
  struct Case {
    const char* what;
    std::string trust, url, words;
  };
  // The first case reaches front by its address, which a certificate for localhost does not cover.
  // An empty trust stands for leaving SSL_CERT_FILE unset.
  for (const Case& c : std::vector<Case>{
           {"another host name", trusted_, "ntrips://127.0.0.1:" + at + "/MOUNT",
            "Caster not trusted: the certificate of 127.0.0.1 is not trusted (it is made out for another "
            "host name)"},
           {"an unknown authority", trusted_, "ntrips://localhost:" + atStranger + "/MOUNT",
            "Caster not trusted: the certificate of localhost is not trusted (it comes from an unknown "
            "authority)"},
           {"the system's trust only", "", "ntrips://localhost:" + at + "/MOUNT",
            "it comes from an unknown authority"},
           {"a trust file without certificates", empty_, "ntrips://localhost:" + at + "/MOUNT",
            "the trusted certificates of SSL_CERT_FILE (" + empty_ + ") cannot be used"},
       }) {
    SCOPED_TRACE(c.what);
    if (c.trust.empty())
      unsetenv("SSL_CERT_FILE");
    else
      Trust(c.trust);
    const Outcome run = Connect(c.url);
    EXPECT_NE(run.failure.find(c.words), std::string::npos) << run.failure;
    EXPECT_NE(run.failure.find("SSL_CERT_FILE"), std::string::npos) << "says where an own authority goes";
    EXPECT_TRUE(run.sunk.empty());
    EXPECT_EQ(run.connected, "");
  }
  EXPECT_EQ(front.Handshakes() + strangers.Handshakes(), 0);
  EXPECT_EQ(caster_.Accepted(), 0) << "no request went past the front";
}

}  // namespace
}  // namespace corrections
