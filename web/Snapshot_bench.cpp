// What one published snapshot costs for a property sheet whose page holds 60 controls
// (labels, edit boxes, combo boxes with items, check boxes), as a front-end sees it after
// each event: the build and publish on the loop, and the JSON form a web front-end sends.
#include <benchmark/benchmark.h>

#include "resources/Resources.h"
#include "resources/TemplateBuilders.h"
#include "ui/AfxWin.h"
#include "ui/Loop.h"
#include "web/SnapshotJson.h"

namespace {

constexpr int kPageId = 2950;

void RegisterSixtyControlPage() {
  using namespace resources::build;
  std::vector<resources::ControlTemplate> controls;
  for (int row = 0; row < 20; ++row) {
    int y = 2 + row * 8;
    controls.push_back(Label(3000 + row, L"Label text:", 2, y, 40, 8));
    controls.push_back(EditBox(3100 + row, 44, y, 50, 0, 8));
    if (row % 2 == 0)
      controls.push_back(DropList(3200 + row, 96, y, 40, {L"one", L"two", L"three", L"four", L"five"}));
    else
      controls.push_back(Check(3300 + row, L"Option", 96, y, 40, 8));
  }
  resources::RegisterDialog(Dialog(kPageId, L"Busy page", 156, 177, std::move(controls)));
}

class MeasuringPage : public CPropertyPage {
 public:
  MeasuringPage(benchmark::State& state, bool json) : CPropertyPage(kPageId), state_(state), json_(json) {}

 protected:
  BOOL OnSetActive() override {
    PostMessage(WM_USER + 1);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_USER + 1) return CPropertyPage::WindowProc(message, wParam, lParam);
    int n = 0;
    for (auto _ : state_) {
      // One event's worth of change, then the publish that follows every event.
      SetDlgItemText(3100 + n % 20, std::to_wstring(n));
      ++n;
      ui::Loop::Get().Publish();
      if (json_) benchmark::DoNotOptimize(web::SnapshotToJsonText(*ui::Loop::Get().Latest()));
    }
    GetSheet()->EndDialog(IDOK);
    return 0;
  }

 private:
  benchmark::State& state_;
  bool json_;
};

void Run(benchmark::State& state, bool json) {
  RegisterSixtyControlPage();
  MeasuringPage page(state, json);
  CPropertySheet sheet(L"");
  sheet.AddPage(&page);
  sheet.DoModal();
  state.counters["controls"] = 60;
}

void BM_PublishSnapshotOfSixtyControlSheet(benchmark::State& state) { Run(state, false); }
void BM_PublishAndJsonOfSixtyControlSheet(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_PublishSnapshotOfSixtyControlSheet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PublishAndJsonOfSixtyControlSheet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
