// The RTCM 3 framer's speed over a stream of station and observation frames with some
// garbage between them, fed in reads of different sizes (a byte at a time as a serial
// line may deliver it, and socket-sized reads).
#include <benchmark/benchmark.h>

#include "corrections/Rtcm3Framer.h"
#include "corrections/Rtcm3TestFrames.h"

namespace {

using namespace corrections::testing;

std::string Stream() {
  std::string s;
  for (uint32_t epoch = 0; s.size() < (1u << 20); ++epoch) {
    if (epoch % 5 == 0) s += Frame(StationPayload(42, 4177500.1234, 855700.5678, 4727000.9999));
    s += Frame(
        MsmPayload(1077, 42, epoch * 1000u, {2, 5, 7, 9, 13, 15, 18, 20, 24, 27}, {2, 15, 16}, false, 300));
    s += Frame(MsmPayload(1087, 42, epoch * 1000u, {1, 2, 3, 9, 10, 17, 18}, {2, 8}, false, 180));
    if (epoch % 7 == 0) s += std::string("\xD3\x00\x10garbage", 10);
  }
  return s;
}

void BM_Rtcm3Framer(benchmark::State& state) {
  const std::string stream = Stream();
  const size_t read = static_cast<size_t>(state.range(0));
  uint64_t frames = 0;
  for (auto _ : state) {
    corrections::Rtcm3Framer framer;
    for (size_t at = 0; at < stream.size(); at += read) {
      std::string_view input = std::string_view(stream).substr(at, read);
      while (auto frame = framer.Next(&input)) benchmark::DoNotOptimize(frame->Bytes().data());
    }
    frames += framer.Counts().frames;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Rtcm3Framer)->Arg(1)->Arg(64)->Arg(4096);

}  // namespace

BENCHMARK_MAIN();
