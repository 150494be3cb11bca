// Time to connect: the program's receivers opening a simulated receiver that is sending
// at each rate their search tries, with the production waits. The board's rates are
// found in the search order 57600, 115200, 9600, 4800, 19200, 38400; the SiRF chip's in
// 9600, 19200, 38400, 57600, 115200, 4800 (its Open then switches the chip to binary at
// 57600 with two pauses of 1 s, which the figure includes). The simulators run in real
// time: one epoch of output a second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "receiver/BoardReceiver.h"
#include "sirf/CSirfReceiver.h"
#include "tests/e2e/support/ChildProcess.h"

namespace {

using namespace std::chrono_literals;

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Starts `ombrel-sim mode --baud rate`; the device path, or empty on failure.
std::string StartSimulator(e2e::ChildProcess& sim, const std::string& mode, int64_t rate) {
  if (!sim.Start(OMBREL_OMBREL_SIM_PATH, {mode, "--baud", std::to_string(rate)})) return {};
  auto line = sim.ReadLine(5s);
  return line && line->rfind("/dev/", 0) == 0 ? *line : std::string();
}

template <class Receiver>
void OpenAtRate(benchmark::State& state, const std::string& mode) {
  for (auto _ : state) {
    e2e::ChildProcess sim;
    const std::string device = StartSimulator(sim, mode, state.range(0));
    if (device.empty()) {
      state.SkipWithError("the simulator did not start");
      return;
    }
    Receiver receiver;
    const auto start = std::chrono::steady_clock::now();
    const int opened = receiver.Open(Wide(device).c_str());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    state.counters["seconds"] = took.count();
    receiver.Close();
    if (!opened) {
      state.SkipWithError("not found at this rate");
      return;
    }
  }
}

void BoardOpen(benchmark::State& state) { OpenAtRate<CBoardReceiver>(state, "board"); }
void SirfOpen(benchmark::State& state) { OpenAtRate<CSirfReceiver>(state, "sirf"); }

// One opening per rate: each takes seconds, and the figure is the time to connect.
BENCHMARK(BoardOpen)
    ->ArgName("baud")
    ->Arg(57600)
    ->Arg(115200)
    ->Arg(9600)
    ->Arg(4800)
    ->Arg(19200)
    ->Arg(38400)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SirfOpen)
    ->ArgName("baud")
    ->Arg(9600)
    ->Arg(19200)
    ->Arg(38400)
    ->Arg(57600)
    ->Arg(115200)
    ->Arg(4800)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
