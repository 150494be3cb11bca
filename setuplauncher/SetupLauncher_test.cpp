/*
 * Checks the launch sequence with fakes in virtual time, so that waits of over a minute take none.
 * The clock, process, starter and windows append their effects to a shared log, which gives one
 * order across all of them. Launch wires the fakes together, runs the launcher once and returns
 * what was seen. The tests compare either the total time since the start or the exact log.
 */
#include "setuplauncher/SetupLauncher.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace setuplauncher {
namespace {

// Every fake writes what happens to one log, so that the order can be checked.
using Log = std::vector<std::string>;

class FakeClock : public Clock {
 public:
  FakeClock(Log& log, uint32_t start) : log_(log), now_(start) {}
  uint32_t TickCount() override { return now_; }
  // Only sleeping moves the time, so every elapsed millisecond comes from a wait the launcher
  // asked for. The sum may wrap past 32 bits, which one case uses.
  void Sleep(uint32_t ms) override {
    now_ += ms;
    log_.push_back("sleep " + std::to_string(ms));
  }

 private:
  Log& log_;
  uint32_t now_;
};

class FakeProcess : public StartedProcess {
 public:
  FakeProcess(Log& log, int pollsBeforeExit) : log_(log), pollsLeft_(pollsBeforeExit) {}
  uint32_t ExitCode() override {
    log_.push_back("poll");
    // The count includes the poll that reports the end: with 2, the first poll says still active
    // and the second returns 0.
    return --pollsLeft_ > 0 ? kStillActive : 0;
  }

 private:
  Log& log_;
  int pollsLeft_;
};

class FakeStarter : public ProcessStarter {
 public:
  FakeStarter(Log& log, Clock& clock, int pollsBeforeExit, bool startable)
      : log_(log), clock_(clock), pollsBeforeExit_(pollsBeforeExit), startable_(startable) {}
  std::unique_ptr<StartedProcess> Start(const std::string& program,
                                        const std::vector<std::string>& args) override {
    std::string line = "start " + program;
    for (const auto& arg : args) line += " [" + arg + "]";
    log_.push_back(line);
    // The tick is noted even when the start is going to fail, so the time since the attempt can be
    // measured in that case too. The launcher reads its own start tick straight after this call,
    // with the clock unmoved, so both agree.
    startTick = clock_.TickCount();
    started = startable_;
    this->args = args;
    if (!startable_) return nullptr;
    return std::make_unique<FakeProcess>(log_, pollsBeforeExit_);
  }
  uint32_t startTick = 0;
  bool started = false;
  std::vector<std::string> args;

 private:
  Log& log_;
  Clock& clock_;
  int pollsBeforeExit_;
  bool startable_;
};

class FakeWindows : public WindowSystem {
 public:
  explicit FakeWindows(Log& log) : log_(log) {}
  // Lookups are not logged, so the expected logs hold only what changes a window, and a new lookup
  // does not break them.
  std::optional<WindowId> FindWindow(const std::string& title) override {
    auto it = open.find(title);
    if (it == open.end()) return std::nullopt;
    return it->second;
  }
  void Minimise(WindowId window) override { log_.push_back("minimise " + std::to_string(window)); }
  void Restore(WindowId window) override { log_.push_back("restore " + std::to_string(window)); }
  std::map<std::string, WindowId> open;

 private:
  Log& log_;
};

class FakeErrors : public ErrorReporter {
 public:
  void ShowError(const std::string& text, const std::string& caption) override {
    shown.emplace_back(text, caption);
  }
  std::vector<std::pair<std::string, std::string>> shown;
};

struct Outcome {
  Log log;
  uint32_t sinceStart;  // virtual milliseconds from the manager's start to the return
  bool started;
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> errors;
};

Outcome Launch(const std::string& ini, const std::vector<int>& windowTitles, int pollsBeforeExit = 2,
               bool startable = true, uint32_t startTick = 1000) {
  Outcome outcome;
  FakeClock clock(outcome.log, startTick);
  FakeStarter starter(outcome.log, clock, pollsBeforeExit, startable);
  FakeWindows windows(outcome.log);
  // Titles are numbered from 1 here: title 1 is index 0 of the array and gets the window id 101.
  for (int title : windowTitles) windows.open[kFieldWindowTitles[title - 1]] = 100 + title;
  FakeErrors errors;
  Services services{clock, starter, windows, errors};
  EXPECT_EQ(RunSetupLauncher({std::string("/opt/mgr/CEAPPMGR"), ini, "/home/u/setup"}, services), 0);
  // Unsigned subtraction gives the right span even if the clock wrapped during the run.
  outcome.sinceStart = clock.TickCount() - starter.startTick;
  outcome.started = starter.started;
  outcome.args = starter.args;
  outcome.errors = errors.shown;
  return outcome;
}

// The expected times are whole polls of 1500 ms, topped up to the description's limit if title 1
// is open. Two polls give 3000 and three give 4500; 60 polls give 90000, past the limit of 80000,
// so nothing is added. A start at 0xFFFFF000 is 4096 ms before the wrap, which the final wait then
// crosses. The unstartable case with title 1 still takes the full 80000.
TEST(SetupLauncher, StaysAsLongAsTheDescriptionAndTheFieldWindowAsk) {
  struct Case {
    const char* ini;
    std::vector<int> windows;  // field window titles open, by their order number
    int polls;                 // the manager ends at this poll
    bool startable;
    uint32_t startTick;
    uint32_t sinceStart;
  } cases[] = {
      {"", {}, 2, true, 1000, 3000},
      {"", {1}, 2, true, 1000, 3000},  // no argument, no extra wait
      {"RequiredDataCAB.ini", {1}, 2, true, 1000, 80000},
      {"requireddatacab.INI", {1}, 2, true, 1000, 80000},
      {"RequiredDataCAB.ini", {1, 2}, 2, true, 1000, 80000},
      {"RequiredDataCAB.ini", {2}, 2, true, 1000, 3000},
      {"RequiredDataCAB.ini", {}, 2, true, 1000, 3000},
      {"RequiredDataCAB.ini", {1}, 60, true, 1000, 90000},        // the manager alone took longer
      {"RequiredDataCAB.ini", {1}, 2, true, 0xFFFFF000u, 80000},  // across the tick count's wrap
      {"SurveyingCAB.ini", {1}, 2, true, 1000, 60000},
      {"ArdentisFieldCAB.ini", {1}, 3, true, 1000, 60000},
      {"ArdentisFieldCAB.ini", {4}, 3, true, 1000, 4500},
      {"Other.ini", {1}, 2, true, 1000, 3000},
      {"RequiredDataCAB.ini", {}, 2, false, 1000, 0},  // no manager: nothing to wait for
      {"RequiredDataCAB.ini", {1}, 2, false, 1000, 80000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ini) + " windows " + std::to_string(c.windows.size()) + " polls " +
                 std::to_string(c.polls) + (c.startable ? "" : " unstartable"));
    Outcome outcome = Launch(c.ini, c.windows, c.polls, c.startable, c.startTick);
    EXPECT_EQ(outcome.sinceStart, c.sinceStart);
    EXPECT_EQ(outcome.started, c.startable);
    EXPECT_TRUE(outcome.errors.empty());
  }
}

TEST(SetupLauncher, MinimisesBeforeTheStartAndRestoresWhenTheManagerHasEnded) {
  // Both windows are open, yet only 101 is touched, because the launcher goes by its title order
  // and not by the order given here. The last sleep is 80000 less the two polls, 77000.
  Outcome outcome = Launch("RequiredDataCAB.ini", {2, 1});
  const Log expected = {"minimise 101", "start /opt/mgr/CEAPPMGR [/home/u/setup/RequiredDataCAB.ini]",
                        "sleep 1500",   "poll",
                        "sleep 1500",   "poll",
                        "restore 101",  "sleep 77000"};
  EXPECT_EQ(outcome.log, expected);

  Outcome noWindow = Launch("", {});
  const Log withoutWindow = {"start /opt/mgr/CEAPPMGR", "sleep 1500", "poll", "sleep 1500", "poll"};
  EXPECT_EQ(noWindow.log, withoutWindow);

  // A failed start must not leave the window minimised. There is no sleep at the end although this
  // description has a limit, because title 3 is not the first title.
  Outcome unstartable = Launch("SurveyingCAB.ini", {3}, 2, false);
  const Log restoredAnyway = {"minimise 103", "start /opt/mgr/CEAPPMGR [/home/u/setup/SurveyingCAB.ini]",
                              "restore 103"};
  EXPECT_EQ(unstartable.log, restoredAnyway);
}

TEST(SetupLauncher, PassesTheDescriptionAsOneArgumentInTheCurrentDirectory) {
  EXPECT_TRUE(Launch("", {}).args.empty());
  EXPECT_EQ(Launch("SurveyingCAB.ini", {}).args, std::vector<std::string>{"/home/u/setup/SurveyingCAB.ini"});
  // Quotes, blanks and shell characters must arrive unescaped and in one piece.
  EXPECT_EQ(Launch("my \"set\" $(up).ini", {}).args,
            std::vector<std::string>{"/home/u/setup/my \"set\" $(up).ini"});
}

TEST(SetupLauncher, TheRegisteredCommandLinesArgumentsComeBeforeTheDescription) {
  Log log;
  FakeClock clock(log, 0);
  FakeStarter starter(log, clock, 1, true);
  FakeWindows windows(log);
  FakeErrors errors;
  Services services{clock, starter, windows, errors};
  EXPECT_EQ(RunSetupLauncher({"\"/opt/mgr/CEAPPMGR\" -x", "SurveyingCAB.ini", "/home/u"}, services), 0);
  // The assertion stops the test before log[0] would read from an empty log.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "start /opt/mgr/CEAPPMGR [-x] [/home/u/SurveyingCAB.ini]");
  EXPECT_EQ(starter.args, (std::vector<std::string>{"-x", "/home/u/SurveyingCAB.ini"}));
  EXPECT_TRUE(errors.shown.empty());
}

// A missing registration, one of blanks only and an empty quoted program with an argument all come
// down to an empty program, so all three must behave alike.
TEST(SetupLauncher, WithoutARegisteredManagerShowsTheMessageAndEnds) {
  for (const std::optional<std::string>& registered :
       {std::optional<std::string>(), std::optional<std::string>("  "),
        std::optional<std::string>("\"\" -x")}) {
    Log log;
    FakeClock clock(log, 0);
    FakeStarter starter(log, clock, 2, true);
    FakeWindows windows(log);
    // A field window is open on purpose: if the launcher minimised it before checking for the
    // manager, the log would not be empty.
    windows.open[kFieldWindowTitles[0]] = 1;
    FakeErrors errors;
    Services services{clock, starter, windows, errors};
    EXPECT_EQ(RunSetupLauncher({registered, "RequiredDataCAB.ini", "/tmp"}, services), 0);
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(errors.shown[0].first,
              "Can not find ActiveSync. Please reinstall ActiveSync and than run this installation again.");
    EXPECT_EQ(errors.shown[0].second, "Installation");
    EXPECT_TRUE(log.empty());  // nothing minimised, started or waited for
  }
}

}  // namespace
}  // namespace setuplauncher
