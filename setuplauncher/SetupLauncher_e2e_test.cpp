// The launcher with real processes: a stand-in manager script, the launcher program
// itself, and an X server (Xvfb) holding a field window.
#include <gtest/gtest.h>
// Xlib's macros (None, Bool, Status) must come after the test framework's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/Registry.h"
#include "setuplauncher/ManagerLookup.h"
#include "setuplauncher/SetupLauncher.h"
#include "setuplauncher/SystemServices.h"
#include "setuplauncher/X11MessageBox.h"
#include "setuplauncher/X11WindowSystem.h"

extern char** environ;

namespace setuplauncher {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty text, so a missing output shows up as a failed
// comparison in the test.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A missing file gives no lines. An argument holding a line break would come back as two lines, so
// the cases avoid them.
std::vector<std::string> ReadLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Virtual time for the launcher's long waits; each wait lets a little real time pass so
// that the real manager process gets on with its work.
class FastClock : public Clock {
 public:
  uint32_t TickCount() override { return now_; }
  // Virtual time advances by the full amount while the real sleep is capped at 20 ms. A poll of
  // 1500 ms and a final wait of 77000 ms each cost about 20 ms.
  void Sleep(uint32_t ms) override {
    now_ += ms;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint32_t>(ms, 20)));
  }

 private:
  uint32_t now_ = 5000;
};

class RecordingErrors : public ErrorReporter {
 public:
  void ShowError(const std::string& text, const std::string&) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "setuplauncher-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string holds the real name only after success. On
    // failure the path stays empty and the unfilled pattern is never used.
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempFolder() {
    // The error code keeps a failed clean-up from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

// A manager that writes its argument count and each argument on a line of args.txt,
// after running an optional shell line of the test's own.
fs::path WriteStandInManager(const fs::path& folder, const std::string& extraLine = "") {
  const fs::path script = folder / "manager.sh";
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before anything runs it. The quoted \"$@\" keeps each argument whole, and the count on the
  // first line shows whether a path was split on its way.
  std::ofstream(script) << "#!/bin/sh\n"
                        << extraLine << "\n"
                        << "out='" << (folder / "args.txt").string() << "'\n"
                        << "printf '%s\\n' \"$#\" > \"$out\"\n"
                        << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n";
  // The script is started directly through its #! line, which needs the execute permission.
  fs::permissions(script, fs::perms::owner_all);
  return script;
}

// The folder and file names hold blanks, quotes, backslashes and command substitutions. Had a
// shell read the path again, it would have been split, altered or run as a command; the expected
// output is the count 1 and the path unchanged.
TEST(SetupLauncherProcess, TheDescriptionReachesTheManagerAsExactlyOneArgument) {
  TempFolder temp;
  const fs::path manager = WriteStandInManager(temp.path);
  struct Case {
    const char* folder;
    const char* ini;
  } cases[] = {
      {"with blanks", "SurveyingCAB.ini"},
      {"quote's \"double\"", "RequiredDataCAB.ini"},
      {"$(touch pwned) `touch pwned` ; & | * ?", "a b;$(touch pwned).ini"},
      {"  leading and trailing  ", "\\back\\slash.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const fs::path folder = temp.path / c.folder;
    fs::create_directories(folder);
    // Without this, the output of the previous case could be taken for this one's if the manager
    // did not run.
    fs::remove(temp.path / "args.txt");
    FastClock clock;
    SystemProcessStarter processes;
    NoWindowSystem windows;
    RecordingErrors errors;
    Services services{clock, processes, windows, errors};
    EXPECT_EQ(RunSetupLauncher({manager.string(), c.ini, folder.string()}, services), 0);
    const std::vector<std::string> expected = {"1", folder.string() + "/" + c.ini};
    EXPECT_EQ(ReadLines(temp.path / "args.txt"), expected);
  }
  // A substitution that ran would create a file called exactly pwned, either in the test's working
  // directory or somewhere under the temporary folder. Both places are searched; the case names
  // merely contain that word and do not match.
  EXPECT_FALSE(fs::exists("pwned"));
  for (const auto& entry : fs::recursive_directory_iterator(temp.path))
    EXPECT_NE(entry.path().filename(), "pwned");
}

// The usual registered form: the program in quotes (its folder may have blanks), then its
// own arguments.
TEST(SetupLauncherProcess, AQuotedRegisteredCommandLineStartsTheManagerWithItsArguments) {
  TempFolder temp;
  const fs::path folder = temp.path / "Sync Tools";
  fs::create_directories(folder);
  const fs::path manager = WriteStandInManager(folder);
  FastClock clock;
  SystemProcessStarter processes;
  NoWindowSystem windows;
  RecordingErrors errors;
  Services services{clock, processes, windows, errors};
  // The quotes around the program keep \"Sync Tools\" together, and those around the second
  // argument keep its blank. With the description added last, the manager must count three
  // arguments.
  const std::string registered = "\"" + manager.string() + "\" -x \"two words\"";
  EXPECT_EQ(RunSetupLauncher({registered, "SurveyingCAB.ini", temp.path.string()}, services), 0);
  const std::vector<std::string> expected = {"3", "-x", "two words",
                                             temp.path.string() + "/SurveyingCAB.ini"};
  EXPECT_EQ(ReadLines(folder / "args.txt"), expected);
}

// The registered path names no file, so the start gives null. The virtual clock then has to stand
// still: there is no process to poll, and without a field window there is no extra wait. No
// message is expected either, since that is kept for a missing registration.
TEST(SetupLauncherProcess, AManagerThatCannotBeStartedIsNotWaitedFor) {
  TempFolder temp;
  FastClock clock;
  const uint32_t before = clock.TickCount();
  SystemProcessStarter processes;
  NoWindowSystem windows;
  RecordingErrors errors;
  Services services{clock, processes, windows, errors};
  EXPECT_EQ(
      RunSetupLauncher({(temp.path / "missing" / "CEAPPMGR").string(), "SurveyingCAB.ini", "/"}, services),
      0);
  EXPECT_EQ(clock.TickCount(), before);
  EXPECT_TRUE(errors.shown.empty());
}

struct ProgramResult {
  // The value stays -1 when the program could not be started or was ended by a signal, which no
  // normal exit status (0 to 255) can be confused with.
  int exitCode = -1;
  std::string standardOutput, standardError;
};

// Runs the launcher program in a folder with the given environment additions.
ProgramResult RunProgram(const fs::path& folder, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment) {
  // The two variables are dropped from the inherited environment before the additions go in. The
  // program then sees the caller's display and registry file or none, never those of the session
  // running the tests.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("DISPLAY=", 0) != 0 && std::string(*e).rfind("OMBREL_HKLM=", 0) != 0)
      env.push_back(*e);
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  // The pointers refer to the strings' own storage, so the vector of strings must be complete by
  // now and must outlive the spawn. The same holds for the arguments below.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStrings = {SETUPLAUNCHER_BINARY};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  const std::string outFile = (folder / "stdout.txt").string();
  const std::string errFile = (folder / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The folder changes in the child only; the test process keeps its own working directory.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // Output goes to files instead of pipes, so the child cannot block on a full pipe while the
  // parent just waits for it.
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  ProgramResult result;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    // The wait has to come before the files are read, as they are complete only once the program
    // has ended.
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.standardOutput = ReadText(outFile);
  result.standardError = ReadText(errFile);
  return result;
}

TEST(SetupLauncherProgram, StartsTheRegisteredManagerWithTheDescriptionOfTheCurrentFolder) {
  TempFolder temp;
  const fs::path folder = temp.path / "setup folder";
  fs::create_directories(folder);
  const fs::path manager = WriteStandInManager(temp.path);
  const std::string hive = (temp.path / "machine.reg").string();
  // The test writes the registration through its own hive setting, then hands the same file to the
  // launcher process by way of OMBREL_HKLM.
  platform::SetHiveFile(platform::Hive::LocalMachine, hive);
  ASSERT_TRUE(
      platform::RegSetString(platform::Hive::LocalMachine, kManagerAppPathsKey, L"", manager.wstring()));
  platform::SetHiveFile(platform::Hive::LocalMachine, "");

  ProgramResult result = RunProgram(folder, {"SurveyingCAB.ini"}, {"OMBREL_HKLM=" + hive});
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  // canonical resolves symbolic links in the temporary path, as the system does when a process
  // asks for its current directory. A plain comparison would fail where the temporary folder is a
  // link.
  const std::vector<std::string> expected = {"1", fs::canonical(folder).string() + "/SurveyingCAB.ini"};
  EXPECT_EQ(ReadLines(temp.path / "args.txt"), expected);

  // Without an argument the manager gets none.
  result = RunProgram(folder, {}, {"OMBREL_HKLM=" + hive});
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  // The script truncates args.txt when it writes the count, so no line of the first run can be
  // left.
  EXPECT_EQ(ReadLines(temp.path / "args.txt"), std::vector<std::string>{"0"});
}

// The hive file named here is never created, so no manager is registered. RunProgram also removes
// DISPLAY, and the message is expected on standard error as caption, colon and text.
TEST(SetupLauncherProgram, WithoutARegisteredManagerReportsItAndExitsZero) {
  TempFolder temp;
  ProgramResult result =
      RunProgram(temp.path, {"SurveyingCAB.ini"}, {"OMBREL_HKLM=" + (temp.path / "empty.reg").string()});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(
      result.standardError.find("Installation: Can not find ActiveSync. Please reinstall ActiveSync and "
                                "than run this installation again."),
      std::string::npos)
      << result.standardError;

  result = RunProgram(temp.path, {"--help"}, {});
  EXPECT_EQ(result.exitCode, 0);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(result.standardOutput.rfind("Usage: setuplauncher [INI]", 0), 0u) << result.standardOutput;
}

// An X server of the test's own on a display number it picks itself.
class XvfbServer {
 public:
  // Starts Xvfb and waits until it reports its display; on failure it returns null and puts the
  // reason in whyNot. The server chooses a free number and writes it to the pipe given by
  // -displayfd, so parallel test runs do not collide over a fixed one.
  static std::unique_ptr<XvfbServer> Start(std::string& whyNot) {
    int fds[2];
    if (pipe(fds) != 0) {
      whyNot = "no pipe";
      return nullptr;
    }
    // Only the read end is closed on exec. The write end must stay open in the child under the
    // very number passed in the arguments.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                     "-screen",   "0",          "640x480x24",
                                     "-nolisten", "tcp",        "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go. While it were open, the read below would not
    // see the end of the pipe if Xvfb died without writing.
    close(fds[1]);
    if (spawned != 0) {
      close(fds[0]);
      whyNot = "Xvfb cannot be started";
      return nullptr;
    }
    // The object owns the process from here on, so the failing return below also stops and reaps
    // the server.
    auto server = std::unique_ptr<XvfbServer>(new XvfbServer(pid));
    std::string number;
    // The number arrives as text ending in a line break and is read byte by byte; \"99\\n\"
    // becomes \":99\". Each byte may take up to 10 seconds, and a timeout or a closed pipe ends
    // the loop.
    pollfd ready = {fds[0], POLLIN, 0};
    char c;
    while (poll(&ready, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      whyNot = "Xvfb did not report a display";
      return nullptr;
    }
    server->display_ = ":" + number;
    return server;
  }
  ~XvfbServer() {
    // waitpid follows the signal so that the ended server does not remain as a zombie.
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& DisplayName() const { return display_; }

 private:
  explicit XvfbServer(pid_t pid) : pid_(pid) {}
  pid_t pid_;
  std::string display_;
};

// One X server serves all tests of this fixture, while each test opens its own display connection.
// Where the server cannot be started, the tests are skipped with the reason instead of failing.
class SetupLauncherX11 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = XvfbServer::Start(whyNot_).release(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!server_) GTEST_SKIP() << whyNot_;
    display_ = XOpenDisplay(server_->DisplayName().c_str());
    ASSERT_NE(display_, nullptr);
  }
  void TearDown() override {
    // The connection is null after a skipped SetUp, and TearDown runs even then. Closing it also
    // destroys the windows made through it, so one test's titles cannot be found by the next.
    if (display_) XCloseDisplay(display_);
  }

  // A parent of 0 stands for the root window, and a null title leaves the window unnamed. XSync
  // makes the server handle the requests before returning; without it, another connection could
  // look for a window that is not there yet.
  Window CreateWindow(const char* title, Window parent = 0) {
    Window window = XCreateSimpleWindow(display_, parent ? parent : DefaultRootWindow(display_), 10, 10, 200,
                                        100, 0, 0, 0);
    if (title) XStoreName(display_, window, title);
    XMapWindow(display_, window);
    XSync(display_, False);
    return window;
  }
  // IsViewable requires the window and all its ancestors to be mapped; IsUnmapped means that the
  // window itself is not.
  int MapState(Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    return attributes.map_state;
  }

  static XvfbServer* server_;
  static std::string whyNot_;
  Display* display_ = nullptr;
};
XvfbServer* SetupLauncherX11::server_ = nullptr;
std::string SetupLauncherX11::whyNot_;

TEST_F(SetupLauncherX11, TheFieldWindowIsMinimisedWhileTheManagerRunsAndRestoredAfter) {
  const Window field = CreateWindow("Veltaro Field Software");
  ASSERT_EQ(MapState(field), IsViewable);
  TempFolder temp;
  // The manager looks at the field window while it runs.
  const fs::path manager = WriteStandInManager(
      temp.path, "xwininfo -display '" + server_->DisplayName() + "' -id " + std::to_string(field) +
                     " | grep 'Map State' > '" + (temp.path / "state.txt").string() + "'");

  FastClock clock;
  const uint32_t before = clock.TickCount();
  SystemProcessStarter processes;
  auto windows = X11WindowSystem::Connect(server_->DisplayName());
  ASSERT_TRUE(windows);
  RecordingErrors errors;
  Services services{clock, processes, *windows, errors};
  EXPECT_EQ(RunSetupLauncher({manager.string(), "RequiredDataCAB.ini", temp.path.string()}, services), 0);

  // The script recorded this state before the manager ended, which shows that the window was
  // hidden during the run and not merely at some point. IsUnMapped is how xwininfo spells it.
  EXPECT_NE(ReadText(temp.path / "state.txt").find("IsUnMapped"), std::string::npos)
      << ReadText(temp.path / "state.txt");
  EXPECT_EQ(MapState(field), IsViewable);
  EXPECT_GE(clock.TickCount() - before, 80000u);  // title 1: the extra wait after the start
}

TEST_F(SetupLauncherX11, WindowsAreFoundByTheirExactTitleAlsoInsideAFrame) {
  const Window frame = CreateWindow(nullptr);
  // Window managers commonly put an application's window inside a frame of their own, so a search
  // of the root's direct children would miss it. The unnamed frame imitates that.
  const Window inFrame = CreateWindow("Ardentis Field", frame);
  // The longer title contains a searched one, so a prefix or substring match would wrongly find
  // this window.
  CreateWindow("Veltaro Field Software (old)");
  auto windows = X11WindowSystem::Connect(server_->DisplayName());
  ASSERT_TRUE(windows);
  EXPECT_EQ(windows->FindWindow("Ardentis Field"), std::optional<WindowId>(inFrame));
  EXPECT_EQ(windows->FindWindow("Veltaro Field Software"), std::nullopt);
  // No window manager runs on this server, so the map states checked below are brought about
  // without one.
  EXPECT_FALSE(windows->WindowManagerRunning());

  windows->Minimise(inFrame);
  EXPECT_EQ(MapState(inFrame), IsUnmapped);
  windows->Restore(inFrame);
  EXPECT_EQ(MapState(inFrame), IsViewable);
  // Destroying the frame destroys the window inside it too, so the title must no longer be found.
  XDestroyWindow(display_, frame);
  XSync(display_, False);
  EXPECT_EQ(windows->FindWindow("Ardentis Field"), std::nullopt);
}

TEST_F(SetupLauncherX11, TheErrorBoxShowsItsCaptionAndClosesWhenAsked) {
  // The box blocks its caller until it is closed, so it runs on a thread of its own while this one
  // looks for it. The display name is captured by value for that thread.
  auto shown = std::async(std::launch::async, [name = server_->DisplayName()] {
    return ShowX11ErrorBox(kManagerMissingText, kManagerMissingCaption, name);
  });
  auto windows = X11WindowSystem::Connect(server_->DisplayName());
  ASSERT_TRUE(windows);
  std::optional<WindowId> box;
  // The box appears at some moment after the thread starts, so it is looked for up to 250 times,
  // 20 ms apart, about 5 seconds in all.
  for (int i = 0; i < 250 && !box; ++i) {
    box = windows->FindWindow("Installation");
    if (!box) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(box);
  EXPECT_EQ(shown.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);  // modal: waits

  XEvent close{};
  // This is the message a window manager sends when the user closes a window: WM_DELETE_WINDOW
  // carried in WM_PROTOCOLS. Format 32 means that the data is read as longs.
  close.xclient.type = ClientMessage;
  close.xclient.window = static_cast<Window>(*box);
  close.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  // With an empty event mask the event goes to the client that created the window, here the
  // connection of the box.
  XSendEvent(display_, static_cast<Window>(*box), False, NoEventMask, &close);
  // XSendEvent only queues the request; the sync sends it to the server before the wait begins.
  XSync(display_, False);
  ASSERT_EQ(shown.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_TRUE(shown.get());
}

}  // namespace
}  // namespace setuplauncher
