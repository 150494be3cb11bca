// One full paint of the item: 8 groups on tabs, 40 icons with labels under them on the
// page, a stretched background, the watermark. Target: under 2 ms.
#include <benchmark/benchmark.h>

#include "gfx/ImageFiles.h"
#include "platform/Text.h"
#include "today/ItemPainter.h"
#include "today/ItemTestSupport.h"

namespace {

void BM_PaintItem(benchmark::State& state) {
  // The process id keeps two runs at the same time from sharing, and deleting, one file.
  const std::string background = "/tmp/ombrel-today-bench-background-" + std::to_string(getpid()) + ".bmp";
  gfx::Bitmap picture(120, 90, gfx::Rgb(255, 0, 255));
  // The even columns get a colour and the odd ones stay magenta, so the stretched background has
  // both opaque and transparent pixels to handle.
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; x += 2) picture.Set(x, y, gfx::Rgb(uint8_t(x * 2), uint8_t(y * 2), 200));
  gfx::WriteBmpFile(background, picture);

  LauncherConfig config = today::testing::ConfigWithItems({40, 5, 5, 5, 5, 5, 5, 5});
  config.FixedTabWidth = 0;  // measured tab names
  // The menu bar band, five rows of 16 + 14 + 2 pixels and the two window margins, 182 in all.
  config.ItemHeight = 20 + 5 * 32 + 2;
  for (LauncherGroup& g : config.Groups) {
    g.IconNameEnable = 1, g.IconNameBottom = 1, g.IconNameWidth = 26;  // 8 columns of 28 pixels, 5 rows
    g.BackBmpFile = platform::Utf8ToWide(background), g.StretchBackBmp = 1;
    for (size_t i = 0; i < g.Items.size(); ++i) g.Items[i].Name = i % 2 ? L"Field notes" : L"Surveyor";
  }
  today::testing::ItemFixture f(config);
  f.height = config.ItemHeight;
  // Fonts, pictures and icons are loaded before the loop, so the time measured is painting and
  // layout without file reading.
  today::ItemResources resources;
  today::CreateItemFonts(resources);
  today::LoadGroupPictures(f.config, resources);
  today::LoadGroupIcons(f.config, resources);
  today::PaintContext context;
  context.drawWatermark = [](CDC& dc) {
    dc.FillSolidRect(0, 0, dc.Surface().Width(), dc.Surface().Height(), RGB(240, 244, 255));
  };

  // The surface is reused; the watermark fills it at the start of each paint and so covers the
  // previous frame.
  gfx::Bitmap surface(f.width, f.height);
  for (auto _ : state) {
    CDC dc(surface);
    today::PaintItem(dc, f.config, f.controller, f.state, resources, context);
    benchmark::DoNotOptimize(surface.At(0, 0));
  }
  // The geometry comes from the layout done while painting, so it is read after the loop. A count
  // other than 40 would mean that the page was not the one intended.
  state.counters["icons"] = double(today::IconFlow(f.config, 0, 0, f.state.geometry).size());
  std::remove(background.c_str());
}
BENCHMARK(BM_PaintItem)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
