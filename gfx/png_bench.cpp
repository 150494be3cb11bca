// PNG encoding of a handheld-screen surface, as the web front-end serves custom windows.
#include <benchmark/benchmark.h>

#include <cmath>

#include "gfx/DeviceContext.h"
#include "gfx/ImageFiles.h"

namespace {

// A drawn page: white background, a black disc with rings and spokes, text.
gfx::Bitmap SkyPlotLikeSurface() {
  // Width 240 by height 320; the disc below is centred at (120, 150) with radius 110, so it spans
  // x 10 to 230 and y 40 to 260.
  gfx::Bitmap surface(240, 320, gfx::Rgb(255, 255, 255));
  CDC dc(surface);
  CPen violet(PS_SOLID, 1, RGB(128, 0, 255));
  CBrush black(RGB(0, 0, 0));
  dc.SelectObject(&violet);
  dc.SelectObject(&black);
  // Largest first, because each filled ellipse would cover a smaller one drawn before it. The
  // radii run 110, 92, 74, 56, 38, 20, 2.
  for (int r = 110; r > 0; r -= 18) dc.Ellipse(120 - r, 150 - r, 120 + r, 150 + r);
  for (int a = 0; a < 360; a += 45) {
    // Spokes start at the centre, with angles clockwise from the top: 0 ends at (120, 40). The int
    // cast truncates, so 90 ends at x 229, the product being just under 110.
    dc.MoveTo(120, 150);
    dc.LineTo(120 + int(110 * std::sin(a * 3.14159 / 180)), 150 - int(110 * std::cos(a * 3.14159 / 180)));
  }
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(255, 255, 0));
  for (int i = 0; i < 12; ++i) dc.TextOut(40 + 13 * i, 60 + 15 * (i % 7), std::to_wstring(i * 7 + 1));
  dc.SetTextColor(RGB(0, 0, 0));
  dc.TextOut(10, 290, L"Satellites tracked: 12");
  return surface;
}

void BM_EncodePngDrawnSurface(benchmark::State& state) {
  // Drawn once outside the timed loop, so that just the encoding is measured.
  const gfx::Bitmap surface = SkyPlotLikeSurface();
  size_t bytes = 0;
  for (auto _ : state) {
    auto png = gfx::EncodePng(surface);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(BM_EncodePngDrawnSurface)->Unit(benchmark::kMicrosecond);

void BM_EncodePngBlankSurface(benchmark::State& state) {
  // Same size as the drawn surface, so the two timings differ by content alone.
  const gfx::Bitmap surface(240, 320, gfx::Rgb(255, 255, 255));
  for (auto _ : state) benchmark::DoNotOptimize(gfx::EncodePng(surface).data());
}
BENCHMARK(BM_EncodePngBlankSurface)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
