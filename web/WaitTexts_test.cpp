/*
 * Checks the wait texts in two ways. The first test reads the receiver headers as plain text,
 * picks the operation and wait names out with regular expressions, and requires a table row for
 * each, so a new operation without words makes it fail. The second runs sample names through
 * DescribeWait and compares the complete result.
 */
#include "web/WaitTexts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace web {
namespace {

// Returns the first capture group of each match of `pattern` in a source file, in file order. The
// path is relative to OMBREL_SOURCE_DIR, which the build must define.
std::vector<std::string> Matches(const char* path, const char* pattern) {
  std::ifstream file(std::string(OMBREL_SOURCE_DIR) + "/" + path);
  // Does not stop the test: an unreadable file leaves the text empty and gives no names, which the
  // callers' count checks then report as well.
  EXPECT_TRUE(file) << path;
  std::stringstream text;
  text << file.rdbuf();
  const std::string source = text.str();
  const std::regex expression(pattern);
  std::vector<std::string> names;
  // The iterator refers to the text and the expression without copying them, so both are named
  // locals that outlive the loop.
  for (auto it = std::sregex_iterator(source.begin(), source.end(), expression); it != std::sregex_iterator();
       ++it)
    names.push_back((*it)[1]);
  return names;
}

// A command's wait is named after its operation, so every operation needs words; so does
// every named wait.
TEST(WaitTexts, EveryOperationAndEveryNamedWaitHasItsWords) {
  const auto operations = Matches("receiver/GnssReceiver.h", R"(virtual int (\w+)\()");
  // The delimiter "re" is needed because the pattern itself contains )" and would otherwise end
  // the raw string early.
  const auto named = Matches("receiver/WaitNames.h", R"re(kWait\w+ = "(\w+)")re");
  // Without the minimum counts, a pattern that stopped matching would leave the loop nothing to
  // check and the test would pass.
  EXPECT_GT(operations.size(), 100u);
  EXPECT_GE(named.size(), 6u);
  for (const auto* names : {&operations, &named})
    for (const std::string& name : *names) {
      EXPECT_TRUE(HasWaitText(name)) << name;
      // This title is the one DescribeWait gives to names it does not know.
      EXPECT_NE(DescribeWait(name).title, "Working with the receiver") << name;
    }
}

TEST(WaitTexts, NamesBecomeTheUsersWords) {
  struct Case {
    const char* name;
    const char* title;
    const char* waitingFor;
    bool fixedLength;
  };
  // Covers a detail that is used, ignored, or absent, and names that have no row.
  const Case cases[] = {
      {"QueryGnssConfig", "Reading the GNSS settings", "Waiting for the receiver", false},
      {"Open", "Connecting to the receiver", "Waiting for the receiver", false},
      {"SetNmeaMessage", "Setting the NMEA output", "Waiting for the receiver", false},
      {"SirfRateSearch 38400", "Connecting to the receiver", "Searching for the receiver: 38400 baud", false},
      {"RateSearch 115200", "Connecting to the receiver", "Searching for the receiver: 115200 baud", false},
      {"PowerOffPause", "Turning off GNSS", "Letting the receiver power off", true},
      {"RecordingCheck", "Switching debug recording", "Giving the receiver time to start recording", true},
      {"RadioDetection", "Detecting the radio", "Giving the receiver time to find its radio", true},
      {"QueryGnssConfig extra", "Reading the GNSS settings", "Waiting for the receiver",
       false},  // detail unused
      {"SirfRateSearch", "Connecting to the receiver", "Searching for the receiver:  baud", false},
      {"NoSuchWait", "Working with the receiver", "Waiting for the receiver", false},
      // What the receiver itself waits for: its modem, the caster or server it connects to.
      {"ConnectMountPoint caster.example.org:2101", "Connecting to the mount point",
       "Waiting for the NTRIP caster caster.example.org:2101 (through the receiver)", false},
      {"LoadSourceTable", "Loading the NTRIP station list",
       "Waiting for the NTRIP caster (through the receiver)", false},
      {"SetDirectIp 10.0.0.7:9000", "Connecting by direct IP",
       "Waiting for the server 10.0.0.7:9000 (through the receiver)", false},
      {"InitializeModem", "Initialising the modem", "Waiting for the modem (through the receiver)", false},
      {"", "Working with the receiver", "Waiting for the receiver", false},
  };
  for (const Case& c : cases) {
    const WaitText text = DescribeWait(c.name);
    EXPECT_EQ(text.title, c.title) << c.name;
    EXPECT_EQ(text.waitingFor, c.waitingFor) << c.name;
    EXPECT_EQ(text.fixedLength, c.fixedLength) << c.name;
  }
}

}  // namespace
}  // namespace web
