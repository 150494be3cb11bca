// Throughput of the sentence reader and the decoders, in bytes per second, over a long
// stream that mixes a receiver's epochs (NMEA + VEC and periodic sentences) with replies.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "receiver/ReceiverState.h"
#include "receiver/ReplayPort.h"
#include "tests/data/TestData.h"

namespace {

// Adds the NMEA checksum and CR LF. The XOR starts at index 1 because the leading "$" is not
// counted: "$AB" gives 41 xor 42 in hex, so "*03".
std::string Sentence(const std::string& body) {
  unsigned sum = 0;
  for (size_t i = 1; i < body.size(); ++i) sum ^= static_cast<unsigned char>(body[i]);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum & 0xFF);
  return body + tail;
}

// About `bytes` of epochs, one second apart, with a reply after every fifth epoch.
std::string MixedStream(size_t bytes) {
  const char* replies[] = {"$PQVRR,PRT,C,7", "$PQVRR,NMO,A,5,1.00,4,GGA,1.00,GSA,1.00,GSV,1.00,VEC,1.00",
                           "$PQVRR,MDM,ONLINE,PWR,ON,PTC,1,APN,internet,LGN,user,PWD,pw,ADL,Y",
                           "$PQVRR,RDP,PAR,D,MDL,ON,12,MAN,1,9600,HIG", "$PQVRR,ANH,1.635,V"};
  std::string stream;
  // Whole epochs are added until the size is reached, so the stream can run somewhat past `bytes`.
  for (int epoch = 0; stream.size() < bytes; ++epoch) {
    char time[16];
    // Epoch 3661 becomes "010101.00"; the hour wraps to 00 after a day.
    std::snprintf(time, sizeof time, "%02d%02d%02d.00", (epoch / 3600) % 24, (epoch / 60) % 60, epoch % 60);
    const std::string t = time;
    stream +=
        Sentence("$GPGGA," + t + ",4404.1295864,N,12118.8685453,W,4,12,0.8,1102.537,M,-20.300,M,1.0,0001");
    stream += Sentence("$GNGSA,A,3,01,03,06,09,11,14,17,19,22,,,,1.6,0.8,1.4");
    stream += Sentence("$GNGSA,A,3,65,66,72,73,,,,,,,,,1.6,0.8,1.4");
    stream += Sentence("$GPGSV,3,1,10,01,45,045,45,03,30,120,42,06,60,200,47,09,15,300,38");
    stream += Sentence("$GPGSV,3,2,10,11,70,010,48,14,25,250,40,17,10,090,33,19,50,160,44");
    stream += Sentence("$GPGSV,3,3,10,22,35,330,41,40,20,190,39");
    stream += Sentence("$GLGSV,1,1,04,65,40,030,43,66,55,100,45,72,20,280,36,73,12,210,31");
    stream += Sentence("$GPGST," + t + ",0.9,0.012,0.008,45.0,0.010,0.009,0.021");
    stream += Sentence("$GPVTG,122.7,T,108.3,M,0.05,N,0.09,K,D");
    stream += Sentence("$GPZDA," + t + ",07,04,2016,00,00");
    stream += Sentence("$PQVRR,OBI," + t + ",12.50,22");
    stream += Sentence("$PQVRR,VEC,3,20,0.021,1234.567,-2345.678,345.789,0.01,0.01,0.02,0,0,0,1");
    // Epochs 4, 9, 14 and so on take replies 0, 1, 2 in turn, starting over at epoch 29. The ACK
    // after each one carries no checksum.
    if (epoch % 5 == 4) stream += Sentence(replies[(epoch / 5) % 5]) + "$PQVRR,ACK\r\n";
  }
  return stream;
}

// Runs the stream through ReadSentence once per iteration; with dispatch false the decoders are
// skipped and only framing is measured.
void Decode(benchmark::State& bench, const std::string& stream, bool dispatch) {
  // One buffer serves all iterations, so growth made by ReadSentence is not repeated in each of
  // them.
  auto buffer = std::make_unique<receiver::SentenceBuffer>();
  for (auto _ : bench) {
    // Each iteration needs a new port and state to read from the beginning, and building them is
    // kept out of the measured time.
    bench.PauseTiming();
    receiver::ReplayPort port(stream);
    ReceiverState state(&port);
    bench.ResumeTiming();
    int32_t type = receiver::kSentenceUnrecognised;
    size_t length = 0;
    size_t sentences = 0;
    while (state.ReadSentence(&type, *buffer, &length)) {
      // The view points into the buffer that the next ReadSentence overwrites, so it is used
      // before reading on.
      if (dispatch) state.Dispatch(type, std::string_view(buffer->data(), length));
      ++sentences;
    }
    // These keep the compiler from discarding work whose results are otherwise unused.
    benchmark::DoNotOptimize(sentences);
    benchmark::DoNotOptimize(state.published.position.Get());
  }
  bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * stream.size()));
}

// Built on first use and shared by both mixed benchmarks. The call is evaluated before Decode
// starts, so building its 8 MiB is not timed.
const std::string& Mixed() {
  static const std::string stream = MixedStream(8 << 20);
  return stream;
}

void BM_ReaderAndDecoders(benchmark::State& bench) { Decode(bench, Mixed(), true); }
// Reads the same stream as the benchmark above, so the difference between the two shows the cost
// of decoding.
void BM_ReaderOnly(benchmark::State& bench) { Decode(bench, Mixed(), false); }

// The real skytraq capture, its lines given their CR LF back.
void BM_SkytraqCapture(benchmark::State& bench) {
  std::string stream;
  std::istringstream lines(testdata::Read("gpsd/skytraq-dgps.log"));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] != '#') stream += line + "\r\n";
  // The loop below could never reach its size with an empty stream, so that case is reported
  // first.
  if (stream.empty()) testdata::Missing("gpsd/skytraq-dgps.log", "holds only comment lines");
  std::string repeated;
  while (repeated.size() < (4u << 20)) repeated += stream;
  // The capture is repeated whole, to at least 4 MiB, so no sentence is cut at a joint.
  Decode(bench, repeated, true);
}

BENCHMARK(BM_ReaderAndDecoders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkytraqCapture)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it stands outside the unnamed namespace.
BENCHMARK_MAIN();
