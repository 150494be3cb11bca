#pragma once
// The painters of the built-in bitmaps and icons, grouped by the file that draws them.
#include <functional>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/Icon.h"

namespace resources::bitmaps {

struct BitmapEntry {
  int id;
  std::function<gfx::Bitmap()> paint;
};
struct IconEntry {
  int id;
  std::function<gfx::Icon(int size)> paint;  // drawn for size 16 or 32
};

std::vector<BitmapEntry> SatelliteDotBitmaps();  // 138..143
std::vector<BitmapEntry> MenuStripBitmaps();     // 172
std::vector<BitmapEntry> TodayPictureBitmaps();  // 109, 110, 111, 114
std::vector<IconEntry> ProgramIcons();           // 128, 184, 102

}  // namespace resources::bitmaps
