// ombrel --corrections ntrips://... on the simulated plain NMEA receiver, against
// ombrel-sim caster behind a TLS front whose certificate comes from an authority made at
// test time and named in SSL_CERT_FILE: a certificate for the host connects and the
// receiver gets the corrections; a host name the certificate is not made out for, and
// a certificate from an unknown authority, are refused with their cause, and not one
// byte reaches the receiver.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <regex>

#include "corrections/TlsTestFront.h"
#include "tests/data/TestData.h"
#include "tests/e2e/support/ChildProcess.h"
#include "tests/e2e/support/OmbrelRun.h"
#include "tests/e2e/support/ProgramEnvironment.h"

namespace {

using namespace std::chrono_literals;
using corrections::testing::TestAuthority;
using corrections::testing::TlsFront;

// What the simulated receiver notes once whole RTCM 3 frames come into its port.
constexpr const char* kCorrectionsArriving = "corrections arriving";

struct Ombrel {
  Ombrel(const e2e::TempFolder& folder, const std::string& name, const std::string& url)
      : simulatorLog(folder.File(name + ".log")) {
    started = process.Start(OMBREL_OMBREL_PATH,
                            {"--simulate", "nmea", "--listen", "127.0.0.1:0", "--simulator-log", simulatorLog,
                             "--corrections", url},
                            true);
  }
  e2e::ChildProcess process;
  e2e::TerminalLines terminal{process};
  std::string simulatorLog;
  bool started = false;
};

class CorrectionsTls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(caster_.Start(OMBREL_OMBREL_SIM_PATH, testdata::Path("gpsd/ntrip_sourcetable.log"),
                              {"--mount", "RTK"}));
    std::ofstream(environment_.folder.File("authority.pem")) << authority_.CertificatePem();
    setenv("SSL_CERT_FILE", environment_.folder.File("authority.pem").c_str(), 1);
  }
  void TearDown() override { unsetenv("SSL_CERT_FILE"); }

  e2e::ProgramEnvironment environment_;
  e2e::SimCaster caster_;
  TestAuthority authority_{"Ombrel Test Authority"};
};

TEST_F(CorrectionsTls, ACertificateForTheHostFromTheTrustedAuthorityConnectsAndTheReceiverGetsCorrections) {
  TlsFront front(authority_.Issue("localhost"), caster_.port);
  const std::string url = "ntrips://localhost:" + std::to_string(front.Port()) + "/RTK";
  Ombrel ombrel(environment_.folder, "trusted", url);
  ASSERT_TRUE(ombrel.started);
  EXPECT_TRUE(
      ombrel.terminal.WaitFor(std::regex("corrections: Connected to " + url + R"( \(NTRIP 2\.0\))"), 30s))
      << ombrel.terminal.Text();
  const std::string log = e2e::WaitForFileText(ombrel.simulatorLog, kCorrectionsArriving, 20s);
  EXPECT_NE(log.find(kCorrectionsArriving), std::string::npos) << log.substr(0, 3000);
  EXPECT_GT(front.BytesToClients(), 0u);
}

TEST_F(CorrectionsTls, AnotherHostNameAndAnUnknownAuthorityAreRefusedAndNothingReachesTheReceiver) {
  TestAuthority stranger("Unknown Authority");
  TlsFront front(authority_.Issue("localhost"), caster_.port);
  TlsFront strangers(stranger.Issue("localhost"), caster_.port);
  struct Case {
    const char* name;
    std::string url, cause;
  };
  for (const Case& c : {
           Case{"host", "ntrips://127.0.0.1:" + std::to_string(front.Port()) + "/RTK",
                "certificate of 127.0.0.1 is not trusted (it is made out for another host name)"},
           Case{"authority", "ntrips://localhost:" + std::to_string(strangers.Port()) + "/RTK",
                "certificate of localhost is not trusted (it comes from an unknown authority)"},
       }) {
    SCOPED_TRACE(c.name);
    Ombrel ombrel(environment_.folder, c.name, c.url);
    ASSERT_TRUE(ombrel.started);
    EXPECT_TRUE(
        ombrel.terminal.WaitFor(std::regex("corrections: Caster not trusted: the " +
                                           std::regex_replace(c.cause, std::regex(R"([().])"), R"(\$&)")),
                                30s))
        << ombrel.terminal.Text();
    EXPECT_TRUE(ombrel.terminal.WaitFor(std::regex(R"(corrections: Next attempt in \d+ s)"), 10s))
        << ombrel.terminal.Text();
    // The receiver reads its port between its sentences: once it has sent two more GGA
    // after the refusal, anything written before would be in its log.
    const size_t refusedAt = e2e::ReadFile(ombrel.simulatorLog).size();
    const std::string log = e2e::WaitForFile(
        ombrel.simulatorLog,
        [&](const std::string& text) {
          const size_t next = text.find("GGA,", refusedAt);
          return next != std::string::npos && text.find("GGA,", next + 1) != std::string::npos;
        },
        20s);
    EXPECT_EQ(log.find(kCorrectionsArriving), std::string::npos) << log.substr(0, 3000);
    EXPECT_EQ(ombrel.terminal.Text().find("Connected to"), std::string::npos) << ombrel.terminal.Text();
  }
  EXPECT_EQ(front.Handshakes() + strangers.Handshakes(), 0);
  EXPECT_EQ(front.BytesToClients() + strangers.BytesToClients(), 0u);
}

}  // namespace
