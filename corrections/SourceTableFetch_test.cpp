// The source table fetched by this computer: live over 2.0 (chunked) or 1.0, cached
// with its fetch time and shown from the cache when the caster is gone, bounded.
#include "corrections/SourceTableFetch.h"

#include <gtest/gtest.h>

#include "corrections/CorrectionTestServer.h"
#include "platform/TestFolder.h"

namespace corrections {
namespace {

using testing::TestServer;

// Two stations that differ in what the tests look at: NEAR has the NMEA flag 1 and authentication
// B, FAR has 0 and N. The CAS line describes a caster, so it must not be counted as a station.
const std::string kTable =
    "CAS;caster.example;2101;Example;X;0;DEU;50.0;8.0;0.0.0.0;0;http://x\r\n"
    "STR;NEAR;Near;RTCM 3.2;1004(1),1005(5);2;GPS+GLO;EX;DEU;48.10;11.50;1;0;sNTRIP;none;B;N;9600;\r\n"
    "STR;FAR;Far;RTCM 3.3;1074(1);2;GPS;EX;DEU;52.50;13.40;0;1;sNTRIP;none;N;N;4800;\r\n"
    "ENDSOURCETABLE\r\n";

// The mount point x is in none of the tables here. That does not matter for the cache, whose file
// name is made of host and port.
SourceSpec CasterAt(int port) {
  return *ParseSourceUrl("ntrip://127.0.0.1:" + std::to_string(port) + "/x").spec;
}

TEST(SourceTableFetch, ChunkedTableIsReadCachedAndShownFromTheCacheWhenTheCasterIsGone) {
  platform::TestFolder folder;
  int port = 0;
  {
    TestServer server([](int fd) {
      const std::string head = TestServer::ReadHead(fd);
      std::string answer =
          "HTTP/1.1 200 OK\r\nContent-Type: gnss/sourcetable\r\nTransfer-Encoding: chunked\r\n\r\n";
      // Chunks of 50 bytes (size line "32" in hexadecimal) cut the records at arbitrary places, so
      // the table parses only if the decoder joins them without a gap.
      for (size_t i = 0; i < kTable.size(); i += 50) {
        const std::string part = kTable.substr(i, 50);
        char size[16];
        snprintf(size, sizeof size, "%zx\r\n", part.size());
        answer += size + part + "\r\n";
      }
      TestServer::Send(fd, answer + "0\r\n\r\n");
    });
    port = server.Port();
    const SourceTableResult live = LoadSourceTable(CasterAt(port), folder.Path(), std::chrono::seconds(5));
    ASSERT_TRUE(live.ok) << live.error;
    EXPECT_FALSE(live.fromCache);
    ASSERT_EQ(live.stations.Count(), 2);
    EXPECT_EQ(live.stations.Get(0)->mountPoint, "NEAR");
    EXPECT_EQ(live.stations.Get(0)->nmea, 1);
    EXPECT_EQ(live.stations.Get(1)->authentication, "N");
  }
  // The block above has destroyed the server, so this fetch fails. The same port leads to the same
  // cache file, which now answers.
  const SourceTableResult cached = LoadSourceTable(CasterAt(port), folder.Path(), std::chrono::seconds(2));
  ASSERT_TRUE(cached.ok);
  EXPECT_TRUE(cached.fromCache);
  EXPECT_FALSE(cached.error.empty()) << "why the caster was not asked";
  EXPECT_GT(cached.fetchedAt, 0);
  EXPECT_EQ(cached.stations.Count(), 2);
}

TEST(SourceTableFetch, TheCachedTableTellsWhichStationWantsTheRoversPositionWithoutAskingTheCaster) {
  platform::TestFolder folder;
  int port = 0;
  {
    TestServer server([](int fd) {
      TestServer::ReadHead(fd);
      // A plain 1.0 answer, with neither chunks nor a content length, so the ENDSOURCETABLE line
      // is what ends the reading.
      TestServer::Send(fd, "SOURCETABLE 200 OK\r\n\r\n" + kTable);
    });
    port = server.Port();
    EXPECT_FALSE(CachedSourceTable(CasterAt(port), folder.Path()).ok) << "nothing cached yet";
    EXPECT_FALSE(CachedStationWantsGga(CasterAt(port), folder.Path()));
    ASSERT_TRUE(LoadSourceTable(CasterAt(port), folder.Path(), std::chrono::seconds(5)).ok);
  }
  // The caster is gone: only the cache answers.
  SourceSpec station = CasterAt(port);
  // The whole optional is compared, so a station that wants no position (false) is told apart from
  // one that the table lacks (nullopt).
  const struct {
    const char* mount;
    std::optional<bool> wants;
  } cases[] = {{"NEAR", true}, {"FAR", false}, {"NONE", std::nullopt}};
  for (const auto& c : cases) {
    station.mountPoint = c.mount;
    EXPECT_EQ(CachedStationWantsGga(station, folder.Path()), c.wants) << c.mount;
  }
  // Host and port are those of the cached caster, so a cache file does exist for them. The nullopt
  // must come from the kind of source.
  SourceSpec tcp = *ParseSourceUrl("tcp://127.0.0.1:" + std::to_string(port)).spec;
  EXPECT_FALSE(CachedStationWantsGga(tcp, folder.Path())) << "only a caster has stations";
}

TEST(SourceTableFetch, RefusedLoginAndAnEndlessTableGiveAMessageAndNoTable) {
  platform::TestFolder folder;
  {
    TestServer server([](int fd) {
      TestServer::ReadHead(fd);
      TestServer::Send(fd, "HTTP/1.1 401 Unauthorized\r\n\r\n");
    });
    // Nothing has been cached in this folder, so the failure has no table to fall back on and ok
    // stays false.
    const SourceTableResult r =
        LoadSourceTable(CasterAt(server.Port()), folder.Path(), std::chrono::seconds(3));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("401"), std::string::npos) << r.error;
  }
  // Declared before the server whose handler refers to it, so it is destroyed after that server.
  std::atomic<bool> done{false};
  // Sends station lines without ENDSOURCETABLE in blocks of at least 65536 bytes, so the fetch
  // should end at the limit of 4194304 bytes, well before its 10 seconds are over.
  TestServer endless([&](int fd) {
    TestServer::ReadHead(fd);
    TestServer::Send(fd, "SOURCETABLE 200 OK\r\n\r\n");
    const std::string line = "STR;M;x;RTCM 3.2;;2;GPS;NET;DEU;50.0;8.0;1;0;x;none;B;N;9600;\r\n";
    std::string block;
    while (block.size() < 65536) block += line;
    // With MSG_NOSIGNAL a connection closed by the client makes send fail, which ends the loop,
    // where SIGPIPE would end the test program.
    while (!done && send(fd, block.data(), block.size(), MSG_NOSIGNAL) > 0) {
    }
  });
  const SourceTableResult r =
      LoadSourceTable(CasterAt(endless.Port()), folder.Path(), std::chrono::seconds(10));
  done = true;
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("longer than"), std::string::npos) << r.error;
}

// The slashes become underscores and the leading dot gets one in front, so the name is
// "_.._.._etc_passwd_2101.sourcetable".
TEST(SourceTableFetch, CacheFileNamesStayInTheirFolder) {
  SourceSpec spec;
  spec.host = "../../etc/passwd";
  spec.port = 2101;
  const auto file = SourceTableCacheFile("/cache", spec);
  EXPECT_EQ(file.parent_path(), std::filesystem::path("/cache"));
  EXPECT_EQ(file.filename().string().find('/'), std::string::npos);
}

}  // namespace
}  // namespace corrections
