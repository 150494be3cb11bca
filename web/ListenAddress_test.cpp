/*
 * Checks address parsing, the loopback rule and the command-line reader of the listen options. The
 * first three tests run tables of cases, each with fresh options so that no case inherits the
 * values of another. The last one walks a single argument list with one shared index and one
 * options object, so its calls depend on their order.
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
    // Reading *error is fine here: the streamed message is evaluated only when the expectation
    // fails, which means an error is present.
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
    options.allowRemote = true;
    EXPECT_FALSE(CheckListenOptions(options)) << c.host;
  }
}

TEST(ListenAddress, TakesItsOptionsFromACommandLine) {
  std::vector<std::string> words = {
      "prog", "--listen", "127.0.0.1:0", "--other", "--listen=0.0.0.0:81", "--allow-remote", "--listen"};
  std::vector<char*> argv;
  // The pointers lead into the strings of `words`, which must therefore outlive argv and stay
  // unchanged while it is used.
  for (std::string& w : words) argv.push_back(w.data());
  int argc = int(argv.size());
  ListenOptions options;
  std::string error;
  int i = 1;
  EXPECT_EQ(TakeListenOption(argc, argv.data(), i, options, error), OptionResult::Taken);
  EXPECT_EQ(i, 3);
  EXPECT_EQ(options.port, 0);
  EXPECT_EQ(TakeListenOption(argc, argv.data(), i, options, error), OptionResult::NotMine);
  // An argument that is not ours leaves i alone, so the caller can offer it to another reader;
  // here the test steps over "--other" itself.
  EXPECT_EQ(i, 3);
  i = 4;
  EXPECT_EQ(TakeListenOption(argc, argv.data(), i, options, error), OptionResult::Taken);
  EXPECT_EQ(options.host, "0.0.0.0");
  EXPECT_EQ(options.port, 81);
  EXPECT_EQ(TakeListenOption(argc, argv.data(), i, options, error), OptionResult::Taken);
  EXPECT_TRUE(options.allowRemote);
  // i is now 6, the last word, so "--listen" has no value after it.
  EXPECT_EQ(TakeListenOption(argc, argv.data(), i, options, error), OptionResult::Error);
  EXPECT_NE(error.find("--listen needs"), std::string::npos);

  std::vector<std::string> bad = {"prog", "--listen", "nowhere:1"};
  std::vector<char*> badArgv;
  for (std::string& w : bad) badArgv.push_back(w.data());
  i = 1;
  EXPECT_EQ(TakeListenOption(3, badArgv.data(), i, options, error), OptionResult::Error);
  // The message must quote the refused value, so that the user sees which argument was wrong.
  EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
}

}  // namespace
}  // namespace web
