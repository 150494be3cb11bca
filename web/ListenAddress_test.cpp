/*
 * Pins down the listen option from single strings up to whole command lines. The first two tests
 * call ParseListenAddress directly, for accepted and refused text; the third checks the loopback
 * rule, and the last runs AddListenOptions through a real CommandLine. Most checks are tables
 * whose loops build fresh options per case, so no result leaks into the next.
 */
#include "web/ListenAddress.h"

#include <gtest/gtest.h>

#include <vector>

namespace web {
namespace {

TEST(ListenAddress, ParsesTheFormsOfAddrPort) {
  struct Case {
    const char* text;
    const char* host;
    int port;
  };
  const Case cases[] = {
      {"127.0.0.1:9000", "127.0.0.1", 9000},
      {"0.0.0.0:0", "0.0.0.0", 0},
      {"localhost:81", "127.0.0.1", 81},
      {":9001", "127.0.0.1", 9001},
      {"9002", "127.0.0.1", 9002},
      {"10.1.2.3", "10.1.2.3", kDefaultPort},
      {"[::1]:8090", "::1", 8090},
      {"[::]", "::", kDefaultPort},
      {"127.0.0.1:65535", "127.0.0.1", 65535},
  };
  for (const Case& c : cases) {
    ListenOptions options;
    auto error = ParseListenAddress(c.text, options);
    // The message is evaluated only when the check fails, so the empty optional is not
    // dereferenced on success.
    EXPECT_FALSE(error) << c.text << ": " << *error;
    EXPECT_EQ(options.host, c.host) << c.text;
    EXPECT_EQ(options.port, c.port) << c.text;
  }
}

TEST(ListenAddress, RefusesMalformedAddressesAndKeepsTheOptions) {
  for (const char* text :
       {"", "127.0.0.1:", "127.0.0.1:65536", "127.0.0.1:-1", "127.0.0.1:80x", "example.org:80", "::1:80",
        "[::1", "[::1]80", "[::1]:", "300.1.1.1:80", "127.0.0.1:8080:1"}) {
    ListenOptions options;
    options.host = "127.0.0.2";
    options.port = 1234;
    EXPECT_TRUE(ParseListenAddress(text, options)) << text;
    EXPECT_EQ(options.host, "127.0.0.2") << text;
    EXPECT_EQ(options.port, 1234) << text;
  }
}

TEST(ListenAddress, OnlyLoopbackIsAllowedWithoutAllowRemote) {
  struct Case {
    const char* host;
    bool loopback;
  };
  for (const Case& c : std::vector<Case>{{"127.0.0.1", true},
                                         {"127.255.0.9", true},
                                         {"::1", true},
                                         {"0.0.0.0", false},
                                         {"::", false},
                                         {"192.168.1.5", false},
                                         {"128.0.0.1", false},
                                         {"::ffff:127.0.0.1", false}}) {
    EXPECT_EQ(IsLoopbackHost(c.host), c.loopback) << c.host;
    ListenOptions options;
    options.host = c.host;
    EXPECT_EQ(CheckListenOptions(options).has_value(), !c.loopback) << c.host;
    // With the flag set, the same host must pass whether it is loopback or not.
    options.allowRemote = true;
    EXPECT_FALSE(CheckListenOptions(options)) << c.host;
  }
}

TEST(ListenAddress, TakesItsOptionsFromACommandLine) {
  struct Case {
    std::vector<std::string> args;
    const char* host;
    int port;
    bool allowRemote;
  };
  const Case cases[] = {
      {{"--listen", "127.0.0.1:0"}, "127.0.0.1", 0, false},
      {{"--listen=0.0.0.0:81", "--allow-remote"}, "0.0.0.0", 81, true},
      // Each --listen sets the parts it gives, in command-line order.
      {{"--listen", "10.0.0.1", "--listen", ":9000"}, "10.0.0.1", 9000, false},
      {{"--listen", ":9000", "--listen", "[::1]:81"}, "::1", 81, false},
  };
  for (const Case& c : cases) {
    platform::CommandLine line("prog", "usage: prog");
    ListenOptions options;
    AddListenOptions(line, options);
    const auto outcome = line.Parse(c.args);
    EXPECT_FALSE(outcome.status) << c.args[0] << ": " << outcome.err;
    EXPECT_EQ(options.host, c.host) << c.args[0];
    EXPECT_EQ(options.port, c.port) << c.args[0];
    EXPECT_EQ(options.allowRemote, c.allowRemote) << c.args[0];
  }

  const struct {
    std::vector<std::string> args;
    const char* message;
  } bad[] = {
      {{"--listen"}, "prog: --listen needs a value\n(see prog --help)\n"},
      {{"--listen", "nowhere:1"},
       "prog: --listen nowhere:1: \"nowhere\" is not an IP address (give a numeric address such as "
       "127.0.0.1)\n(see prog --help)\n"},
      {{"--allow-remote=yes"}, "prog: --allow-remote takes no value\n(see prog --help)\n"},
  };
  for (const auto& c : bad) {
    platform::CommandLine line("prog", "usage: prog");
    ListenOptions options;
    AddListenOptions(line, options);
    const auto outcome = line.Parse(c.args);
    EXPECT_EQ(outcome.status, platform::kExitUsage) << c.args[0];
    // Compares the whole text, so rewording a reason in ParseListenAddress or the prefix added by
    // AddListenOptions breaks this test.
    EXPECT_EQ(outcome.err, c.message);
  }
}

}  // namespace
}  // namespace web
