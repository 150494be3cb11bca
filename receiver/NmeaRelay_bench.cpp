// What the NMEA relay costs: the time from a sentence's arrival on the receiver line to
// its arrival at the relay's reader (through the real reader thread), next to the
// relay's own part (Offer to the reader); and the share of a core the relay takes at 20
// epochs a second of the board's eleven sentences. Medians and 99th percentiles in
// microseconds, the core share in percent, are printed as counters.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/SerialPort.h"
#include "receiver/BenchPercentiles.h"
#include "receiver/NmeaRelay.h"
#include "receiver/ReceiverState.h"
#include "receiver/ReceiverTestSupport.h"

namespace {

using receiver::fixtures::WithChecksum;
using Clock = std::chrono::steady_clock;

const std::vector<std::string> kEpoch = {
    WithChecksum("$GPGGA,103637.00,4807.037763,N,01131.002250,E,1,18,0.8,546.387,M,47.000,M,,"),
    WithChecksum("$GNGSA,A,3,02,05,07,09,13,15,18,20,24,37,39,49,1.3,0.8,1.0"),
    WithChecksum("$GNGSA,A,3,66,67,74,75,81,82,,,,,,,1.3,0.8,1.0"),
    WithChecksum("$GNGST,103637.00,3.225,1.131,1.131,0.000,1.131,1.131,2.800"),
    WithChecksum("$GPGSV,3,1,12,02,15,336,35,05,76,140,49,07,65,189,47,09,27,165,39"),
    WithChecksum("$GPGSV,3,2,12,13,54,289,47,15,38,299,41,18,71,242,46,20,41,282,43"),
    WithChecksum("$GPGSV,3,3,12,24,61,107,44,37,32,152,36,39,29,169,35,49,25,205,34"),
    WithChecksum("$GLGSV,2,1,06,66,82,342,49,67,24,050,39,74,81,161,48,75,66,130,45"),
    WithChecksum("$GLGSV,2,2,06,81,61,233,46,82,52,317,42"),
    WithChecksum("$GPVTG,0.0,T,357.0,M,0.00,N,0.00,K,A"),
    WithChecksum("$GPZDA,103637.00,22,12,2026,00,00"),
};

// A relay at a fresh path with a reader on its other side.
struct RelayWithReader {
  RelayWithReader() {
    path = std::filesystem::temp_directory_path() / ("ombrel-relay-bench-" + std::to_string(getpid()));
    std::string error;
    if (!relay.Open(path.string(), &error)) std::abort();
    reader = open(path.c_str(), O_RDWR | O_NOCTTY);
    termios raw{};
    tcgetattr(reader, &raw);
    cfmakeraw(&raw);
    tcsetattr(reader, TCSANOW, &raw);
  }
  ~RelayWithReader() { close(reader); }
  // Blocks until `bytes` bytes have arrived.
  void Read(size_t bytes) {
    char buffer[4096];
    while (bytes > 0) {
      const ssize_t n = read(reader, buffer, std::min(bytes, sizeof buffer));
      if (n <= 0) std::abort();
      bytes -= static_cast<size_t>(n);
    }
  }
  std::filesystem::path path;
  receiver::NmeaRelay relay;
  int reader = -1;
};

void BM_RelayOfferToReader(benchmark::State& state) {
  RelayWithReader r;
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = Clock::now();
    r.relay.Offer(kEpoch[0]);
    r.Read(kEpoch[0].size());
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  receiver::bench::ReportPercentiles(state, std::move(micros), "us");
}
BENCHMARK(BM_RelayOfferToReader)->Iterations(2000);

// A sentence written on the receiver line, framed by the reader thread, offered to the
// relay and read from its other side.
void BM_ReceiverLineToRelayReader(benchmark::State& state) {
  RelayWithReader r;
  int master = -1, slave = -1;
  char name[256];
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) std::abort();
  SerialPort port;
  port.Open(std::wstring(name, name + std::strlen(name)));
  ReceiverState reader(&port);
  reader.SetSentenceSink(&r.relay);
  std::thread thread([&] { reader.Run(); });
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (write(master, kEpoch[0].data(), kEpoch[0].size()) != ssize_t(kEpoch[0].size())) std::abort();
    r.Read(kEpoch[0].size());
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  reader.RequestStop();
  thread.join();
  port.Close();
  close(master);
  close(slave);
  receiver::bench::ReportPercentiles(state, std::move(micros), "us");
}
BENCHMARK(BM_ReceiverLineToRelayReader)->Iterations(2000);

// The relay's own time for one epoch (the reader drains the line outside the clock).
void BM_RelayEpoch(benchmark::State& state) {
  RelayWithReader r;
  size_t epochBytes = 0;
  for (const auto& s : kEpoch) epochBytes += s.size();
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (const auto& s : kEpoch) r.relay.Offer(s);
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    seconds += spent;
    state.SetIterationTime(spent);
    r.Read(epochBytes);
  }
  state.counters["core_percent_at_20Hz"] = seconds / static_cast<double>(state.iterations()) * 20 * 100;
  state.counters["dropped"] = static_cast<double>(r.relay.Dropped());
}
BENCHMARK(BM_RelayEpoch)->UseManualTime()->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
