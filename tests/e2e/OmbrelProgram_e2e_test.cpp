// ombrel as a user runs it, driven through the same HTTP API the browser page uses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "app/MenuTools.h"
#include "platform/PseudoTerminal.h"
#include "platform/Text.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "support/ChildProcess.h"
#include "support/OmbrelPage.h"
#include "support/ProgramEnvironment.h"

namespace {

using Environment = e2e::ProgramEnvironment;

using namespace std::chrono_literals;
using e2e::FindById;
using nlohmann::json;

// A running ombrel and its front-end.
struct Ombrel : e2e::OmbrelPage {
  Ombrel() : OmbrelPage(OMBREL_OMBREL_PATH) {}
};

// The last window of the stack is the one on top. The pointer leads into `state`, which must
// outlive it; an empty stack gives null.
const json* Top(const json& state) {
  const json& stack = state["stack"];
  return stack.empty() ? nullptr : &stack.back();
}

// Without a window or a menu list the result is empty, so a comparison with the expected labels
// fails with a readable difference instead of a crash.
std::vector<std::string> MenuLabels(const json& state) {
  std::vector<std::string> labels;
  const json* top = Top(state);
  if (!top) return labels;
  const json* list = FindById(*top, IDC_MENU_LIST);
  if (!list) return labels;
  for (const json& item : list->at("state").at("items")) labels.push_back(item.at("texts").at(0));
  return labels;
}

// Built from the program's own menu table and string resources, so the tests check that the page
// shows the rows for the device type and do not repeat their wording.
std::vector<std::string> ExpectedLabels(int deviceType) {
  std::vector<std::string> labels;
  for (const auto& row : app::MenuRowsFor(deviceType))
    labels.push_back(platform::WideToUtf8(resources::String(row.labelStringId)));
  return labels;
}

// The title alone is not enough: while the busy state is on, the menu may be on the stack but does
// not count as shown.
bool MenuShown(const json& state) {
  const json* top = Top(state);
  return top && top->at("text") == "GNSS Ombrel" && !state["busy"]["on"].get<bool>();
}

// Runs `args` through a shell only to catch its standard error in a file; the arguments
// reach ombrel as they are.
int RunCatchingStderr(const std::vector<std::string>& args, const std::string& errFile) {
  // After `sh -c script`, the next word becomes $0 and the rest "$@", so $0 is ombrel's path and
  // no argument is parsed by the shell. exec puts ombrel in the shell's place, which makes the
  // exit status ombrel's own. The error file travels in the environment and needs no quoting.
  std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>\"$OMBREL_E2E_ERR\"",
                                   OMBREL_OMBREL_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  setenv("OMBREL_E2E_ERR", errFile.c_str(), 1);
  e2e::ChildProcess child;
  // Start takes the program separately, so the leading "/bin/sh" is left out of the arguments.
  if (!child.Start("/bin/sh", std::vector<std::string>(argv.begin() + 1, argv.end()))) return -1;
  const int status = child.Stop();
  // -1 stands for a start that failed or an end by a signal, neither of which can be mistaken for
  // an exit status (0 to 255).
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OmbrelProgram, DefaultRunsOnTheSimulatedBoardAndASecondStartTellsItsUrl) {
  Environment environment;
  Ombrel first;
  ASSERT_TRUE(first.Start({})) << "no URL line";
  ASSERT_FALSE(first.lines.empty());
  EXPECT_NE(first.lines[0].find("simulated board receiver"), std::string::npos) << first.lines[0];
  const auto menu = first.WaitFor(MenuShown);
  ASSERT_TRUE(menu) << "the main menu never showed";
  // The board is device type 2 in the menu table; the SiRF handheld in the next test is type 1.
  EXPECT_EQ(MenuLabels(*menu), ExpectedLabels(2));

  const std::string err = environment.folder.File("second.err");
  const auto started = std::chrono::steady_clock::now();
  // `first` is still running in the same environment, and that is what the second start runs into.
  // Its status 3 differs from the 2 for a bad command line and the 1 for a receiver that cannot be
  // reached.
  EXPECT_EQ(RunCatchingStderr({"--listen", "127.0.0.1:0"}, err), 3);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << "a second start ends at once";
  EXPECT_NE(e2e::ReadFile(err).find(first.url), std::string::npos) << e2e::ReadFile(err);
}

TEST(OmbrelProgram, SimulatedSirfHandheldGetsTheBasicGpsMenu) {
  Environment environment;
  Ombrel ombrel;
  ASSERT_TRUE(ombrel.Start({"--simulate", "sirf"}));
  const auto menu = ombrel.WaitFor(MenuShown, 40s);
  ASSERT_TRUE(menu) << "the main menu never showed";
  EXPECT_EQ(MenuLabels(*menu), ExpectedLabels(1));
}

// The plain NMEA receiver's simulator is started and its pseudo-terminal becomes the
// receiver port. (Opening it needs the receiver kind that speaks plain NMEA; until then
// this checks only the start and the port.)
TEST(OmbrelProgram, SimulateNmeaStartsThePlainReceiverOnTheReceiverPort) {
  Environment environment;
  Ombrel ombrel;
  const std::string simLog = environment.folder.File("nmea-sim.log");
  ASSERT_TRUE(ombrel.Start({"--simulate", "nmea", "--simulator-log", simLog}));
  // \S* allows for whatever folder the simulator is started from; only the pseudo-terminal's path
  // is captured.
  const std::regex simulatedLine(R"(simulated receiver: \S*ombrel-sim nmea on (/dev/pts/\d+))");
  const std::regex portLine(R"(receiver port COM3: is (/dev/pts/\d+))");
  std::string simulatedPath, portPath;
  for (const auto& line : ombrel.lines) {
    std::smatch m;
    if (std::regex_search(line, m, simulatedLine)) simulatedPath = m[1];
    if (std::regex_search(line, m, portLine)) portPath = m[1];
  }
  // Checked before the comparison, because two paths that were both never found would be equal.
  ASSERT_FALSE(simulatedPath.empty()) << ::testing::PrintToString(ombrel.lines);
  EXPECT_EQ(portPath, simulatedPath);
  // The simulator's own log names the same line, and notes the program's rate once the
  // program has opened it.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  std::string log;
  // Running out of time is no failure by itself; the last text read goes to the checks below,
  // which print it.
  while (std::chrono::steady_clock::now() < deadline) {
    log = e2e::ReadFile(simLog);
    if (log.find("# program at ") != std::string::npos) break;
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_NE(log.find("# NMEA receiver on " + simulatedPath + " at "), std::string::npos)
      << log.substr(0, 2000);
  EXPECT_NE(log.find("# program at "), std::string::npos) << log.substr(0, 2000);
}

TEST(OmbrelProgram, NoReceiverShowsMessage464AndEndsWhenItIsAnswered) {
  Environment environment;
  Ombrel ombrel;
  // A name in the test's own new folder, so nothing can exist there.
  ASSERT_TRUE(ombrel.Start({"--port", environment.folder.File("no-such-port")}));
  const auto shown =
      ombrel.WaitFor([](const json& s) { return s["messageBox"].get<uint32_t>() != 0; }, 20s, "page");
  ASSERT_TRUE(shown);
  EXPECT_TRUE((*shown)["ended"].is_null());
  const json* box = Top(*shown);
  ASSERT_TRUE(box);
  bool hasText = false;
  // The message may be a child control's text or the window's own, so either place will do.
  for (const json& child : box->at("children"))
    hasText =
        hasText || child.value("text", "") == platform::WideToUtf8(resources::String(IDS_CANNOT_CONNECT_GPS));
  EXPECT_TRUE(hasText || box->at("text") == platform::WideToUtf8(resources::String(IDS_CANNOT_CONNECT_GPS)))
      << box->dump();
  ASSERT_TRUE(ombrel.Post({{"type", "answer"}, {"window", (*shown)["messageBox"]}, {"button", "ok"}}));
  // The page is told that the program has ended, and how, before it goes.
  const auto ended = ombrel.WaitFor([](const json& s) { return !s["ended"].is_null(); }, 10s, "page");
  ASSERT_TRUE(ended);
  EXPECT_EQ((*ended)["ended"]["status"], 1);
  EXPECT_EQ((*ended)["ended"]["how"], "notConnected");
  EXPECT_EQ((*ended)["ended"]["message"], "The program could not connect to the GPS receiver and has ended.");
  // The page and the process must agree: status 1 in the "ended" object and 1 as the exit status.
  EXPECT_EQ(ombrel.WaitForExit(10s), 1);
  EXPECT_NE(e2e::ReadFile(environment.UserHive()).find("\"NtripMountPoit\""), std::string::npos)
      << "the settings are written after a failed start too";
}

TEST(OmbrelProgram, SigtermClosesTheReceiverAndWritesTheSettings) {
  Environment environment;
  Ombrel ombrel;
  const std::string simLog = environment.folder.File("sim.log");
  ASSERT_TRUE(ombrel.Start({"--simulate", "board", "--simulator-log", simLog}));
  ASSERT_TRUE(ombrel.WaitFor(MenuShown, 20s, "page"));
  kill(ombrel.process.Pid(), SIGTERM);
  const auto ended = ombrel.WaitFor([](const json& s) { return !s["ended"].is_null(); }, 30s, "page");
  ASSERT_TRUE(ended);
  EXPECT_EQ((*ended)["ended"]["how"], "signal");
  // 128 + 15 = 143, the way shells report an end by SIGTERM; the process itself must exit with the
  // same number below.
  EXPECT_EQ((*ended)["ended"]["status"], 128 + SIGTERM);
  EXPECT_EQ(ombrel.WaitForExit(30s), 128 + SIGTERM);
  // Close silenced the output and gave the receiver back its NPT values (the simulator
  // logs the last line once it has read it, which may be after ombrel's end).
  const std::string log = e2e::WaitForFile(simLog, [](const std::string& text) {
    // The last OFF is taken, so that one sent earlier in the session cannot stand for the closing
    // one. NPT has to follow it, which proves the order and not just the presence of both.
    const size_t off = text.rfind("$PQVRS,NME,ALL,F,OFF");
    return off != std::string::npos && text.find("$PQVRS,NPT,0,1", off) != std::string::npos;
  });
  const size_t silenced = log.rfind("$PQVRS,NME,ALL,F,OFF");
  EXPECT_NE(silenced, std::string::npos) << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
  EXPECT_NE(log.find("$PQVRS,NPT,0,1", silenced == std::string::npos ? 0 : silenced), std::string::npos);
  EXPECT_NE(e2e::ReadFile(environment.UserHive()).find("\"NtripPassword\"=hex:"), std::string::npos);
}

TEST(OmbrelProgram, SigtermDuringAReceiverWaitEndsItAtOnceAndStillClosesTheReceiver) {
  Environment environment;
  Ombrel ombrel;
  const std::string simLog = environment.folder.File("sim.log");
  // The board answers the elevation mask query only after 30 s: GNSS Settings waits.
  ASSERT_TRUE(ombrel.Start(
      {"--simulate", "board", "--simulator-log", simLog, "--simulator-arg=--fault=late=PEM:30000"}));
  const auto menu = ombrel.WaitFor(MenuShown);
  ASSERT_TRUE(menu);
  const json* list = FindById(*Top(*menu), IDC_MENU_LIST);
  ASSERT_TRUE(list);
  // Row 0 is GNSS Settings; opening it sends the query that the simulator answers late.
  ASSERT_TRUE(ombrel.Post({{"type", "selectItem"}, {"window", (*list)["handle"]}, {"index", 0}}));
  // The signal must fall inside the wait, so the test first sees the page report this very
  // operation.
  ASSERT_TRUE(ombrel.WaitFor([](const json& s) {
    return s["wait"].is_object() && s["wait"]["operation"] == "QueryElevationMask";
  })) << "GNSS Settings never waited for the elevation mask";
  kill(ombrel.process.Pid(), SIGTERM);
  // The wait ends at once; closing still sends its commands (the board, busy with the
  // late answer, leaves them unanswered: each waits 0.4 s) and the settings are written.
  EXPECT_EQ(ombrel.WaitForExit(5s), 128 + SIGTERM);
  const std::string log = e2e::WaitForFile(simLog, [](const std::string& text) {
    const size_t off = text.find("$PQVRQ,PEM");
    return off != std::string::npos && text.find("$PQVRS,NPT,0,1", off) != std::string::npos;
  });
  const size_t waited = log.find("$PQVRQ,PEM");
  ASSERT_NE(waited, std::string::npos);
  // Each search starts where the last one matched: the mask query, then a port query, then NPT.
  // Commands sent while the program was opening the receiver come before the mask query and so do
  // not count.
  const size_t portQuery = log.find("$PQVRQ,PRT", waited);
  EXPECT_NE(portQuery, std::string::npos) << log.substr(waited, 2000);
  EXPECT_NE(log.find("$PQVRS,NPT,0,1", portQuery == std::string::npos ? waited : portQuery),
            std::string::npos);
  EXPECT_NE(e2e::ReadFile(environment.UserHive()).find("\"NtripPassword\"=hex:"), std::string::npos);
}

// The text of the control `id` in any window of the stack; empty when none shows it.
std::string ControlText(const json& state, int id) {
  // Goes from the bottom of the stack to the top, so a page is still found while a message box
  // lies over it. If two windows had the same id, the lower one would answer.
  for (const json& window : state["stack"])
    if (const json* control = FindById(window, id)) return control->value("text", "");
  return {};
}

// `ombrel-sim board` behind the symbolic link `link`, standing at `position`.
bool StartBoardOnLink(e2e::ChildProcess& sim, const std::string& link, const std::string& position) {
  if (!sim.Start(OMBREL_OMBREL_SIM_PATH,
                 {"board", "--link", link, "--time-scale", "0.05", "--position", position}))
    return false;
  // The simulator prints its device path once it is up; waiting for that line keeps the program
  // from opening the link too early. No line within 5 s, or one that does not start with /dev/,
  // counts as a failed start.
  const auto line = sim.ReadLine(5s);
  return line && line->rfind("/dev/", 0) == 0;
}

TEST(OmbrelProgram, ALostReceiverIsToldAndTheStatusPagesComeBackWhenItIsBack) {
  Environment environment;
  const std::string link = environment.folder.File("receiver");
  e2e::ChildProcess first;
  ASSERT_TRUE(StartBoardOnLink(first, link, "48.1173,11.5167,592.4"));
  Ombrel ombrel;
  // The program is given the link and not the pseudo-terminal's path. A second simulator gets a
  // terminal of its own but can be reached under the same name.
  ASSERT_TRUE(ombrel.Start({"--port", link}));
  const auto menu = ombrel.WaitFor(MenuShown);
  ASSERT_TRUE(menu);
  // `list` points into *menu, which has to stay alive until the handle has been read.
  const json* list = FindById(*Top(*menu), IDC_MENU_LIST);
  ASSERT_TRUE(list);
  ASSERT_TRUE(
      ombrel.Post({{"type", "selectItem"}, {"window", (*list)["handle"]}, {"index", 3}}));  // GNSS Status
  // The first receiver's fix, 48 degrees north.
  const auto live =
      ombrel.WaitFor([](const json& s) { return ControlText(s, IDC_POS_LATITUDE).rfind("048", 0) == 0; });
  ASSERT_TRUE(live) << "the position page never showed the first receiver's fix";

  first.Stop();  // unplugged: the simulator ends and its link goes
  const std::string lost = platform::WideToUtf8(resources::String(IDS_RECEIVER_LINK_LOST));
  const auto told = ombrel.WaitFor([&](const json& s) {
    // The whole window is searched as JSON text, so it does not matter which control holds the
    // message.
    return s["messageBox"].get<uint32_t>() != 0 && Top(s) && Top(s)->dump().find(lost) != std::string::npos;
  });
  ASSERT_TRUE(told) << "the lost link was not told";
  EXPECT_NE(Top(*told)->dump().find("keeps trying"), std::string::npos) << Top(*told)->dump();
  EXPECT_NE(Top(*told)->dump().find(link), std::string::npos) << "the port is named";
  ASSERT_TRUE(ombrel.Post({{"type", "answer"}, {"window", (*told)["messageBox"]}, {"button", "ok"}}));
  // The last fix is not shown as current while the receiver is out.
  const auto old = ombrel.WaitFor([](const json& s) {
    // Both must hold in the same state: the status names the loss and the latitude is empty. A
    // state in which only one of them has changed is passed over.
    return ControlText(s, IDC_POS_STATUS).rfind("No receiver", 0) == 0 &&
           ControlText(s, IDC_POS_LATITUDE).empty();
  });
  ASSERT_TRUE(old) << "the position page kept the lost receiver's fix";
  EXPECT_NE(ControlText(*old, IDC_POS_STATUS).find(link), std::string::npos) << "the port is named";

  // Plugged back, elsewhere: the same link, a receiver at another place.
  e2e::ChildProcess second;
  // The other position is what makes the next check mean something: "052" can only come from the
  // new receiver, while a stale fix would still read "048".
  ASSERT_TRUE(StartBoardOnLink(second, link, "52.379189,4.899431,12.25"));
  // Its fix, 52 degrees north, on the page that stayed open.
  const auto back = ombrel.WaitFor(
      [](const json& s) { return ControlText(s, IDC_POS_LATITUDE).rfind("052", 0) == 0; }, 10s);
  ASSERT_TRUE(back) << "the position page did not come back";
  const std::string reconnected = "Receiver reconnected";
  const auto notice = ombrel.WaitFor([&](const json& s) {
    return s["messageBox"].get<uint32_t>() != 0 && Top(s)->dump().find(reconnected) != std::string::npos;
  });
  ASSERT_TRUE(notice) << "no word that the receiver is back";
  ASSERT_TRUE(ombrel.Post({{"type", "answer"}, {"window", (*notice)["messageBox"]}, {"button", "ok"}}));
  const auto after = ombrel.WaitFor([](const json& s) { return s["messageBox"].get<uint32_t>() == 0; });
  ASSERT_TRUE(after);
  // Compares the title of the top window before the loss and after the notice, so the page must
  // have stayed open throughout.
  EXPECT_EQ(Top(*after)->value("text", ""), Top(*live)->value("text", "")) << "the user is where they were";
}

TEST(OmbrelProgram, TheLostMessageClosesByItselfWhenTheReceiverIsBack) {
  Environment environment;
  const std::string link = environment.folder.File("receiver");
  e2e::ChildProcess first;
  ASSERT_TRUE(StartBoardOnLink(first, link, "48.1173,11.5167,592.4"));
  Ombrel ombrel;
  ASSERT_TRUE(ombrel.Start({"--port", link}));
  ASSERT_TRUE(ombrel.WaitFor(MenuShown));
  first.Stop();
  const std::string lost = platform::WideToUtf8(resources::String(IDS_RECEIVER_LINK_LOST));
  ASSERT_TRUE(ombrel.WaitFor([&](const json& s) {
    return s["messageBox"].get<uint32_t>() != 0 && Top(s)->dump().find(lost) != std::string::npos;
  })) << "the lost link was not told";
  e2e::ChildProcess second;  // back, with nobody answering the message
  ASSERT_TRUE(StartBoardOnLink(second, link, "52.379189,4.899431,12.25"));
  // A message box is open before and after the change, so its handle alone proves nothing; the
  // text has to be that of the notice.
  const auto replaced = ombrel.WaitFor([&](const json& s) {
    return s["messageBox"].get<uint32_t>() != 0 &&
           Top(s)->dump().find("Receiver reconnected") != std::string::npos;
  });
  ASSERT_TRUE(replaced) << "the lost message was not replaced by the notice";
  // Nothing is posted in between, so the notice has to close on its own.
  const auto closed = ombrel.WaitFor([](const json& s) { return s["messageBox"].get<uint32_t>() == 0; });
  ASSERT_TRUE(closed) << "the notice stays";
  EXPECT_TRUE(MenuShown(*closed));
}

// A receiver that is plugged in but says nothing: a pseudo-terminal nobody plays.
TEST(OmbrelProgram, ASilentReceiverIsSearchedForInTheBackgroundWhileTheScreenWorksAndASignalEndsIt) {
  // Each signal gets its own environment and program, because the signal ends the program.
  for (int signal : {SIGTERM, SIGHUP}) {
    Environment environment;
    const std::string link = environment.folder.File("receiver");
    e2e::ChildProcess first;
    ASSERT_TRUE(StartBoardOnLink(first, link, "48.1173,11.5167,592.4"));
    Ombrel ombrel;
    ASSERT_TRUE(ombrel.Start({"--port", link}));
    const auto menu = ombrel.WaitFor(MenuShown);
    ASSERT_TRUE(menu);
    // The first simulator has to go before the link is made anew; the program then finds the same
    // name leading to a terminal that opens but never answers.
    first.Stop();
    platform::PseudoTerminal silent;
    std::string error;
    ASSERT_TRUE(silent.OpenLinked(link, &error)) << error;
    const auto told = ombrel.WaitFor([](const json& s) { return s["messageBox"].get<uint32_t>() != 0; });
    ASSERT_TRUE(told);
    ASSERT_TRUE(ombrel.Post({{"type", "answer"}, {"window", (*told)["messageBox"]}, {"button", "ok"}}));
    // The search for it runs and says so, without the busy screen.
    const auto searching = ombrel.WaitFor(
        [](const json& s) { return s["background"].is_object() && s["messageBox"].get<uint32_t>() == 0; });
    ASSERT_TRUE(searching) << "the background search does not show";
    EXPECT_EQ((*searching)["background"]["title"], "Connecting to the receiver");
    // A wait or the busy screen would mean that the search blocks the user; only the "background"
    // entry may show it.
    EXPECT_TRUE((*searching)["wait"].is_null());
    EXPECT_FALSE((*searching)["busy"]["on"].get<bool>());
    // The screen takes the user's input meanwhile: About opens (and asks the receiver
    // nothing that could reach it while it is being opened).
    const json* list = FindById(*Top(*searching), IDC_MENU_LIST);
    ASSERT_TRUE(list);
    // Row 6 is About. The menu has to leave the top while the search is still reported, which
    // shows that input is handled during it.
    ASSERT_TRUE(ombrel.Post({{"type", "selectItem"}, {"window", (*list)["handle"]}, {"index", 6}}));
    const auto about =
        ombrel.WaitFor([](const json& s) { return !MenuShown(s) && s["background"].is_object(); });
    ASSERT_TRUE(about) << "the screen did not answer while the receiver was searched for";
    kill(ombrel.process.Pid(), signal);
    const auto ended = ombrel.WaitFor([](const json& s) { return !s["ended"].is_null(); }, 10s, "page");
    ASSERT_TRUE(ended);
    EXPECT_EQ((*ended)["ended"]["how"], "signal");
    EXPECT_EQ(ombrel.WaitForExit(10s), 128 + signal) << "signal " << signal;
    EXPECT_NE(e2e::ReadFile(environment.UserHive()).find("\"NtripMountPoit\""), std::string::npos)
        << "the settings are written";
  }
}

// Every way to ask the program to end leaves the port as the program found it.
TEST(OmbrelProgram, EachEndingSignalClosesInOrderAndGivesThePortBackAsItWas) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    Environment environment;
    const std::string link = environment.folder.File("receiver");
    e2e::ChildProcess sim;
    ASSERT_TRUE(StartBoardOnLink(sim, link, "48.1173,11.5167,592.4"));
    termios before{};
    {
      // O_NONBLOCK keeps open from waiting for a carrier when CLOCAL is off, and O_NOCTTY keeps
      // the line from becoming the test's controlling terminal.
      const int fd = open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(tcgetattr(fd, &before), 0);
      // Sets values that a program reading a serial line usually changes: modem control respected,
      // line-by-line input, reads that wait for one byte. If the port already had the program's
      // own settings, a missing restore would go unnoticed.
      before.c_cflag &= ~CLOCAL;
      before.c_cc[VMIN] = 1;
      before.c_lflag |= ICANON;
      ASSERT_EQ(tcsetattr(fd, TCSANOW, &before), 0);
      // tcsetattr reports success even if only some of the changes were made, so the settings are
      // read back and the comparison uses what really took effect.
      tcgetattr(fd, &before);
      close(fd);
    }
    Ombrel ombrel;
    ASSERT_TRUE(ombrel.Start({"--port", link}));
    ASSERT_TRUE(ombrel.WaitFor(MenuShown, 20s, "page"));
    kill(ombrel.process.Pid(), signal);
    const auto ended = ombrel.WaitFor([](const json& s) { return !s["ended"].is_null(); }, 10s, "page");
    ASSERT_TRUE(ended) << "signal " << signal;
    EXPECT_EQ((*ended)["ended"]["how"], "signal");
    EXPECT_EQ(ombrel.WaitForExit(10s), 128 + signal) << "signal " << signal;
    // The simulator is still running and holds its end open, so the terminal keeps the settings
    // that the program left behind.
    const int fd = open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios after{};
    ASSERT_EQ(tcgetattr(fd, &after), 0);
    close(fd);
    EXPECT_EQ(after.c_cflag, before.c_cflag) << "signal " << signal;
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cc[VMIN], 1);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
    EXPECT_NE(e2e::ReadFile(environment.UserHive()).find("\"NtripMountPoit\""), std::string::npos);
  }
}

TEST(OmbrelProgram, ASettingsFileThatIsNotARegularFileIsNamedOnStderrAndLeftAlone) {
  Environment environment;
  std::filesystem::create_directories(std::filesystem::path(environment.UserHive()).parent_path());
  // Opening a FIFO for reading normally blocks until a writer comes, so a program that simply
  // opened its settings file would hang here. The folder is made first because no program has run
  // in this environment yet.
  ASSERT_EQ(mkfifo(environment.UserHive().c_str(), 0600), 0);
  Ombrel ombrel;
  const std::string err = environment.folder.File("ombrel.err");
  ASSERT_TRUE(ombrel.Start({"--simulate", "board"}, err));
  ASSERT_TRUE(ombrel.WaitFor(MenuShown)) << "a FIFO in place of the hive must not hold up the start";
  kill(ombrel.process.Pid(), SIGTERM);
  EXPECT_EQ(ombrel.WaitForExit(10s), 128 + SIGTERM);
  EXPECT_NE(e2e::ReadFile(err).find("ombrel: settings: " + environment.UserHive() +
                                    " is not used: not a regular file (a FIFO)"),
            std::string::npos)
      << e2e::ReadFile(err);
  struct stat info {};
  // lstat looks at the entry itself and does not open it, so the check cannot block on the FIFO or
  // follow a link put in its place.
  ASSERT_EQ(lstat(environment.UserHive().c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the settings are not written over it";
}

TEST(OmbrelProgram, BadCommandLinesSayWhyAndStartNothing) {
  Environment environment;
  // Each case pairs a command line with a piece of the reason that must appear on standard error,
  // so a refusal for some other reason fails.
  const struct {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"--simulate", "gps"}, "expected board, sirf or nmea"},
      {{"--port", "/dev/null", "--simulate", "board"}, "exclude each other"},
      {{"--listen", "nonsense:port"}, "--listen"},
      {{"--device-root", "/nonexistent/folder"}, "not a folder"},
      {{"--frobnicate"}, "unknown option --frobnicate"},
  };
  for (const auto& c : cases) {
    const std::string err = environment.folder.File("bad.err");
    // The shell's 2> empties the file on each run, so a reason left by the case before cannot
    // satisfy the next check.
    EXPECT_EQ(RunCatchingStderr(c.args, err), 2) << c.reason;
    EXPECT_NE(e2e::ReadFile(err).find(c.reason), std::string::npos) << e2e::ReadFile(err);
  }
}

}  // namespace
