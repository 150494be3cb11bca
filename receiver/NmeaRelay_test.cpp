// The NMEA relay: which sentences pass, and the relay's line under readers that come,
// go, write to it, or stop reading.
#include "receiver/NmeaRelay.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/TestFolder.h"
#include "receiver/ReceiverState.h"
#include "receiver/ReceiverTestSupport.h"
#include "receiver/RelayedSentences.h"
#include "receiver/ReplayPort.h"

namespace {

using receiver::IsRelayedSentence;
using receiver::NmeaRelay;
using receiver::ReplayPort;
using receiver::fixtures::WithChecksum;

const std::string kGga =
    WithChecksum("$GPGGA,103637.00,4807.037763,N,01131.002250,E,1,18,0.8,546.387,M,47.000,M,,");

TEST(RelayedSentences, PassesStandardSentencesWholeAndChecked) {
  struct Case {
    std::string sentence;
    bool relayed;
  };
  std::string badSum = kGga;
  badSum[badSum.size() - 3] = badSum[badSum.size() - 3] == '0' ? '1' : '0';
  std::string lowerHex = kGga;  // *6F
  lowerHex[lowerHex.size() - 3] = 'f';
  std::string withControl = WithChecksum("$GPGLL,4807.0,N,01131.0,E,103637.00,A\x01");
  const Case cases[] = {
      {kGga, true},
      {WithChecksum("$GNRMC,103637.00,A,4807.0,N,01131.0,E,0.0,0.0,221226,,,A"), true},
      {WithChecksum("$GLGSV,2,2,06,81,61,233,45,82,52,317,42"), true},
      {WithChecksum("$GNGSA,A,3,02,05,,,,,,,,,,,1.3,0.8,1.0"), true},
      {WithChecksum("$GPGST,103637.00,3.2,1.1,1.1,0.0,1.1,1.1,2.8"), true},
      {WithChecksum("$GPVTG,0.0,T,357.0,M,0.00,N,0.00,K,A"), true},
      {WithChecksum("$GAGLL,4807.0,N,01131.0,E,103637.00,A,A"), true},
      {WithChecksum("$GPZDA,103637.00,22,12,2026,00,00"), true},
      {lowerHex, false},
      {badSum, false},
      {kGga.substr(0, kGga.size() - 5) + "\r\n", false},                // no checksum
      {kGga.substr(0, kGga.size() - 2), false},                         // no line end
      {WithChecksum("$PQVRR,NTR,CFG,caster,2101,user,secret"), false},  // the receiver's own replies
      {WithChecksum("$PQVRS,MDM,PIN,1234"), false},                     // a command
      {WithChecksum("$GPTXT,01,01,02,hello"), false},                   // not a position or sky sentence
      {WithChecksum("$GPGGAX,1"), false},
      {withControl, false},
      {"", false},
      {"$GPGGA,*00\r", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsRelayedSentence(c.sentence), c.relayed) << c.sentence;
}

// The other side of the relay, as gpsd opens it.
class Reader {
 public:
  explicit Reader(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
  ~Reader() { Close(); }
  bool IsOpen() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  void Write(const std::string& bytes) {
    ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  // What arrives within `waitMs` after the last byte.
  std::string ReadAll(int waitMs = 100) {
    std::string out;
    pollfd p{fd_, POLLIN, 0};
    while (poll(&p, 1, waitMs) > 0 && (p.revents & POLLIN)) {
      char buffer[4096];
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<size_t>(n));
    }
    return out;
  }

 private:
  int fd_;
};

class RelayLine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(relay_.Open(path_, &error)) << error;
  }
  platform::TestFolder folder_;
  std::string path_ = (folder_ / "gnss0").string();
  std::vector<std::string> log_;
  NmeaRelay relay_{[this](const std::string& line) { log_.push_back(line); }};
};

TEST_F(RelayLine, AReaderGetsTheStandardSentencesOnlyAndWhatItWritesGoesNowhere) {
  Reader reader(path_);
  ASSERT_TRUE(reader.IsOpen());
  // gpsd probes a device by writing to it: the relay reads that and throws it away.
  reader.Write("$PSRF100,0,4800,8,1,0*0F\r\n$PQVRS,PWR,OFF*00\r\n");
  relay_.Offer(WithChecksum("$PQVRR,VEC,1,2,3"));
  relay_.Offer(kGga);
  relay_.Offer(WithChecksum("$PQVRS,INI,1"));
  EXPECT_EQ(reader.ReadAll(), kGga);
  EXPECT_EQ(relay_.Written(), 1u);
  EXPECT_EQ(relay_.Dropped(), 0u);
}

TEST_F(RelayLine, WithoutAReaderNothingIsKeptForTheNextOne) {
  relay_.Offer(kGga);  // nobody has the line open
  {
    Reader first(path_);
    ASSERT_TRUE(first.IsOpen());
    relay_.Offer(kGga);
    EXPECT_EQ(first.ReadAll(), kGga);
    relay_.Offer(kGga);  // left unread when the reader goes
  }
  relay_.Offer(kGga);
  Reader again(path_);
  ASSERT_TRUE(again.IsOpen());
  const std::string next = WithChecksum("$GPZDA,103638.00,22,12,2026,00,00");
  relay_.Offer(next);
  const std::string got = again.ReadAll();
  EXPECT_EQ(got.substr(got.size() - next.size()), next);
  // Whatever is there holds whole sentences only.
  for (size_t start = 0; start < got.size();) {
    const size_t end = got.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << got;
    EXPECT_TRUE(IsRelayedSentence(got.substr(start, end + 2 - start))) << got;
    start = end + 2;
  }
  EXPECT_TRUE(log_.empty());
}

TEST_F(RelayLine, AReaderThatStopsReadingLosesWholeSentencesAndNeverBlocksTheWriter) {
  Reader reader(path_);
  ASSERT_TRUE(reader.IsOpen());
  const auto started = std::chrono::steady_clock::now();
  const int offered = 20000;  // about 1.6 MB: far more than a pseudo-terminal buffers
  for (int i = 0; i < offered; ++i) relay_.Offer(kGga);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << "the writer blocked";
  EXPECT_GT(relay_.Dropped(), 0u);
  EXPECT_EQ(relay_.Written() + relay_.Dropped(), uint64_t(offered));
  ASSERT_FALSE(log_.empty());
  EXPECT_NE(log_.front().find("sentences dropped"), std::string::npos) << log_.front();
  EXPECT_LT(log_.size(), 3u) << "drops are reported in runs, not one line each";

  // Once the reader catches up, what it reads is whole sentences, then the new ones.
  std::string got = reader.ReadAll();
  relay_.Offer(kGga);
  got += reader.ReadAll();
  ASSERT_EQ(got.size() % kGga.size(), 0u);
  for (size_t i = 0; i < got.size(); i += kGga.size()) ASSERT_EQ(got.substr(i, kGga.size()), kGga) << i;
  EXPECT_EQ(got.size() / kGga.size(), relay_.Written());
}

TEST_F(RelayLine, AnotherFileAtThePathIsLeftAlone) {
  platform::TestFolder::Write(folder_ / "taken", "keep me");
  NmeaRelay other;
  std::string error;
  EXPECT_FALSE(other.Open((folder_ / "taken").string(), &error));
  EXPECT_NE(error.find("not a symbolic link"), std::string::npos) << error;
  EXPECT_EQ(platform::TestFolder::Read(folder_ / "taken"), "keep me");
}

// The board's reader thread hands every framed sentence to its sink as it came.
TEST(ReceiverStateSink, RunOffersEverySentenceAsReceived) {
  struct Recorder : receiver::SentenceSink {
    std::vector<std::string> sentences;
    void Offer(std::string_view s) override { sentences.emplace_back(s); }
  } recorder;
  const std::string vec = WithChecksum("$PQVRR,VEC,1.0,2.0,3.0");
  ReplayPort port("noise" + kGga + vec);
  ReceiverState state(&port);
  state.SetSentenceSink(&recorder);
  EXPECT_EQ(state.Run(), 0u);
  EXPECT_EQ(recorder.sentences, (std::vector<std::string>{kGga, vec}));
  EXPECT_DOUBLE_EQ(state.published.position.Get().latitude, 48 + 7.037763 / 60);
}

}  // namespace
