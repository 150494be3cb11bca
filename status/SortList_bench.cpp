// The station list's load at caster scale: a source table of 5,000 stations parsed and
// its rows added to the sortable list, and a sort of 5,000 rows by each column.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Text.h"
#include "receiver/SourceTableParser.h"
#include "status/SortListCtrl.h"
#include "ui/Loop.h"
#include "ui/Window.h"

namespace {

// Measures the two costs of a large station list: parsing a generated table and adding its rows,
// and sorting rows that are already in place. Both benchmarks go through Fixture, which owns a
// parent window with an attached list and destroys the window when it ends. Table text is made
// outside the timed loops.
constexpr int kStations = 5000;

std::string Table() {
  std::string table = "SOURCETABLE 200 OK\r\n";
  // 7919 shares no factor with 5000, so the mount points take each number from 0 to 4999 once, in
  // scattered order: 0, 2919, 838 and so on. The largest product, about 39.6 million, still fits
  // an int.
  for (int i = 0; i < kStations; ++i)
    table += "STR;MP" + std::to_string((i * 7919) % kStations) + ";Station " + std::to_string(i) +
             ";RTCM 3.2;1004(1),1005(5);2;GPS+GLO;NET;DEU;" + std::to_string(40 + i % 20) + ".10;" +
             std::to_string(i % 30) + ".50;1;0;sNTRIP;none;B;N;9600;\r\n";
  return table + "ENDSOURCETABLE\r\n";
}

StationList Parsed(const std::string& table) {
  StationList stations;
  SourceTableParser parser(stations);
  parser.Reset();
  parser.FeedText(table);
  return stations;
}

struct Fixture {
  HWND parent = nullptr;
  CSortListCtrl list;
  Fixture() {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = L"SortListBench";
    RegisterClass(&wc);
    parent = CreateWindowEx(0, L"SortListBench", L"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr,
                            nullptr, nullptr, nullptr);
    HWND h = CreateWindowEx(0, WC_LISTVIEW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 220, 200, parent,
                            reinterpret_cast<HMENU>(intptr_t(1)), nullptr, nullptr);
    list.SubclassWindow(h);
    list.AttachHeader();
    list.SetColumns(L"Station, 80; Name, 80; Distance, 60");
  }
  ~Fixture() {
    DestroyWindow(parent);
    ui::Loop::Get().RunPending();
  }
  void Fill(const StationList& stations) {
    for (int i = 0; i < stations.Count(); ++i) {
      const StationRecord* s = stations.Get(i);
      list.AddRow(platform::Utf8ToWide(s->mountPoint),
                  {platform::Utf8ToWide(s->identifier), std::to_wstring(i % 900) + L" km"});
    }
  }
};

void BM_ParseAndFillFiveThousandStations(benchmark::State& state) {
  const std::string table = Table();
  for (auto _ : state) {
    const StationList stations = Parsed(table);
    // A new list per iteration keeps rows from piling up, so creating and destroying the windows
    // is part of the measured time.
    Fixture f;
    f.Fill(stations);
    benchmark::DoNotOptimize(f.list.GetItemCount());
  }
}
BENCHMARK(BM_ParseAndFillFiveThousandStations)->Unit(benchmark::kMillisecond);

void BM_SortFiveThousandRows(benchmark::State& state) {
  Fixture f;
  f.Fill(Parsed(Table()));
  const int column = static_cast<int>(state.range(0));
  bool ascending = true;
  for (auto _ : state) {
    f.list.Sort(column, ascending);
    // Flipping the direction makes the next sort reverse the rows instead of meeting them already
    // in order.
    ascending = !ascending;
  }
}
// The range 0 to 2 runs the benchmark once per column.
BENCHMARK(BM_SortFiveThousandRows)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
