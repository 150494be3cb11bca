// Lookup of the built-in bitmaps and icons by resource number.
#include "resources/bitmaps/BitmapCatalog.h"

#include <algorithm>
#include <map>

#include "gfx/Resources.h"

namespace resources::bitmaps {
namespace {

// The table is built on the first call and shared afterwards. Since emplace keeps an existing
// entry, the earlier group would win if two used the same number.
const std::map<int, BitmapEntry>& Bitmaps() {
  static const std::map<int, BitmapEntry> table = [] {
    std::map<int, BitmapEntry> t;
    for (auto group : {SatelliteDotBitmaps, MenuStripBitmaps, TodayPictureBitmaps})
      for (auto& e : group()) t.emplace(e.id, e);
    return t;
  }();
  return table;
}

const std::map<int, IconEntry>& Icons() {
  static const std::map<int, IconEntry> table = [] {
    std::map<int, IconEntry> t;
    for (auto& e : ProgramIcons()) t.emplace(e.id, e);
    return t;
  }();
  return table;
}

}  // namespace
}  // namespace resources::bitmaps

namespace gfx {

std::optional<Bitmap> LoadResourceBitmap(int id) {
  const auto& table = resources::bitmaps::Bitmaps();
  auto it = table.find(id);
  if (it == table.end()) return std::nullopt;
  // The table holds painters, not pictures, so the bitmap is drawn anew on each call.
  return it->second.paint();
}

std::optional<Icon> LoadResourceIcon(int id, int size) {
  const auto& table = resources::bitmaps::Icons();
  auto it = table.find(id);
  // An unknown number and a size below 1 both give an empty result.
  if (it == table.end() || size < 1) return std::nullopt;
  if (size == 16 || size == 32) return it->second.paint(size);
  // Painters draw only 16 and 32 pixels; other sizes are scaled from one of these: 20 from 16, but
  // 24 and 48 from 32.
  const int nearest = size < 24 ? 16 : 32;
  return it->second.paint(nearest).Scaled(size, size);
}

// The numbers come out in ascending order, because the map is sorted by key.
std::vector<int> ResourceBitmapIds() {
  std::vector<int> ids;
  for (const auto& [id, e] : resources::bitmaps::Bitmaps()) ids.push_back(id);
  return ids;
}

std::vector<int> ResourceIconIds() {
  std::vector<int> ids;
  for (const auto& [id, e] : resources::bitmaps::Icons()) ids.push_back(id);
  return ids;
}

}  // namespace gfx
