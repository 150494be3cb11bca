// A query's round trip over a pseudo-terminal against a receiver that answers at once:
// CBoardReceiver's QueryElevationMask (prepare, send, reader thread frames and decodes
// the reply, the waiting command wakes and copies the value) next to the bare line's
// own round trip (write the query, read the peer's reply). Median and 99th percentile
// are printed as counters, in microseconds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "receiver/BenchPercentiles.h"
#include "receiver/BoardReceiver.h"
#include "receiver/BoardReceiverTestPeers.h"

namespace {

using receiver::testing::PtyPeer;
using receiver::testing::Reply;
using receiver::testing::WithChecksum;
using Clock = std::chrono::steady_clock;

std::vector<Reply> AnswerAtOnce(const std::string& line) {
  if (line == "$PQVRQ,PRT") return {{WithChecksum("$PQVRR,PRT,A,7")}};
  if (line == "$PQVRQ,PEM") return {{WithChecksum("$PQVRR,PEM,10")}};
  if (line.starts_with("$PQVRS")) return {{WithChecksum("$PQVRR,ACK")}};
  return {};
}

double MicrosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void BM_BareLineRoundTrip(benchmark::State& state) {
  PtyPeer peer(AnswerAtOnce);
  const int fd = open(peer.SlavePath().c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) {
    state.SkipWithError("cannot open the pseudo-terminal");
    return;
  }
  const std::string query = "$PQVRQ,PEM\r\n";
  const size_t replyLength = WithChecksum("$PQVRR,PEM,10").size();
  std::vector<double> samples;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (write(fd, query.data(), query.size()) != static_cast<ssize_t>(query.size())) break;
    size_t got = 0;
    char buffer[64];
    while (got < replyLength) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 1000) <= 0) break;
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    samples.push_back(MicrosecondsSince(start));
  }
  close(fd);
  receiver::bench::ReportPercentiles(state, std::move(samples), "us");
}
BENCHMARK(BM_BareLineRoundTrip)->UseRealTime();

void BM_QueryRoundTrip(benchmark::State& state) {
  PtyPeer peer(AnswerAtOnce);
  CBoardReceiver rx(nullptr, receiver::CommandWaits::AllReplies(2000));
  if (!rx.Open(peer.SlaveName().c_str())) {
    state.SkipWithError("the receiver did not open");
    return;
  }
  std::vector<double> samples;
  int failures = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    int degrees = 0;
    if (!rx.QueryElevationMask(&degrees) || degrees != 10) ++failures;
    samples.push_back(MicrosecondsSince(start));
  }
  rx.Close();
  if (failures > 0) state.SkipWithError("a query failed");
  receiver::bench::ReportPercentiles(state, std::move(samples), "us");
}
BENCHMARK(BM_QueryRoundTrip)->UseRealTime()->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
