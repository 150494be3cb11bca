/*
 * Exercises the command line through a small sample program that has a checked value, a plain
 * value and a flag. The tests hand word lists to Parse and compare the returned Outcome with the
 * exact help or error text, so nothing is printed and the process goes on after an error. The
 * option callbacks write into the sample's own members, which shows what was applied and in which
 * order.
 */
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// A small program: a value with a check, a plain value, a flag.
struct Program {
  // The callbacks hold `this` and references to members, so a Program must stay where it was
  // built; the CommandLine member, which cannot be copied, sees to that.
  Program() : line("prog", "usage: prog [options]", "Does a thing.") {
    line.Value("--rate", "HZ", "epochs per second\nfrom 1 to 20", [this](const std::string& v) {
      // "-5" is let through so that a test can pass a value that starts with a dash.
      if (v != "1" && v != "5" && v != "-5") RejectOption("--rate " + v + ": needs 1 or 5");
      rates.push_back(v);
    });
    line.Value("--a-rather-long-option", "VALUE", "a long one", name);
    line.Flag("--quiet", "say nothing", quiet);
    line.SetFooter("Exit status: 0, or 2 for a bad command line.");
  }
  CommandLine line;
  std::vector<std::string> rates;
  std::string name;
  bool quiet = false;
};

TEST(CommandLine, ReadsBothValueFormsInCommandLineOrder) {
  Program program;
  // An option that needs a value takes the next word whatever it looks like: "-x" becomes the name
  // and "-5" a rate.
  const auto outcome = program.line.Parse(
      {"--rate", "5", "--quiet", "--rate=1", "--a-rather-long-option", "-x", "--rate", "-5"});
  EXPECT_FALSE(outcome.status) << outcome.err;
  EXPECT_EQ(program.rates, (std::vector<std::string>{"5", "1", "-5"}));
  EXPECT_EQ(program.name, "-x");
  EXPECT_TRUE(program.quiet);
  EXPECT_TRUE(program.line.Remaining().empty());

  // "--name=" is an empty value, not the next word.
  EXPECT_FALSE(program.line.Parse({"--a-rather-long-option=", "--rate", "1"}).status);
  // The first parse left "-x" here, so an empty name proves that the empty value was really
  // applied.
  EXPECT_EQ(program.name, "");
  EXPECT_EQ(program.rates.back(), "1");
}

TEST(CommandLine, BadCommandLinesSayWhyInOneFormAndExitTwo) {
  const struct {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"--rate", "7"}, "--rate 7: needs 1 or 5"},
      {{"--rate"}, "--rate needs a value"},
      {{"--quiet=yes"}, "--quiet takes no value"},
      {{"--frobnicate=3"}, "unknown option --frobnicate"},
      {{"-q"}, "unknown option -q"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--quiet", "--rate", "1", "--rate", "2"}, "--rate 2: needs 1 or 5"},
  };
  for (const auto& c : cases) {
    // Each case gets a new Program, since rates and quiet keep what an earlier parse applied.
    Program program;
    const auto outcome = program.line.Parse(c.args);
    EXPECT_EQ(outcome.status, kExitUsage) << c.reason;
    EXPECT_EQ(outcome.reason, c.reason);
    EXPECT_EQ(outcome.err, "prog: " + std::string(c.reason) + "\n(see prog --help)\n");
    EXPECT_EQ(outcome.out, "");
  }
}

TEST(CommandLine, HelpListsTheOptionsInOrderWithTheHelpLast) {
  for (const char* word : {"--help", "-h"}) {
    Program program;
    const auto outcome = program.line.Parse({"--quiet", word});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out,
              "usage: prog [options]\n"
              "\n"
              "Does a thing.\n"
              "\n"
              "  --rate HZ           epochs per second\n"
              "                      from 1 to 20\n"
              "  --a-rather-long-option VALUE\n"
              "                      a long one\n"
              "  --quiet             say nothing\n"
              "  --help              this text\n"
              "\n"
              "Exit status: 0, or 2 for a bad command line.\n");
  }
}

TEST(CommandLine, OtherWordsAreTheProgramsWhenKeptButUnknownOptionsAreNot) {
  Program program;
  program.line.KeepOtherWords();
  auto outcome = program.line.Parse({"in.log", "--quiet", "-", "out.log"});
  EXPECT_FALSE(outcome.status) << outcome.err;
  // A lone "-" counts as a word, not as an unknown option, and the flag between the words is taken
  // out.
  EXPECT_EQ(program.line.Remaining(), (std::vector<std::string>{"in.log", "-", "out.log"}));
  outcome = program.line.Parse({"in.log", "--bogus"});
  EXPECT_EQ(outcome.status, kExitUsage);
  EXPECT_EQ(outcome.reason, "unknown option --bogus");
}

}  // namespace
}  // namespace platform
