// From the last byte of a frame arriving on the socket to the start of its write into
// the receiver's port (the link's frame sink), over a loopback TCP source. The target
// is below 1 ms; the line time of the frame comes on top and is not the program's.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "corrections/CorrectionLink.h"
#include "corrections/CorrectionTestServer.h"
#include "corrections/Rtcm3TestFrames.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_FrameToWriteLatency(benchmark::State& state) {
  const std::string frame =
      corrections::testing::Frame(std::string(static_cast<size_t>(state.range(0)), '\x22'));
  std::atomic<int> clientFd{-1};
  corrections::testing::TestServer server([&](int fd) {
    clientFd = fd;
    while (!server.Stopping() && clientFd.load() == fd)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  std::atomic<int64_t> written{0};
  corrections::SourceSpec spec =
      *corrections::ParseSourceUrl("tcp://127.0.0.1:" + std::to_string(server.Port())).spec;
  corrections::CorrectionLink link(
      spec, {}, [&](const corrections::Rtcm3Frame&) { written = Clock::now().time_since_epoch().count(); },
      nullptr);
  link.Start();
  while (clientFd.load() < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  for (auto _ : state) {
    written = 0;
    // All but the last byte first, so that the time runs from the byte that completes it.
    corrections::testing::TestServer::Send(clientFd, std::string_view(frame).substr(0, frame.size() - 1));
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    const auto sent = Clock::now();
    corrections::testing::TestServer::Send(clientFd, std::string_view(frame).substr(frame.size() - 1));
    while (written.load() == 0) {
    }
    state.SetIterationTime(
        std::chrono::duration<double>(Clock::duration(written.load()) - sent.time_since_epoch()).count());
  }
  clientFd = -2;
  link.Stop();
}
BENCHMARK(BM_FrameToWriteLatency)
    ->Arg(20)
    ->Arg(400)
    ->Arg(1023)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
