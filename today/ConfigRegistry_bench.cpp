// What a save of the launcher's lists to the registry costs (the fallback when the file
// cannot be written): the previous lists are deleted and the new ones written, for 64
// to 512 programs. Time should grow in proportion to the programs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Registry.h"
#include "today/LauncherConfigStore.h"

namespace {

struct SilentSink : today::MessageSink {
  void ShowMessage(const std::wstring&, const std::wstring&, today::MessageIcon) override {}
};

LauncherConfig ConfigWith(int programs) {
  LauncherConfig config;
  for (int i = 0; i < programs; ++i)
    config.Groups[size_t(i % LauncherConfig::kGroupCount)].Items.push_back(
        {L"Program " + std::to_wstring(i), L"\\Program Files\\Tools\\program" + std::to_wstring(i) + L".exe",
         L"--option " + std::to_wstring(i), L"", i % 5, 0});
  return config;
}

void BM_SaveListsToTheRegistry(benchmark::State& state) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("ombrel-registry-save-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  platform::SetHiveFile(platform::Hive::CurrentUser, (folder / "user.reg").string());
  const LauncherConfig config = ConfigWith(int(state.range(0)));
  SilentSink sink;
  WriteRegistryLists(config);
  for (auto _ : state) {
    DeleteRegistryLists(sink);
    WriteRegistryLists(config);
  }
  LauncherConfig loaded;
  ReadRegistryConfig(loaded);
  size_t read = 0;
  for (const LauncherGroup& group : loaded.Groups) read += group.Items.size();
  if (read != size_t(state.range(0))) state.SkipWithError("the lists do not read back");
  platform::SetHiveFile(platform::Hive::CurrentUser, "");
  std::filesystem::remove_all(folder);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveListsToTheRegistry)
    ->Arg(64)
    ->Arg(128)
    ->Arg(256)
    ->Arg(512)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
