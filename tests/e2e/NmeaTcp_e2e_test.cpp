// ombrel --nmea-tcp on the simulated board: gpsd reads the feed as tcp://127.0.0.1:PORT
// and reports the simulated fix, while a second client gets the same sentences.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "support/ChildProcess.h"
#include "support/GpsdClient.h"
#include "support/ProgramEnvironment.h"

namespace {

using namespace std::chrono_literals;

// Returns a connected descriptor that the caller must close, or -1 after closing its own when the
// connection is refused.
int ConnectLoopback(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
  close(fd);
  return -1;
}

TEST(NmeaTcp, GpsdReadsTheFeedAndAnotherClientGetsTheSameSentences) {
  ASSERT_TRUE(std::filesystem::exists(OMBREL_GPSD_PATH)) << "gpsd is missing: scripts/deps installs it";
  e2e::ProgramEnvironment environment;
  const e2e::TempFolder& folder = environment.folder;

  e2e::ChildProcess ombrel;
  ASSERT_TRUE(ombrel.Start(OMBREL_OMBREL_PATH,
                           {"--simulate", "board", "--nmea-tcp", "127.0.0.1:0", "--listen", "127.0.0.1:0"}));
  int feedPort = 0;
  while (auto line = ombrel.ReadLine(30s)) {
    std::smatch m;
    if (std::regex_search(
            *line, m, std::regex(R"(NMEA over TCP at 127\.0\.0\.1:(\d+); for gpsd: gpsd -N -n tcp://)"))) {
      feedPort = std::stoi(m[1]);
      break;
    }
  }
  ASSERT_NE(feedPort, 0) << "ombrel did not say where it serves NMEA";

  const int gpsdPort = e2e::FreeLoopbackPort();
  e2e::ChildProcess gpsd;
  ASSERT_TRUE(gpsd.Start(OMBREL_GPSD_PATH,
                         {"-N", "-n", "-S", std::to_string(gpsdPort), "-F", folder.File("gpsd.sock"),
                          "tcp://127.0.0.1:" + std::to_string(feedPort)}));
  e2e::GpsdClient client;
  ASSERT_TRUE(client.Connect(gpsdPort, 10s)) << "gpsd did not listen";

  // Connected while gpsd is reading the same feed, so the feed has to serve two clients at once.
  const int plain = ConnectLoopback(feedPort);
  ASSERT_GE(plain, 0);

  // The simulated board has a fix once it has started; gpsd reports it as a TPV with a mode.
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  bool fixed = false, sky = false;
  // Fix and satellites come in separate reports and in either order, so each is noted on its own.
  // One deadline covers the whole loop, and the checks below tell which of the two was missing.
  while (!(fixed && sky)) {
    const auto report = client.Next(deadline);
    if (!report) break;
    // In gpsd's reports mode 2 is a 2D fix and 3 a 3D fix; lower values mean none.
    if (report->value("class", "") == "TPV" && report->value("mode", 0) >= 2 && report->contains("lat"))
      fixed = true;
    if (report->value("class", "") == "SKY" && report->contains("satellites")) sky = true;
  }
  EXPECT_TRUE(fixed) << "gpsd reported no fix from the TCP feed";
  EXPECT_TRUE(sky) << "gpsd reported no satellites from the TCP feed";

  std::string got;
  const auto plainDeadline = std::chrono::steady_clock::now() + 20s;
  // Stops at the first GGA. A read may end in the middle of a sentence, so the pieces are joined
  // in `got` before they are searched.
  while (got.find("GGA,") == std::string::npos && std::chrono::steady_clock::now() < plainDeadline) {
    pollfd p{plain, POLLIN, 0};
    if (poll(&p, 1, 100) != 1) continue;
    char buffer[4096];
    const ssize_t n = read(plain, buffer, sizeof buffer);
    // Zero means that the program closed the feed and a negative value that the read failed; more
    // waiting would bring nothing.
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  EXPECT_NE(got.find("GGA,"), std::string::npos) << "the second client got no GGA: " << got;
  // Covers what was received up to the first GGA: sentences that start with $PQVR must not have
  // reached this client.
  EXPECT_EQ(got.find("$PQVR"), std::string::npos) << "the board's own replies stay behind";
  close(plain);
  gpsd.Terminate();
}

}  // namespace
