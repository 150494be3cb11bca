// `ombrel-sim caster` run as a program, as the correction link's tests use it: its
// options for a mount point that needs the client's GGA (listed with its flags), NTRIP
// 2.0 chunks cut inside frames and a drop after N bytes, and its 1.0, 401 and 404
// answers, read over real sockets.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "corrections/Rtcm3Framer.h"
#include "sim/common/Nmea.h"
#include "sim/common/Options.h"
#include "sim/common/Tcp.h"
#include "tests/data/TestData.h"
#include "tests/e2e/support/ChildProcess.h"

namespace {

using namespace std::chrono_literals;

class CasterProgram {
 public:
  bool Start(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"caster", "--port", "0", "--sourcetable",
                                     testdata::Path("gpsd/ntrip_sourcetable.log")};
    args.insert(args.end(), extra.begin(), extra.end());
    if (!process_.Start(OMBREL_OMBREL_SIM_PATH, args)) return false;
    auto line = process_.ReadLine(5s);
    if (!line || line->rfind("127.0.0.1:", 0) != 0) return false;
    port_ = std::stoi(line->substr(10));
    return true;
  }
  // Sends a request; what comes back until the caster closes, `enough` holds, or the
  // time is up.
  template <typename Enough>
  std::string Ask(const std::string& request, Enough&& enough, std::chrono::milliseconds within = 10s,
                  const std::string& afterAnswer = "") {
    std::string why;
    int fd = sim::ConnectLoopback("127.0.0.1", port_, 2000, &why);
    EXPECT_GE(fd, 0) << why;
    if (fd < 0) return {};
    sim::WriteAll(fd, request);
    std::string got;
    bool followed = afterAnswer.empty();
    auto deadline = std::chrono::steady_clock::now() + within;
    while (!enough(got)) {
      int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
              .count());
      if (left <= 0) break;
      char buffer[4096];
      int n = sim::ReadWithTimeout(fd, buffer, sizeof buffer, std::min(left, 100));
      if (n == 0 || n == -1) break;
      if (n > 0) got.append(buffer, static_cast<size_t>(n));
      if (!followed && got.find("\r\n") != std::string::npos) {
        sim::WriteAll(fd, afterAnswer);
        followed = true;
      }
    }
    close(fd);
    return got;
  }

 private:
  e2e::ChildProcess process_;
  int port_ = 0;
};

bool Never(const std::string&) { return false; }

std::string Body(const std::string& answer) {
  size_t at = answer.find("\r\n\r\n");
  return at == std::string::npos ? std::string() : answer.substr(at + 4);
}

TEST(CasterProgram, OptionsShapeTheStreamsAndTheTable) {
  CasterProgram caster;
  ASSERT_TRUE(caster.Start({"--mount", "VRS:user:pass", "--needs-gga", "VRS", "--mount", "ODD", "--chunks",
                            "odd", "--drop-after", "200", "--interval", "0.05"}));
  const std::string v2 = "Ntrip-Version: Ntrip/2.0\r\n";
  const std::string login = "Authorization: Basic " + sim::Base64Encode("user:pass") + "\r\n";

  // The table lists VRS with its login and NMEA flags.
  std::string table = caster.Ask("GET / HTTP/1.1\r\n" + v2 + "\r\n", Never);
  size_t str = table.find("STR;VRS;");
  ASSERT_NE(str, std::string::npos) << table;
  auto fields = sim::SplitText(table.substr(str, table.find("\r\n", str) - str), ';');
  ASSERT_GE(fields.size(), 17u);
  EXPECT_EQ(fields[11], "1");  // NMEA: the client's position is needed
  EXPECT_EQ(fields[15], "B");  // Basic authentication

  // 2.0: chunks that cut frames, and the drop after 200 data bytes.
  std::string odd = caster.Ask("GET /ODD HTTP/1.1\r\n" + v2 + "\r\n", Never);
  ASSERT_EQ(odd.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << odd.substr(0, 200);
  EXPECT_NE(odd.find("Transfer-Encoding: chunked\r\n"), std::string::npos);
  sim::ChunkedDecoder decoder;
  std::string data;
  ASSERT_TRUE(decoder.Feed(Body(odd), &data));
  EXPECT_EQ(data.size(), 200u);
  EXPECT_NE(Body(odd).rfind("1\r\n", 0), std::string::npos) << "the first chunk is a single byte";
  corrections::Rtcm3Framer framer;
  EXPECT_GE(framer.Feed(data).size(), 10u);
  EXPECT_EQ(framer.Counts().badCrc, 0u);

  // 1.0 with ICY, once the GGA has come; 401 without the login; 404 and the table for
  // an unknown mount point.
  auto aFrame = [](const std::string& got) {
    corrections::Rtcm3Framer f;
    return !f.Feed(got).empty();
  };
  std::string icy =
      caster.Ask("GET /VRS HTTP/1.0\r\n" + login + "\r\n", aFrame, 10s,
                 sim::NmeaSentence("GPGGA,120000.00,5229.000,N,01318.000,E,1,08,0.9,45.4,M,46.9,M,,"));
  EXPECT_EQ(icy.rfind("ICY 200 OK\r\n", 0), 0u) << icy.substr(0, 100);
  EXPECT_TRUE(aFrame(icy));
  struct Refusal {
    std::string request, status;
  } refusals[] = {
      {"GET /VRS HTTP/1.1\r\n" + v2 + "\r\n", "HTTP/1.1 401 Unauthorized\r\n"},
      {"GET /VRS HTTP/1.0\r\n\r\n", "HTTP/1.0 401 Unauthorized\r\n"},
      {"GET /NONE HTTP/1.1\r\n" + v2 + "\r\n", "HTTP/1.1 404 Not Found\r\n"},
      {"GET /NONE HTTP/1.0\r\n\r\n", "SOURCETABLE 200 OK\r\n"},
  };
  for (const auto& r : refusals) EXPECT_EQ(caster.Ask(r.request, Never).rfind(r.status, 0), 0u) << r.request;
}

TEST(CasterProgram, RefusesAGgaMountPointItDoesNotHave) {
  e2e::ChildProcess process;
  ASSERT_TRUE(process.Start(OMBREL_OMBREL_SIM_PATH,
                            {"caster", "--port", "0", "--sourcetable",
                             testdata::Path("gpsd/ntrip_sourcetable.log"), "--needs-gga", "NOPE"}));
  EXPECT_FALSE(process.ReadLine(5s));  // no address: it ended
  int status = process.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
}

}  // namespace
