#pragma once
// Device-independent bitmaps from outside: the header, palette and pixels that BMP files,
// icon files and program resources store. Core (12-byte) and info (40-byte and later)
// headers; 1/4/8-bit palettes, 16/32-bit bit fields, 24-bit BGR; bottom-up or top-down.
// Anything malformed, run-length compressed or larger than kMaxBitmapPixels gives
// nothing; nothing is read past the buffer.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "gfx/Bitmap.h"
#include "gfx/Icon.h"

namespace gfx {

struct DibHeader {
  uint32_t headerSize = 0;  // 12 for the core header
  int64_t width = 0;
  int64_t height = 0;  // as stored: an icon's covers its image and its mask
  bool topDown = false;
  uint32_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t colorsUsed = 0;
};

// The header that starts at `at`; nothing unless it is whole and of a known size.
std::optional<DibHeader> ReadDibHeader(std::span<const uint8_t> bytes, size_t at = 0);

// The picture of a BMP file: its header at 14, its pixels where the file header says.
std::optional<Bitmap> DecodeDib(std::span<const uint8_t> bytes, size_t headerAt, size_t pixelsAt);

// An icon's image: the header at 0, the palette, the pixels of half the stored height
// and below them the one-bit AND mask (set = transparent). A 32-bit image whose alpha is
// used says with alpha what is clear (below 128) and may leave the mask out.
std::optional<Icon> DecodeDibIcon(std::span<const uint8_t> bytes);

}  // namespace gfx
