// Time to connect: the program's receivers opening a simulated receiver that is sending
// at each rate their search tries, with the production waits. The board's rates are
// found in the search order 57600, 115200, 9600, 4800, 19200, 38400; the SiRF chip's in
// 9600, 19200, 38400, 57600, 115200, 4800 (its Open then switches the chip to binary at
// 57600 with two pauses of 1 s, which the figure includes). The simulators run in real
// time: one epoch of output a second, so a first start waits for the receiver's next
// burst (up to one cycle) before the line can tell anything.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "nmea/CNmeaReceiver.h"
#include "nmea/NmeaLinePlayer.h"
#include "nmea/ReceiverKindProbe.h"
#include "receiver/BoardReceiver.h"
#include "sirf/CSirfReceiver.h"
#include "tests/data/TestData.h"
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

// Listens, then opens the kind heard at the rate it was heard at.
double AutoOpen(const std::string& device, nmea::ReceiverKind expected, bool* opened) {
  const auto start = std::chrono::steady_clock::now();
  const std::wstring name = Wide(device);
  nmea::ProbeResult probe = nmea::ProbeReceiverKind(name, 0);
  // As on a handheld with the SiRF chip: its NMEA is the chip's until Open switches it.
  if (expected == nmea::ReceiverKind::kSirf && probe.kind == nmea::ReceiverKind::kNmea)
    probe.kind = nmea::ReceiverKind::kSirf;
  std::unique_ptr<CGnssReceiver> receiver;
  if (probe.kind == nmea::ReceiverKind::kNmea) {
    auto plain = std::make_unique<CNmeaReceiver>();
    plain->SetRateJustHeard(probe.rate);  // as the program does after its probe
    receiver = std::move(plain);
  }
  if (probe.kind == nmea::ReceiverKind::kBoard) receiver = std::make_unique<CBoardReceiver>();
  if (probe.kind == nmea::ReceiverKind::kSirf) receiver = std::make_unique<CSirfReceiver>();
  *opened = false;
  if (receiver && probe.kind == expected) {
    if (probe.kind != nmea::ReceiverKind::kNmea) receiver->SetFirstRate(probe.rate);
    *opened = receiver->Open(name.c_str()) != 0;
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (receiver) receiver->Close();
  return took.count();
}

void AutoOpenSimulator(benchmark::State& state, const std::string& mode, nmea::ReceiverKind kind) {
  for (auto _ : state) {
    e2e::ChildProcess sim;
    const std::string device = StartSimulator(sim, mode, state.range(0));
    if (device.empty()) {
      state.SkipWithError("the simulator did not start");
      return;
    }
    bool opened = false;
    const double seconds = AutoOpen(device, kind, &opened);
    state.SetIterationTime(seconds);
    state.counters["seconds"] = seconds;
    if (!opened) {
      state.SkipWithError("not found at this rate");
      return;
    }
  }
}

void AutoBoardOpen(benchmark::State& state) { AutoOpenSimulator(state, "board", nmea::ReceiverKind::kBoard); }
// The SiRF chip as a first start opens it: the line heard, then the chip's switch at the
// rate heard.
void AutoSirfOpen(benchmark::State& state) { AutoOpenSimulator(state, "sirf", nmea::ReceiverKind::kSirf); }

// A plain receiver found on a first start. The program opens the port somewhere in the
// receiver's 1 s cycle: each iteration lands at another phase (100, 350, 600 and 850 ms
// before its next burst); the figure is their mean, and worst_seconds the slowest.
void AutoNmeaOpen(benchmark::State& state) {
  int phase = 0;
  double worst = 0;
  for (auto _ : state) {
    nmea::testing::NmeaLinePlayer player(testdata::Read("gpsd/bu353-glonass.log"),
                                         static_cast<uint32_t>(state.range(0)), 1000ms,
                                         std::chrono::milliseconds(100 + 250 * (phase++ % 4)));
    bool opened = false;
    const double seconds = AutoOpen(player.SlavePath(), nmea::ReceiverKind::kNmea, &opened);
    state.SetIterationTime(seconds);
    worst = std::max(worst, seconds);
    if (!opened) {
      state.SkipWithError("not found at this rate");
      return;
    }
  }
  state.counters["worst_seconds"] = worst;
}

// A plain receiver at the rate the port already runs at (the rate that worked last
// time): CNmeaReceiver opened with that rate first, without the probe.
void NmeaOpenAtKnownRate(benchmark::State& state) {
  for (auto _ : state) {
    nmea::testing::NmeaLinePlayer player(testdata::Read("gpsd/bu353-glonass.log"),
                                         static_cast<uint32_t>(state.range(0)),
                                         std::chrono::milliseconds(1000));
    CNmeaReceiver receiver;
    receiver.SetFirstRate(static_cast<uint32_t>(state.range(0)));
    const auto start = std::chrono::steady_clock::now();
    const int opened = receiver.Open(Wide(player.SlavePath()).c_str());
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

// The kind probe's rates, in the order it tries them.
void EachProbeRate(benchmark::internal::Benchmark* b) {
  for (uint32_t rate : nmea::kProbeRates) b->Arg(rate);
}
BENCHMARK(AutoBoardOpen)
    ->ArgName("baud")
    ->Apply(EachProbeRate)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AutoSirfOpen)
    ->ArgName("baud")
    ->Apply(EachProbeRate)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AutoNmeaOpen)
    ->ArgName("baud")
    ->Apply(EachProbeRate)
    ->Iterations(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(NmeaOpenAtKnownRate)
    ->ArgName("baud")
    ->Apply(EachProbeRate)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
