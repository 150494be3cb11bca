#pragma once
// The programs' own bitmaps and icons, by resource number. They are drawn by code in
// resources/bitmaps/ (nothing is loaded from files), so they are always there.
#include <optional>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/Icon.h"

namespace gfx {

// A bitmap resource; empty for an unknown number.
std::optional<Bitmap> LoadResourceBitmap(int id);
// An icon resource at an edge of size pixels: 16 and 32 are drawn for that size,
// other sizes are scaled from the nearest. Empty for an unknown number or size < 1.
std::optional<Icon> LoadResourceIcon(int id, int size = 32);

std::vector<int> ResourceBitmapIds();
std::vector<int> ResourceIconIds();

}  // namespace gfx
