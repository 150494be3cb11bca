// What a hive costs to read: parsing one key of 100,000 values (time should grow in
// proportion to the values), and a read of a 5 MB hive that has not changed since the
// last read (no parse at all).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Registry.h"
#include "platform/RegistryDocument.h"

namespace {

std::string HiveText(int values) {
  std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Ombrel\\Big]\n";
  for (int i = 0; i < values; ++i) text += "\"Value" + std::to_string(i) + "\"=dword:" + "0000002a\n";
  return text;
}

void BM_ParseOneKeyOfManyValues(benchmark::State& state) {
  const std::string text = HiveText(int(state.range(0)));
  for (auto _ : state) {
    auto result = platform::ParseRegistryText(text);
    if (!result.document) state.SkipWithError("the hive does not parse");
    benchmark::DoNotOptimize(result);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseOneKeyOfManyValues)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ReadAnUnchangedHive(benchmark::State& state) {
  const auto file =
      std::filesystem::temp_directory_path() / ("ombrel-bench-" + std::to_string(getpid()) + ".reg");
  std::ofstream(file, std::ios::binary) << HiveText(180000);  // about 5 MB
  // A file changed in the last moments is parsed on every read; let it settle.
  const auto settled = std::filesystem::last_write_time(file) - std::chrono::seconds(2);
  std::filesystem::last_write_time(file, settled);
  platform::SetHiveFile(platform::Hive::CurrentUser, file.string());
  for (auto _ : state) {
    auto value = platform::RegQueryValue(platform::Hive::CurrentUser, L"Software\\Ombrel\\Big", L"Value17");
    if (!value) state.SkipWithError("the value is missing");
    benchmark::DoNotOptimize(value);
  }
  platform::SetHiveFile(platform::Hive::CurrentUser, "");
  std::filesystem::remove(file);
}
BENCHMARK(BM_ReadAnUnchangedHive)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
