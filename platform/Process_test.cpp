/*
 * Tests processes, the named mutex, the device identity and the measurement system on the real
 * system: with real children, lock files in a temporary folder and a locale built on the spot.
 * Several tests set environment variables, which belong to the whole process, and clear them at
 * the end for the tests that follow. Builds with AddressSanitizer also pause the leak check around
 * the locale calls.
 */
#include "platform/Process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested because a preprocessor without __has_feature could not parse the call, even
// behind defined() on the same line.
#define OMBREL_LEAK_CHECKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC's sign for the same sanitizer. Where both branches apply the definitions are identical,
// which the preprocessor allows.
#define OMBREL_LEAK_CHECKS 1
#endif
#ifdef OMBREL_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/TestFolder.h"
#include "platform/Text.h"

namespace platform {
namespace {

// With sh -c the word after the script becomes $0, so "it's $HOME" is $1 and the marker's path is
// $2.
TEST(Process, StartsWithAnArgumentVectorAndReportsTheExitCode) {
  TestFolder folder;
  // The space, the semicolon and the command substitution would each change the meaning of a
  // command line built as text.
  const auto marker = folder / "a b;$(touch x)";
  // The argument reaches the program as one word: no shell splits or expands it.
  auto process = Process::Start(
      "/bin/sh", {"-c", "printf '%s' \"$1\" > \"$2\"; exit 3", "sh", "it's $HOME", marker.string()});
  ASSERT_TRUE(process);
  EXPECT_TRUE(process->Wait(5000));
  EXPECT_EQ(process->ExitCode(), 3u);
  EXPECT_EQ(TestFolder::Read(marker), "it's $HOME");
  EXPECT_FALSE(std::filesystem::exists(folder / "x"));
}

TEST(Process, IsStillActiveWhileRunningUntilTerminated) {
  auto process = Process::Start("sleep", {"30"});  // found in PATH
  ASSERT_TRUE(process);
  EXPECT_GT(process->Pid(), 0);
  EXPECT_EQ(process->ExitCode(), kStillActive);
  EXPECT_FALSE(process->Wait(50));
  process->Terminate();
  // Terminate has already collected the child, so even a wait of 0 ms succeeds.
  EXPECT_TRUE(process->Wait(0));
  EXPECT_EQ(process->ExitCode(), 128u + 9u);
}

TEST(Process, AProgramThatCannotStartGivesNothing) {
  EXPECT_FALSE(Process::Start("/no/such/program", {}));
  EXPECT_FALSE(Process::Start("no-such-program-ombrel", {}));
  EXPECT_FALSE(Process::Start("", {}));
}

TEST(Process, RunningProcessNamesIncludeThisTestAndAChild) {
  auto child = Process::Start("sleep", {"30"});
  ASSERT_TRUE(child);
  // glibc's posix_spawnp returns only after the child has executed the program, so the child
  // already goes by its new name.
  const auto names = RunningProcessNames();
  EXPECT_NE(std::find(names.begin(), names.end(), L"sleep"), names.end());
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  // readlink does not end the text with NUL, so the length has to be passed.
  const std::string path(self, n);
  EXPECT_NE(std::find(names.begin(), names.end(), Utf8ToWide(path.substr(path.rfind('/') + 1))), names.end());
  child->Terminate();
}

TEST(NamedMutex, TheSecondHolderLearnsItIsSecondAndReadsTheNote) {
  TestFolder folder;
  setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
  {
    NamedMutex first(L"GNSS Ombrel/../x");
    ASSERT_FALSE(first.AlreadyExists());
    EXPECT_TRUE(first.Owned());
    EXPECT_TRUE(first.WriteNote("http://127.0.0.1:8080/?token=abc"));
    // The space and both slashes become underscores while the dots stay. XDG_RUNTIME_DIR is an
    // absolute path here, so the prefix carries no user id.
    EXPECT_TRUE(std::filesystem::exists(folder / "ombrel-GNSS_Ombrel_.._x.lock"))
        << "the name stays in the folder";

    // A flock lock belongs to the open file, not to the process, so a second open competes with
    // the first even within one process.
    NamedMutex second(L"GNSS Ombrel/../x");
    EXPECT_TRUE(second.AlreadyExists());
    EXPECT_EQ(second.ReadNote(), "http://127.0.0.1:8080/?token=abc");
    EXPECT_FALSE(second.WriteNote("mine"));

    NamedMutex other(L"Another");
    EXPECT_FALSE(other.AlreadyExists());
  }
  NamedMutex again(L"GNSS Ombrel/../x");
  EXPECT_FALSE(again.AlreadyExists()) << "free once the owner is gone";
  EXPECT_EQ(again.ReadNote(), "") << "the old owner's note is gone with it";

  // The folder does not exist, so the lock file cannot be opened: this mutex is neither owner nor
  // second.
  setenv("XDG_RUNTIME_DIR", (folder / "missing").c_str(), 1);
  NamedMutex unopenable(L"x");
  EXPECT_FALSE(unopenable.AlreadyExists());
  EXPECT_FALSE(unopenable.Owned());
  unsetenv("XDG_RUNTIME_DIR");
}

TEST(NamedMutex, AnotherProcessIsSecondToo) {
  TestFolder folder;
  setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
  NamedMutex owner(L"Ombrel");
  ASSERT_TRUE(owner.Owned());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The forked copy of owner shares its lock; a fresh open is a new holder.
    NamedMutex second(L"Ombrel");
    // Returning from the test instead would run the copied owner's destructor, which empties the
    // shared note, and then the remaining tests again in the child.
    _exit(second.AlreadyExists() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  unsetenv("XDG_RUNTIME_DIR");
}

TEST(DeviceIdentity, ComesFromTheEnvironment) {
  setenv("OMBREL_DEVICE_ID", "0204-HANDHELD", 1);
  EXPECT_EQ(DeviceIdentity(), L"0204-HANDHELD");
  unsetenv("OMBREL_DEVICE_ID");
}

TEST(MeasurementSystem, FollowsTheLocale) {
  TestFolder folder;
  // A US locale built for this test, so that the machine need not have it installed.
  const std::string build =
      "localedef -i en_US -f UTF-8 '" + (folder / "en_US.UTF-8").string() + "' 2>/dev/null";
  // localedef also returns non-zero for mere warnings, so the locale counts as built when its
  // folder exists.
  if (std::system(build.c_str()) != 0 && !std::filesystem::exists(folder / "en_US.UTF-8"))
    GTEST_SKIP() << "localedef or the en_US locale source (Debian package locales) is missing";
  const char* oldAll = std::getenv("LC_ALL");
  // A copy is needed, because the pointer from getenv may not outlast the changes to the
  // environment below.
  const std::string savedAll = oldAll ? oldAll : "";
  // LC_ALL overrides LC_MEASUREMENT and would hide the values set below.
  unsetenv("LC_ALL");
#ifdef OMBREL_LEAK_CHECKS
  __lsan_disable();  // glibc's newlocale does not free its copy of LOCPATH
#endif
  // glibc looks for locales in this folder, so the one just built is found by its name.
  setenv("LOCPATH", folder.Path().c_str(), 1);
  setenv("LC_MEASUREMENT", "en_US.UTF-8", 1);
  EXPECT_TRUE(MeasurementSystemIsUS());
  setenv("LC_MEASUREMENT", "C", 1);
  EXPECT_FALSE(MeasurementSystemIsUS());
  setenv("LC_MEASUREMENT", "xx_NOWHERE.UTF-8", 1);
  EXPECT_FALSE(MeasurementSystemIsUS()) << "a missing locale counts as metric";
  unsetenv("LC_MEASUREMENT");
  unsetenv("LOCPATH");
#ifdef OMBREL_LEAK_CHECKS
  __lsan_enable();
#endif
  if (oldAll) setenv("LC_ALL", savedAll.c_str(), 1);
}

}  // namespace
}  // namespace platform
