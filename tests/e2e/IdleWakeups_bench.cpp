// Idle cost: how often ombrel's threads wake and how much processor time it takes per
// minute while nothing happens (the main menu shown, no page open), beside gpsd reading
// the same simulated receiver stream (`ombrel-sim board` at 57600 baud, one epoch a
// second, each program on its own simulator). Wake-ups are the context switches of all
// threads (/proc/PID/task/*/status), processor time their run time (schedstat, in ns).
// Besides the counters, it prints both figures, their ratio and each thread that woke.
// OMBREL_IDLE_SECONDS sets the measured time (10 s by default); OMBREL_IDLE_OMBREL names
// another build of ombrel to measure (to set an older one beside this one).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/support/ChildProcess.h"
#include "tests/e2e/support/ProgramEnvironment.h"

namespace {

using namespace std::chrono_literals;

struct ThreadCost {
  std::string name;
  uint64_t switches = 0;
  uint64_t runNs = 0;
};

// Every thread of `pid` now, by thread id.
std::map<int, ThreadCost> Sample(pid_t pid) {
  std::map<int, ThreadCost> threads;
  const std::string task = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(task, error)) {
    ThreadCost cost;
    std::ifstream comm(entry.path() / "comm");
    std::getline(comm, cost.name);
    std::ifstream status(entry.path() / "status");
    for (std::string line; std::getline(status, line);) {
      std::istringstream fields(line);
      std::string key;
      uint64_t value = 0;
      if (fields >> key >> value &&
          (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:"))
        cost.switches += value;
    }
    std::ifstream schedstat(entry.path() / "schedstat");
    schedstat >> cost.runNs;
    threads[std::stoi(entry.path().filename())] = cost;
  }
  return threads;
}

struct Figures {
  double wakeupsPerSecond = 0;
  double cpuMsPerMinute = 0;
  std::string perThread;
};

Figures MeasureIdle(pid_t pid, std::chrono::seconds span) {
  auto before = Sample(pid);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(span);
  auto after = Sample(pid);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Figures figures;
  uint64_t switches = 0, runNs = 0;
  for (const auto& [tid, cost] : after) {
    const ThreadCost& was = before.count(tid) ? before[tid] : ThreadCost{};
    const uint64_t woke = cost.switches - was.switches, ran = cost.runNs - was.runNs;
    switches += woke;
    runNs += ran;
    if (woke == 0) continue;
    char line[160];
    std::snprintf(line, sizeof line, "    thread %d (%s%s): %.2f wake-ups/s, %.3f ms/min\n", tid,
                  cost.name.c_str(), tid == pid ? ", main" : "", woke / seconds, ran / 1e6 / seconds * 60);
    figures.perThread += line;
  }
  figures.wakeupsPerSecond = switches / seconds;
  figures.cpuMsPerMinute = runNs / 1e6 / seconds * 60;
  return figures;
}

std::chrono::seconds Span() {
  const char* text = std::getenv("OMBREL_IDLE_SECONDS");
  return std::chrono::seconds(text ? std::max(1, std::atoi(text)) : 10);
}

// Starts the board simulator at 57600 baud; its device path, or empty.
std::string StartBoard(e2e::ChildProcess& sim) {
  if (!sim.Start(OMBREL_OMBREL_SIM_PATH, {"board", "--baud", "57600"})) return {};
  auto line = sim.ReadLine(5s);
  return line && line->rfind("/dev/", 0) == 0 ? *line : std::string();
}

void Report(benchmark::State& state, const char* program, const Figures& figures) {
  state.counters["wakeups_per_s"] = figures.wakeupsPerSecond;
  state.counters["cpu_ms_per_min"] = figures.cpuMsPerMinute;
  std::printf("%s idle: %.2f wake-ups/s, %.3f ms of processor time per minute\n%s", program,
              figures.wakeupsPerSecond, figures.cpuMsPerMinute, figures.perThread.c_str());
  std::fflush(stdout);
}

Figures gpsdFigures, ombrelFigures;

void GpsdIdle(benchmark::State& state) {
  for (auto _ : state) {
    if (!std::filesystem::exists(OMBREL_GPSD_PATH)) return state.SkipWithError("gpsd is missing");
    e2e::ChildProcess sim;
    const std::string device = StartBoard(sim);
    if (device.empty()) return state.SkipWithError("the simulator did not start");
    e2e::TempFolder folder;
    e2e::ChildProcess gpsd;
    const int port = e2e::FreeLoopbackPort();
    if (!gpsd.Start(OMBREL_GPSD_PATH, {"-b", "-N", "-n", "-s", "57600", "-S", std::to_string(port), "-F",
                                       folder.File("gpsd.sock"), device}))
      return state.SkipWithError("gpsd did not start");
    std::this_thread::sleep_for(3s);  // it has found the stream and settled
    gpsdFigures = MeasureIdle(gpsd.Pid(), Span());
    Report(state, "gpsd", gpsdFigures);
    gpsd.Terminate();
  }
}

void OmbrelIdle(benchmark::State& state) {
  for (auto _ : state) {
    e2e::ChildProcess sim;
    const std::string device = StartBoard(sim);
    if (device.empty()) return state.SkipWithError("the simulator did not start");
    // Its own settings, instance lock and device files.
    e2e::ProgramEnvironment environment;
    e2e::ChildProcess ombrel;
    const char* other = std::getenv("OMBREL_IDLE_OMBREL");
    if (!ombrel.Start(other ? other : OMBREL_OMBREL_PATH, {"--port", device, "--listen", "127.0.0.1:0"}))
      return state.SkipWithError("ombrel did not start");
    const std::regex urlLine(R"(user interface at http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]+))");
    std::smatch url;
    std::string line;
    while (auto next = ombrel.ReadLine(30s))
      if (std::regex_search(line = *next, url, urlLine)) break;
    if (url.empty()) return state.SkipWithError("ombrel printed no URL");
    {
      // Until the main menu shows and nothing is busy; then the client goes.
      httplib::Client client("127.0.0.1", std::stoi(url[1]));
      const std::string token = url[2];
      const auto until = std::chrono::steady_clock::now() + 40s;
      bool menu = false;
      while (!menu && std::chrono::steady_clock::now() < until) {
        auto r = client.Get("/api/state?since=0&token=" + token);
        if (r && r->status == 200) {
          auto shown = nlohmann::json::parse(r->body);
          menu = !shown["stack"].empty() && shown["stack"].back()["text"] == "GNSS Ombrel" &&
                 !shown["busy"]["on"].get<bool>();
        }
        if (!menu) std::this_thread::sleep_for(200ms);
      }
      if (!menu) return state.SkipWithError("the main menu never showed");
    }
    std::this_thread::sleep_for(3s);  // what the start-up left behind has ended
    ombrelFigures = MeasureIdle(ombrel.Pid(), Span());
    Report(state, "ombrel", ombrelFigures);
    if (gpsdFigures.wakeupsPerSecond > 0 && gpsdFigures.cpuMsPerMinute > 0)
      std::printf("ombrel / gpsd: %.2f x the wake-ups, %.2f x the processor time\n",
                  ombrelFigures.wakeupsPerSecond / gpsdFigures.wakeupsPerSecond,
                  ombrelFigures.cpuMsPerMinute / gpsdFigures.cpuMsPerMinute);
    ombrel.Stop();
  }
}

// One measurement each, gpsd first so that the ratio can be printed after ombrel's.
BENCHMARK(GpsdIdle)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(OmbrelIdle)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
