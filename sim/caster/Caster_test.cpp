/*
 * Tests the caster from its parts up to real connections. AnswerRequest and the source table are
 * checked as plain text, StreamShaper on a known run of frames whose lengths give the expected
 * cuts, and the whole caster over loopback with a client in the same process. The stream tests
 * decode what arrived with the framer and the chunk decoder, so they judge the data as a receiver
 * would. Client accepts its own connection, which is why these tests run no event loop.
 */
#include "sim/caster/Caster.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <thread>

#include "corrections/Rtcm3Framer.h"
#include "sim/caster/StreamShaper.h"
#include "sim/common/Nmea.h"
#include "sim/common/Options.h"
#include "sim/common/Rtcm3.h"
#include "sim/common/Tcp.h"
#include "tests/data/TestData.h"

namespace sim::caster {
namespace {

CasterConfig Config() {
  CasterConfig c;
  // Mixes what a saved answer may hold: a comment, a status line and a header to be skipped, and a
  // STR line behind ENDSOURCETABLE that must not be listed.
  c.table = SourceTable::Parse(
      "# comment\nSOURCETABLE 200 OK\r\nServer: x\r\n\r\nCAS;c;2101;x\r\nNET;n;x\r\n"
      "STR;OPEN;Open;RTCM "
      "3.2;;2;GPS;N;DEU;48.1;11.5;1;0;g;none;N;N;9600;\r\nENDSOURCETABLE\r\nSTR;AFTER;;\r\n");
  c.mounts.push_back({"LOCKED", "user", "pass"});
  c.table.EnsureListed(c.mounts[0], 48.0, 11.0);
  return c;
}

TEST(SourceTable, KeepsTheTableLinesOfARealCasterAnswer) {
  SourceTable t;
  std::string error;
  ASSERT_TRUE(SourceTable::Load(testdata::Path("gpsd/ntrip_sourcetable.log"), &t, &error)) << error;
  EXPECT_EQ(t.MountPoints(), (std::vector<std::string>{"VRS_3_2G", "MAC_3_2G", "FKP_3_2G", "EPS"}));
  for (const auto& l : t.Lines())
    EXPECT_TRUE(l.rfind("CAS;", 0) == 0 || l.rfind("NET;", 0) == 0 || l.rfind("STR;", 0) == 0) << l;
  // Sixteen characters are the 14 of ENDSOURCETABLE plus CR LF, so nothing may follow the end
  // line.
  EXPECT_EQ(t.Body().substr(t.Body().size() - 16), "ENDSOURCETABLE\r\n");
  EXPECT_FALSE(SourceTable::Load("/nonexistent", &t, &error));
}

TEST(Caster, AnswersEachKindOfRequest) {
  CasterConfig c = Config();
  // Each header string brings its own CR LF, so a request adds just one more to form the blank
  // line.
  std::string goodAuth = "Authorization: Basic " + Base64Encode("user:pass") + "\r\n";
  std::string badAuth = "Authorization: Basic " + Base64Encode("user:wrong") + "\r\n";
  const std::string v2 = "Ntrip-Version: Ntrip/2.0\r\n";
  struct Case {
    std::string request;
    std::string startsWith;
    bool streams;
    bool chunked;
  } cases[] = {
      {"GET / HTTP/1.0\r\n\r\n", "SOURCETABLE 200 OK\r\n", false, false},
      {"GET / HTTP/1.1\r\n" + v2 + "\r\n", "HTTP/1.1 200 OK\r\nNtrip-Version: Ntrip/2.0\r\n", false, false},
      {"GET /OPEN HTTP/1.0\r\n\r\n", "ICY 200 OK\r\n", true, false},
      {"GET /OPEN HTTP/1.1\r\n" + v2 + "\r\n", "HTTP/1.1 200 OK\r\n", true, true},
      {"GET /LOCKED HTTP/1.0\r\n" + goodAuth + "\r\n", "ICY 200 OK\r\n", true, false},
      {"GET /LOCKED HTTP/1.0\r\n" + badAuth + "\r\n", "HTTP/1.0 401 Unauthorized\r\n", false, false},
      {"GET /LOCKED HTTP/1.1\r\n" + v2 + "\r\n", "HTTP/1.1 401 Unauthorized\r\n", false, false},
      {"GET /NOPE HTTP/1.0\r\n\r\n", "SOURCETABLE 200 OK\r\n", false, false},
      {"GET /NOPE HTTP/1.1\r\n" + v2 + "\r\n", "HTTP/1.1 404 Not Found\r\n", false, false},
      {"POST / HTTP/1.1\r\n\r\n", "HTTP/1.0 400 Bad Request\r\n", false, false},
      {"GET /AFTER HTTP/1.0\r\n\r\n", "SOURCETABLE 200 OK\r\n", false,
       false},  // after ENDSOURCETABLE: not listed
  };
  for (const auto& k : cases) {
    CasterAnswer a = AnswerRequest(c, k.request);
    // rfind with position 0 can match only at the very start, which makes this a starts-with test.
    EXPECT_EQ(a.text.rfind(k.startsWith, 0), 0u) << k.request << "\n" << a.text;
    EXPECT_EQ(a.streams, k.streams) << k.request;
    EXPECT_EQ(a.chunked, k.chunked) << k.request;
  }
  CasterAnswer table = AnswerRequest(c, "GET / HTTP/1.0\r\n\r\n");
  std::string body = table.text.substr(table.text.find("\r\n\r\n") + 4);
  EXPECT_EQ(body, c.table.Body());
  // The announced length must count the body alone, without the head and its blank line.
  EXPECT_NE(table.text.find("Content-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos);
  EXPECT_NE(body.find("STR;LOCKED;LOCKED;"), std::string::npos);
  EXPECT_EQ(body.find("AFTER"), std::string::npos);
}

// Splits the mount point's table line into fields, counted from 0 for "STR" itself, so the name is
// field 1. An unlisted mount point gives an empty vector, which the caller's size check catches
// before indexing.
std::vector<std::string> StrFields(const std::string& body, const std::string& mount) {
  size_t at = body.find("STR;" + mount + ";");
  if (at == std::string::npos) return {};
  return SplitText(body.substr(at, body.find("\r\n", at) - at), ';');
}

TEST(SourceTable, ListsTheLoginAndNmeaFlagsOfItsOwnMountPoints) {
  SourceTable t;
  t.EnsureListed({"OPEN", "", ""}, 48.0, 11.0);
  t.EnsureListed({"LOCKED", "u", "p"}, 48.0, 11.0);
  // The fourth argument is the need for a GGA; it must show in field 11 without changing the login
  // flag in field 15.
  t.EnsureListed({"VRS", "u", "p"}, 48.0, 11.0, true);
  struct {
    const char* mount;
    const char* nmea;
    const char* authentication;
  } cases[] = {{"OPEN", "0", "N"}, {"LOCKED", "0", "B"}, {"VRS", "1", "B"}};
  for (const auto& c : cases) {
    auto f = StrFields(t.Body(), c.mount);
    ASSERT_GE(f.size(), 17u) << c.mount;
    EXPECT_EQ(f[11], c.nmea) << c.mount;
    EXPECT_EQ(f[15], c.authentication) << c.mount;
  }
}

// An epoch of the caster's stream: 1005 every fifth, 1004 always.
std::string EpochData(int epoch) {
  // A 1005 frame takes 25 bytes and an empty 1004 frame 14, so epoch 0 is 39 bytes, epochs 1 to 4
  // are 14 each, and five epochs make 95. The expected numbers in the tests below rest on these
  // lengths.
  std::string data;
  if (epoch % 5 == 0) data += Rtcm3Frame(Rtcm3StationMessage(7, ToEcef({48.0, 11.0, 500.0})));
  return data + Rtcm3Frame(Rtcm3EmptyObservationMessage(7, static_cast<uint32_t>(epoch) * 1000));
}

// Splits a chunked body into its chunks' data, in order.
std::vector<std::string> Chunks(std::string body) {
  // Expects a well-formed body. A first chunk holding epoch 0 starts with "27", hex for 39, and 2
  // + 2 + 39 + 2 = 45 bytes are erased to reach the next size line. A size of 0 ends the list.
  std::vector<std::string> chunks;
  while (!body.empty()) {
    size_t line = body.find("\r\n");
    size_t size = std::stoul(body.substr(0, line), nullptr, 16);
    if (size == 0) break;
    chunks.push_back(body.substr(line + 2, size));
    body.erase(0, line + 2 + size + 2);
  }
  return chunks;
}

TEST(StreamShaper, ChunksCutFramesAndTheDropComesAtItsByte) {
  std::string data;
  for (int e = 0; e < 10; ++e) data += EpochData(e);
  std::set<size_t> frameEnds;
  {
    corrections::Rtcm3Framer framer;
    size_t at = 0;
    // Collects the running offset at which each frame ends: 25, 39, 53 and so on. Ten epochs hold
    // two 1005 and ten 1004 frames, hence the 12 ends.
    for (const auto& f : framer.Feed(data)) frameEnds.insert(at += f.Bytes().size());
    ASSERT_EQ(frameEnds.size(), 12u);
  }
  struct Case {
    const char* name;
    StreamShape shape;
    bool cutsFrames;  // some chunk ends inside a frame
    size_t chunks;    // 0: not chunked
    size_t bytes;     // data bytes that go out
  } cases[] = {
      {"NTRIP 1.0", {false, false, {}}, false, 0, data.size()},
      {"one chunk per epoch", {true, false, {}}, false, 10, data.size()},
      {"odd chunks", {true, true, {}}, true, 0, data.size()},
      {"1.0 dropped inside a frame", {false, false, 100}, false, 0, 100},
      {"odd chunks dropped", {true, true, 57}, true, 0, 57},
  };
  for (const auto& c : cases) {
    StreamShaper shaper(c.shape);
    std::string wire;
    size_t epochs = 0;
    for (int e = 0; e < 10; ++e, ++epochs) {
      wire += shaper.Shape(EpochData(e));
      if (shaper.Dropped()) break;
    }
    EXPECT_EQ(shaper.Dropped(), c.shape.dropAfterBytes.has_value()) << c.name;
    // One more epoch after the loop: a shaper that has dropped must stay silent, and one that has
    // not must still give data.
    EXPECT_EQ(shaper.Shape(EpochData(0)).empty(), shaper.Dropped()) << c.name;
    std::string got;
    if (!c.shape.chunked) {
      got = wire;
    } else {
      auto chunks = Chunks(wire);
      // The count is compared only where it is fixed at one chunk per epoch; the odd-chunk cases
      // carry 0 too and skip this.
      if (c.chunks) {
        EXPECT_EQ(chunks.size(), c.chunks) << c.name;
      }
      bool cut = false;
      size_t at = 0;
      for (const auto& chunk : chunks) {
        got += chunk;
        at += chunk.size();
        // The end of the last chunk is left out by at < c.bytes, since a drop may cut there: byte
        // 57 lies inside the frame from 53 to 67. Only cuts made by the chunking itself count.
        cut |= !frameEnds.count(at) && at < c.bytes;
      }
      EXPECT_EQ(cut, c.cutsFrames) << c.name;
      // Decoding the same bytes a second way checks the chunk framing independently of the Chunks
      // helper.
      ChunkedDecoder decoder;
      std::string decoded;
      EXPECT_TRUE(decoder.Feed(wire, &decoded)) << c.name;
      EXPECT_EQ(decoded, got) << c.name;
    }
    EXPECT_EQ(got, data.substr(0, c.bytes)) << c.name;
  }
}

// A client of the caster in this process, on loopback.
class Client {
 public:
  Client(Caster& caster, const std::string& request) {
    std::string why;
    fd_ = ConnectLoopback("127.0.0.1", caster.Port(), 2000, &why);
    EXPECT_GE(fd_, 0) << why;
    // The connection is already pending when AcceptOne is called, so one thread can play both
    // sides.
    caster.AcceptOne();
    EXPECT_TRUE(WriteAll(fd_, request));
  }
  ~Client() {
    if (fd_ >= 0) close(fd_);
  }
  // Reads until `enough` holds for what came, the connection ends or the time is up.
  template <typename Enough>
  std::string ReadUntil(std::chrono::milliseconds within, Enough&& enough, bool* ended = nullptr) {
    // One deadline covers all reads of this call. Since got_ keeps everything received since the
    // connection began, the condition sees earlier data too and may hold without any read.
    auto deadline = std::chrono::steady_clock::now() + within;
    while (!enough(got_)) {
      int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
              .count());
      if (left <= 0) break;
      char buffer[4096];
      int n = ReadWithTimeout(fd_, buffer, sizeof buffer, left);
      // 0 and -1 mean the connection is over; other negative results add nothing, and the loop
      // goes on until the deadline.
      if (n == 0 || n == -1) {
        if (ended) *ended = true;
        break;
      }
      if (n > 0) got_.append(buffer, static_cast<size_t>(n));
    }
    return got_;
  }
  bool Send(const std::string& text) { return WriteAll(fd_, text); }

 private:
  int fd_ = -1;
  std::string got_;
};

CasterConfig StreamingConfig() {
  CasterConfig c = Config();
  // An epoch every 20 ms keeps the tests short: fifteen epochs pass in about 0.3 s.
  c.streamIntervalSeconds = 0.02;
  // No login here, so this mount point tests the wait for a GGA alone.
  c.mounts.push_back({"VRS", "", ""});
  c.table.EnsureListed(c.mounts.back(), 48.0, 11.0, true);
  c.needsGga.insert("VRS");
  return c;
}

TEST(Caster, DropsAChunkedStreamInsideAFrameAfterItsBytes) {
  TrafficLog log;
  CasterConfig config = StreamingConfig();
  config.oddChunks = true;
  config.dropAfterBytes = 300;  // five epochs are 95 bytes: the 16th epoch's 1005 is cut
  Caster caster(config, log);
  std::string error;
  ASSERT_TRUE(caster.Listen(0, &error)) << error;
  Client client(caster, "GET /OPEN HTTP/1.1\r\nNtrip-Version: Ntrip/2.0\r\n\r\n");
  bool ended = false;
  // The condition never holds, so reading stops only at the caster's drop or after ten seconds,
  // and ended tells the two apart.
  std::string got = client.ReadUntil(
      std::chrono::seconds(10), [](const std::string&) { return false; }, &ended);
  EXPECT_TRUE(ended) << "the caster did not drop the client";
  size_t body = got.find("\r\n\r\n");
  ASSERT_NE(body, std::string::npos);
  ChunkedDecoder decoder;
  std::string data;
  // The decoder gets only what follows the answer's head, since the head itself is not chunked.
  ASSERT_TRUE(decoder.Feed(got.substr(body + 4), &data));
  EXPECT_EQ(data.size(), 300u);
  corrections::Rtcm3Framer framer;
  auto frames = framer.Feed(data);
  EXPECT_EQ(frames.size(), 18u);  // fifteen epochs: three 1005 and fifteen 1004
  EXPECT_EQ(framer.Counts().badCrc, 0u);
  EXPECT_EQ(framer.Pending(), 15u);  // the frame the drop cut
  caster.Stop();
}

TEST(Caster, AMountPointThatNeedsGgaStreamsOnlyAfterAGoodOne) {
  TrafficLog log;
  Caster caster(StreamingConfig(), log);
  std::string error;
  ASSERT_TRUE(caster.Listen(0, &error)) << error;
  Client client(caster, "GET /VRS HTTP/1.0\r\n\r\n");
  auto answered = [](const std::string& got) { return got.find("ICY 200 OK\r\n") != std::string::npos; };
  ASSERT_TRUE(answered(client.ReadUntil(std::chrono::seconds(5), answered)));
  // Anything beyond the 12 bytes of the answer line counts as data, even part of a frame.
  auto data = [](const std::string& got) { return got.size() > std::string("ICY 200 OK\r\n").size(); };
  // Ten epochs' time without a GGA, and with one whose checksum is wrong: nothing.
  EXPECT_FALSE(data(client.ReadUntil(std::chrono::milliseconds(200), data)));
  ASSERT_TRUE(client.Send("$GPGGA,120000.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*00\r\n"));
  EXPECT_FALSE(data(client.ReadUntil(std::chrono::milliseconds(200), data)));
  // The same position as before, now with the checksum that NmeaSentence works out, so the
  // checksum alone decides whether data flows.
  ASSERT_TRUE(client.Send(NmeaSentence("GPGGA,120000.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")));
  // A new framer for each call, because the text passed in always starts from the beginning of the
  // connection.
  auto frame = [](const std::string& got) {
    corrections::Rtcm3Framer framer;
    return !framer.Feed(got).empty();
  };
  EXPECT_TRUE(frame(client.ReadUntil(std::chrono::seconds(5), frame)));
  caster.Stop();
}

}  // namespace
}  // namespace sim::caster
