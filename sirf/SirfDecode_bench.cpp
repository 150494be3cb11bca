// Frame reading and decoding throughput: a second of chip output (messages 41, 4 with
// twelve channels, 2, 7, 9 and eight 28s) repeated, and the sirf2.log capture, fed
// through the reader state as the reader thread feeds it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "sirf/SirfFrame.h"
#include "sirf/SirfReaderState.h"
#include "tests/data/TestData.h"

namespace {

// Length must be at least 1, since byte 0 is written unconditionally. The filler repeats for a
// given length, so runs are comparable; it wraps at 256, so byte 7 is 259 - 256 = 3.
std::vector<uint8_t> Payload(uint8_t message, size_t length) {
  std::vector<uint8_t> p(length, 0);
  p[0] = message;
  for (size_t i = 1; i < length; ++i) p[i] = static_cast<uint8_t>(i * 37);
  return p;
}

std::vector<uint8_t> ChipSecond() {
  std::vector<uint8_t> stream;
  auto add = [&stream](const std::vector<uint8_t>& payload) {
    auto frame = sirf::BuildFrame(payload);
    stream.insert(stream.end(), frame.begin(), frame.end());
  };
  for (int i = 0; i < 8; ++i) add(Payload(28, 56));
  auto tracker = Payload(4, 8 + 12 * 15);
  // The filler would leave 3 here; 12 matches the twelve 15-byte channels the payload holds, so
  // the decoder walks them all.
  tracker[7] = 12;
  add(tracker);
  add(Payload(2, 41));
  auto geodetic = Payload(41, 91);
  geodetic[88] = 8;
  add(geodetic);
  add(Payload(7, 20));
  add(Payload(9, 9));
  return stream;
}

std::vector<uint8_t> Capture() {
  const std::string file = testdata::Read("gpsd/sirf2.log");
  const std::vector<uint8_t> bytes(file.begin(), file.end());
  // Skip the leading comment lines.
  size_t at = 0;
  while (at < bytes.size() && bytes[at] == '#') {
    while (at < bytes.size() && bytes[at] != '\n') ++at;
    // Steps over the newline. A comment that ends the file without one leaves the index one past
    // the size, hence the min below.
    ++at;
  }
  return std::vector<uint8_t>(bytes.begin() + std::min(at, bytes.size()), bytes.end());
}

void Decode(benchmark::State& bench, const std::vector<uint8_t>& stream) {
  // Built once outside the timed loop, so parser state and buffers carry over from one pass to the
  // next.
  SirfReaderState state(nullptr);
  for (auto _ : bench) {
    state.ProcessBytes(stream);
    // Makes the compiler treat memory as read here, so the decoder's stores are not optimised
    // away.
    benchmark::ClobberMemory();
  }
  bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * stream.size()));
}

void BM_DecodeChipOutput(benchmark::State& bench) {
  // The library may call this function several times while choosing an iteration count; static
  // builds the stream once.
  static const auto stream = ChipSecond();
  Decode(bench, stream);
}
BENCHMARK(BM_DecodeChipOutput);

void BM_DecodeSirf2Capture(benchmark::State& bench) {
  static const auto stream = Capture();
  if (stream.empty()) {
    bench.SkipWithError("sirf2.log not found");
    // SkipWithError does not leave the function, so the return is needed.
    return;
  }
  Decode(bench, stream);
}
BENCHMARK(BM_DecodeSirf2Capture);

}  // namespace

BENCHMARK_MAIN();
