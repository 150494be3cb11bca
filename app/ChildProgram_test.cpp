/*
 * Exercises ChildProgram with real shell processes, since pipes, signals and exit statuses are
 * what it is about. Most children print a line first, and reading it tells the test that the child
 * has got past its setup before it is stopped.
 */
#include "app/ChildProgram.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>

namespace app {
namespace {

using namespace std::chrono_literals;

// Signal 0 only asks whether the process exists. An ended child that was not collected still
// counts, so false also shows that it was reaped.
bool Alive(pid_t pid) { return kill(pid, 0) == 0; }

TEST(ChildProgram, ReadsTheFirstLineAndEndsTheChildThroughItsInput) {
  ChildProgram child;
  std::string error;
  // Prints a line, then waits for its input to close, as the simulators do.
  ASSERT_TRUE(
      child.Start("/bin/sh", {"-c", "printf '/dev/pts/77\\r\\nmore\\n'; cat >/dev/null; exit 7"}, error))
      << error;
  const auto line = child.ReadFirstLine(5s, error);
  ASSERT_TRUE(line) << error;
  // Both the carriage return and the line feed are gone, and the second line is not part of the
  // result.
  EXPECT_EQ(*line, "/dev/pts/77");
  EXPECT_TRUE(child.Running());
  child.Stop(5s);
  EXPECT_EQ(child.ExitStatus(), 7) << "ended by end of file on its input, not killed";
}

TEST(ChildProgram, ChildThatIgnoresItsInputIsKilledAfterTheGrace) {
  ChildProgram child;
  std::string error;
  // An ignored signal stays ignored across exec, so sleep is deaf to SIGTERM, and it does not read
  // its input either. That leaves SIGKILL.
  ASSERT_TRUE(child.Start("/bin/sh", {"-c", "trap '' TERM; echo up; exec sleep 30"}, error)) << error;
  ASSERT_TRUE(child.ReadFirstLine(5s, error)) << error;
  const pid_t pid = child.Pid();
  child.Stop(50ms);
  EXPECT_EQ(child.ExitStatus(), 128 + SIGKILL);
  EXPECT_FALSE(Alive(pid));
}

TEST(ChildProgram, FailuresSayWhy) {
  const struct {
    const char* name;
    std::string program;
    std::vector<std::string> arguments;
    const char* reason;  // part of the error text
    bool starts;
  } cases[] = {
      {"no such program", "/nonexistent/ombrel-sim", {}, "cannot start", false},
      {"ends before a line", "/bin/sh", {"-c", "printf partial; exit 3"}, "ended with status 3", true},
      {"silent", "/bin/sh", {"-c", "exec sleep 30"}, "no line within", true},
  };
  for (const auto& c : cases) {
    ChildProgram child;
    std::string error;
    const bool started = child.Start(c.program, c.arguments, error);
    ASSERT_EQ(started, c.starts) << c.name << ": " << error;
    if (started) {
      EXPECT_FALSE(child.ReadFirstLine(200ms, error)) << c.name;
    }
    // The text comes from Start or from ReadFirstLine, whichever failed.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    child.Stop(10ms);
  }
}

TEST(ChildProgram, DestructionEndsTheChild) {
  pid_t pid = -1;
  {
    ChildProgram child;
    std::string error;
    ASSERT_TRUE(child.Start("/bin/sh", {"-c", "echo up; exec cat >/dev/null"}, error)) << error;
    ASSERT_TRUE(child.ReadFirstLine(5s, error)) << error;
    // Copied out because the child object is gone when the check runs.
    pid = child.Pid();
  }
  EXPECT_FALSE(Alive(pid));
}

}  // namespace
}  // namespace app
