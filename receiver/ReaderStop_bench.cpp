// How long closing the board receiver takes on a line that has gone quiet: Close sends
// its last command, then stops the reader thread, which sits in a read of the silent
// line. The reader's stop request wakes that read, so Close no longer waits for the
// next byte or the read's one-second time-out. Also the bare reader: stop request to
// thread end. Median and 99th percentile are printed as counters, in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "platform/SerialPort.h"
#include "platform/WorkerThread.h"
#include "receiver/BenchPercentiles.h"
#include "receiver/BoardReceiver.h"
#include "receiver/BoardReceiverTestPeers.h"
#include "receiver/ReceiverState.h"

namespace {

using receiver::testing::PtyPeer;
using receiver::testing::Reply;
using receiver::testing::WithChecksum;
using Clock = std::chrono::steady_clock;

std::vector<Reply> AnswerAtOnce(const std::string& line) {
  if (line == "$PQVRQ,PRT") return {{WithChecksum("$PQVRR,PRT,A,7")}};
  if (line.starts_with("$PQVRS")) return {{WithChecksum("$PQVRR,ACK")}};
  return {};
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_CloseReceiverOnQuietLine(benchmark::State& state) {
  PtyPeer peer(AnswerAtOnce);
  std::vector<double> samples;
  for (auto _ : state) {
    CBoardReceiver rx(nullptr, receiver::CommandWaits::AllReplies(2000));
    if (!rx.Open(peer.SlaveName().c_str())) {
      state.SkipWithError("the receiver did not open");
      return;
    }
    // Let the reader settle into its wait on the quiet line, at a different phase of
    // the read's time-out each round.
    std::this_thread::sleep_for(std::chrono::milliseconds(50 + 37 * (samples.size() % 20)));
    const auto start = Clock::now();
    rx.Close();
    samples.push_back(MillisecondsSince(start));
  }
  receiver::bench::ReportPercentiles(state, std::move(samples), "ms");
}
BENCHMARK(BM_CloseReceiverOnQuietLine)->UseRealTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_StopReaderOnQuietLine(benchmark::State& state) {
  PtyPeer peer;
  SerialPort port;
  port.Open(peer.SlaveName());
  if (!port.IsOpen()) {
    state.SkipWithError("cannot open the pseudo-terminal");
    return;
  }
  ReceiverState reader(&port);
  std::vector<double> samples;
  for (auto _ : state) {
    WorkerThread thread(&reader);
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + 43 * (samples.size() % 20)));
    const auto start = Clock::now();
    thread.RequestStop();
    thread.Wait(kWaitInfinite);
    samples.push_back(MillisecondsSince(start));
  }
  port.Close();
  receiver::bench::ReportPercentiles(state, std::move(samples), "ms");
}
BENCHMARK(BM_StopReaderOnQuietLine)->UseRealTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
