/*
 * Builds icons from colour-keyed bitmaps and resizes them, starting fully transparent and marking
 * only the copied pixels opaque.
 */
#include "gfx/Icon.h"

namespace gfx {

Icon Icon::FromKeyedBitmap(const Bitmap& bitmap, Color key) {
  Icon icon(bitmap.Width(), bitmap.Height());
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (bitmap.At(x, y) != key) icon.SetOpaque(x, y, bitmap.At(x, y));
  return icon;
}

Icon Icon::Scaled(int width, int height) const {
  Icon out(width, height);
  if (Empty()) return out;
  for (int y = 0; y < height; ++y) {
    // Samples at pixel centres: 4 rows shrunk to 2 read rows 1 and 3. The result stays below
    // Height().
    const int sy = int((long long)(2 * y + 1) * Height() / (2LL * height));
    for (int x = 0; x < width; ++x) {
      const int sx = int((long long)(2 * x + 1) * Width() / (2LL * width));
      if (!IsTransparent(sx, sy)) out.SetOpaque(x, y, image.At(sx, sy));
    }
  }
  return out;
}

}  // namespace gfx
