#pragma once
// An icon: colour pixels and a mask of the pixels that let the background through.
#include <cstdint>
#include <vector>

#include "gfx/Bitmap.h"

namespace gfx {

struct Icon {
  Bitmap image;
  std::vector<uint8_t> transparent;  // one per pixel, row by row: 1 = background shows

  Icon() = default;
  Icon(int width, int height) : image(width, height), transparent(size_t(width) * height, 1) {}
  // An icon whose pixels of colour key are transparent.
  static Icon FromKeyedBitmap(const Bitmap& bitmap, Color key);
  int Width() const { return image.Width(); }
  int Height() const { return image.Height(); }
  bool Empty() const { return image.Width() == 0 || image.Height() == 0; }
  bool IsTransparent(int x, int y) const { return transparent[size_t(y) * image.Width() + x] != 0; }
  void SetOpaque(int x, int y, Color c) {
    image.Set(x, y, c);
    transparent[size_t(y) * image.Width() + x] = 0;
  }
  // Nearest-neighbour copy at another size.
  Icon Scaled(int width, int height) const;
};

}  // namespace gfx
