// Memory of a long source table: `ombrel-ctl LoadSourceTable` against the simulated board,
// which fetches the table from ombrel-sim caster and sends it over the receiver line. The
// figures are the tool's peak resident memory (its whole process, as the kernel counts
// it) and that peak as a multiple of the table's size, for tables of 1 and 16 MiB:
//   typical  lines of a public caster (about 100 bytes each);
//   short    the shortest useful lines ("STR;M1;One"), where each station's record, not
//            its text, is most of the memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/support/ChildProcess.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Writes a table of about `bytes` bytes of STR lines; the number of stations.
int WriteTable(const std::string& path, size_t bytes, bool shortLines) {
  std::ofstream out(path, std::ios::binary);
  size_t written = 0;
  int stations = 0;
  while (written < bytes) {
    const std::string n = std::to_string(stations);
    const std::string line = shortLines ? "STR;M" + n + ";S\r\n"
                                        : "STR;MP" + n + ";Station " + n +
                                              ";RTCM 3.2;1004(1),1005(5);2;GPS+GLO;NET;DEU;48." +
                                              n.substr(0, 2) + ";11.5;1;0;sNTRIP;none;B;N;9600;\r\n";
    if (written + line.size() > bytes) break;
    out << line;
    written += line.size();
    ++stations;
  }
  return stations;
}

// Runs ombrel-ctl with `args`, its output to `outFile`: its exit status and, in *peakKb,
// its peak resident memory.
int RunCtl(const std::vector<std::string>& args, const std::string& outFile, long* peakKb) {
  std::vector<char*> argv;
  std::string program = OMBREL_OMBREL_CTL_PATH;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  if (peakKb != nullptr) *peakKb = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void LoadTable(benchmark::State& state, bool shortLines) {
  // Just under the MiB given: a table of 16 MiB, reply line included, is at the bound of
  // the text the receiver keeps.
  const size_t bytes = (static_cast<size_t>(state.range(0)) << 20) - 4096;
  for (auto _ : state) {
    e2e::TempFolder folder;
    const std::string table = folder.File("table.txt");
    const int stations = WriteTable(table, bytes, shortLines);
    e2e::ChildProcess caster, board;
    if (!caster.Start(OMBREL_OMBREL_SIM_PATH, {"caster", "--port", "0", "--sourcetable", table})) {
      state.SkipWithError("the caster did not start");
      return;
    }
    const auto casterLine = caster.ReadLine(5s);
    if (!board.Start(OMBREL_OMBREL_SIM_PATH, {"board", "--time-scale", "0.05"})) {
      state.SkipWithError("the board did not start");
      return;
    }
    const auto device = board.ReadLine(5s);
    if (!casterLine || casterLine->rfind("127.0.0.1:", 0) != 0 || !device) {
      state.SkipWithError("no caster port or board device");
      return;
    }
    const std::string port = casterLine->substr(10);
    const std::string out = folder.File("out.json");
    // As the NTRIP page does before it loads a table: the modem up, the caster set.
    for (const std::vector<std::string>& step : {std::vector<std::string>{"SetModemIpProtocol", "0"},
                                                 {"InitializeModem"},
                                                 {"SetNtripParameters", "127.0.0.1", port, "", "", "0"}}) {
      std::vector<std::string> args = {"--port", *device};
      args.insert(args.end(), step.begin(), step.end());
      if (RunCtl(args, out, nullptr) != 0) {
        state.SkipWithError(("ombrel-ctl " + step.front() + " failed").c_str());
        return;
      }
    }
    long peakKb = 0;
    const auto start = std::chrono::steady_clock::now();
    const int status = RunCtl({"--port", *device, "LoadSourceTable"}, out, &peakKb);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // Every line of the file is a station (the caster adds none without --mount).
    // Only the head of what it printed: the figure is the peak of the child, which a
    // large bench process would lend it (a spawned child starts from its parent's pages).
    std::string printed(4096, '\0');
    std::ifstream(out, std::ios::binary).read(printed.data(), static_cast<std::streamsize>(printed.size()));
    if (status != 0 || printed.find("\"count\":" + std::to_string(stations) + ",") == std::string::npos) {
      state.SkipWithError(("the table did not load whole: " + printed.substr(0, 200)).c_str());
      return;
    }
    state.counters["stations"] = stations;
    state.counters["table_MiB"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["peak_MiB"] = static_cast<double>(peakKb) / 1024;
    state.counters["peak_per_table"] = static_cast<double>(peakKb) * 1024 / static_cast<double>(bytes);
  }
}

void TypicalLines(benchmark::State& state) { LoadTable(state, false); }
void ShortLines(benchmark::State& state) { LoadTable(state, true); }

BENCHMARK(TypicalLines)
    ->ArgName("MiB")
    ->Arg(1)
    ->Arg(16)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ShortLines)
    ->ArgName("MiB")
    ->Arg(1)
    ->Arg(16)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
