// ombrel --corrections on the simulated plain NMEA receiver, fed by RTKLIB's str2str
// (an independent NTRIP caster and TCP server) relaying ombrel-sim caster: through
// str2str's caster with its login (the password read from standard input, never
// printed) and through its TCP server the receiver reaches RTK fixed; a wrong password
// is told as a wrong login.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "tests/data/TestData.h"
#include "tests/e2e/support/ChildProcess.h"
#include "tests/e2e/support/OmbrelRun.h"
#include "tests/e2e/support/ProgramEnvironment.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kStr2str = "/usr/bin/str2str";

class CorrectionsStr2str : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kStr2str))
      GTEST_SKIP() << "RTKLIB's str2str is not installed (Debian rtklib)";
    ASSERT_TRUE(caster_.Start(OMBREL_OMBREL_SIM_PATH, testdata::Path("gpsd/ntrip_sourcetable.log"),
                              {"--mount", "RTK"}));
    ntripPort_ = e2e::FreeLoopbackPort();
    tcpPort_ = e2e::FreeLoopbackPort();
    ASSERT_TRUE(
        str2str_.Start(kStr2str, {"-in", "ntrip://127.0.0.1:" + std::to_string(caster_.port) + "/RTK", "-out",
                                  "ntripc://rover:secret@:" + std::to_string(ntripPort_) + "/RELAY", "-out",
                                  "tcpsvr://:" + std::to_string(tcpPort_)}));
  }
  void TearDown() override { str2str_.Terminate(); }  // str2str does not watch its input

  // ombrel on the simulated receiver with --corrections url; `stdinText` is its input.
  void StartOmbrel(const std::string& url, const std::string& stdinText = "") {
    ASSERT_TRUE(ombrel_.Start(OMBREL_OMBREL_PATH,
                              {"--simulate", "nmea", "--listen", "127.0.0.1:0", "--simulator-log",
                               SimulatorLog(), "--simulator-arg=--fix-seconds=8", "--corrections", url},
                              true));
    if (!stdinText.empty()) {
      ASSERT_TRUE(ombrel_.Write(stdinText));
    }
  }
  std::string SimulatorLog() const { return environment_.folder.File("receiver.log"); }
  // str2str takes a moment to listen: the link's first attempt may fail, the next one
  // comes 5 s later.
  void ExpectRtkFixed() {
    const std::string log = e2e::WaitForFileText(SimulatorLog(), "solution: RTK fixed", 45s);
    EXPECT_NE(log.find("solution: RTK float"), std::string::npos) << log.substr(0, 3000);
    EXPECT_NE(log.find("solution: RTK fixed"), std::string::npos) << log.substr(0, 3000) << terminal_.Text();
  }

  e2e::ProgramEnvironment environment_;
  e2e::SimCaster caster_;
  e2e::ChildProcess str2str_;
  int ntripPort_ = 0, tcpPort_ = 0;
  e2e::ChildProcess ombrel_;
  e2e::TerminalLines terminal_{ombrel_};
};

TEST_F(CorrectionsStr2str, ItsCasterWithALoginReadFromStandardInputBringsRtkFixed) {
  StartOmbrel("ntrip://rover:-@127.0.0.1:" + std::to_string(ntripPort_) + "/RELAY", "secret\n");
  ExpectRtkFixed();
  EXPECT_TRUE(
      terminal_.WaitFor(std::regex(R"(corrections: Connected to ntrip://rover@127\.0\.0\.1:\d+/RELAY)"), 1s))
      << terminal_.Text();
  EXPECT_EQ(terminal_.Text().find("secret"), std::string::npos) << terminal_.Text();
}

TEST_F(CorrectionsStr2str, ItsTcpServerBringsRtkFixed) {
  StartOmbrel("tcp://127.0.0.1:" + std::to_string(tcpPort_));
  ExpectRtkFixed();
}

TEST_F(CorrectionsStr2str, AWrongPasswordAtItsCasterIsAWrongLoginAndWritesNothing) {
  StartOmbrel("ntrip://rover:-@127.0.0.1:" + std::to_string(ntripPort_) + "/RELAY", "wrong\n");
  EXPECT_TRUE(terminal_.WaitFor(std::regex("corrections: Wrong login: "), 30s)) << terminal_.Text();
  EXPECT_EQ(e2e::ReadFile(SimulatorLog()).find("corrections arriving"), std::string::npos);
  EXPECT_EQ(terminal_.Text().find("wrong"), std::string::npos) << terminal_.Text();
}

}  // namespace
