// The station dialog's load at caster scale: a source table of 5,000 stations parsed,
// its rows built with distances from a fix and added to the sortable list; and a sort
// of the 5,000 rows by each column.
#include <benchmark/benchmark.h>

#include <string>

#include "links/StationTable.h"
#include "receiver/SourceTableParser.h"
#include "status/SortListCtrl.h"
#include "ui/Loop.h"
#include "ui/Window.h"

namespace {

constexpr int kStations = 5000;

// Since 7919 and 5000 share no factor, i * 7919 % 5000 gives each mount point number exactly once
// but out of order: 0, 2919, 838 and so on. The sort by station therefore has real work to do.
std::string Table() {
  std::string table = "SOURCETABLE 200 OK\r\n";
  for (int i = 0; i < kStations; ++i)
    table += "STR;MP" + std::to_string((i * 7919) % kStations) + ";Station " + std::to_string(i) +
             ";RTCM 3.2;1004(1),1005(5);2;GPS+GLO;NET;DEU;" + std::to_string(40 + i % 20) + "." +
             std::to_string(i % 97) + ";" + std::to_string(i % 30) + ".5;1;0;sNTRIP;none;B;N;9600;\r\n";
  return table + "ENDSOURCETABLE\r\n";
}

// A report list in a window of its own, as the station dialog sets it up.
struct StationListWindow {
  HWND parent = nullptr;
  CSortListCtrl list;
  StationListWindow() {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = L"StationListBench";
    RegisterClass(&wc);
    parent = CreateWindowEx(0, L"StationListBench", L"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr,
                            nullptr, nullptr, nullptr);
    HWND h = CreateWindowEx(0, WC_LISTVIEW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 240, 233, parent,
                            reinterpret_cast<HMENU>(intptr_t(1)), nullptr, nullptr);
    list.SubclassWindow(h);
    list.AttachHeader();
    list.SetColumns(L"Station, 80; Name, 80; Distance, 60");
  }
  ~StationListWindow() {
    // Destroying the parent also destroys the list control, its child. The pending messages are
    // run afterwards so that none is left for the next window.
    DestroyWindow(parent);
    ui::Loop::Get().RunPending();
  }
  void Show(const StationList& stations) {
    const auto rows =
        links::BuildStationRows(stations, links::GeoFix{48.1, 11.5}, links::DistanceUnitFor(false));
    for (const links::StationRow& row : rows) list.AddRow(row.station, {row.name, row.distanceText});
    // The rows are added unsorted and sorted once at the end, so the load benchmark includes this
    // sort.
    list.Sort(0, true);
    list.Select(0, false);
  }
};

StationList Parsed(const std::string& table) {
  StationList stations;
  // The parser fills the list it was given, so that list must outlive it.
  SourceTableParser parser(stations);
  parser.Reset();
  parser.FeedText(table);
  return stations;
}

void BM_ParseBuildAndFillFiveThousandStations(benchmark::State& state) {
  // The text is made once, outside the timed loop. Each round then pays for a new window, parsing,
  // rows, filling, sorting and the window's destruction.
  const std::string table = Table();
  for (auto _ : state) {
    StationListWindow window;
    window.Show(Parsed(table));
    benchmark::DoNotOptimize(window.list.GetItemCount());
  }
}
BENCHMARK(BM_ParseBuildAndFillFiveThousandStations)->Unit(benchmark::kMillisecond);

void BM_SortFiveThousandStations(benchmark::State& state) {
  StationListWindow window;
  window.Show(Parsed(Table()));
  const int column = static_cast<int>(state.range(0));
  // Show leaves column 0 ascending, so the first round sorts descending and the direction flips
  // after each round. Otherwise later rounds would get rows already in the wanted order.
  bool ascending = false;
  for (auto _ : state) {
    window.list.Sort(column, ascending);
    ascending = !ascending;
  }
}
BENCHMARK(BM_SortFiveThousandStations)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
