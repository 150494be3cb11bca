// BMP files: the Windows bitmap format with a core (12-byte) or info (40-byte and
// later) header, 1/4/8-bit palettes, 16/32-bit bit fields, 24-bit BGR.
#include <cstring>

#include "gfx/ImageFiles.h"

namespace gfx {
namespace {

constexpr uint32_t kBiRgb = 0, kBiBitfields = 3, kBiAlphaBitfields = 6;

// Assembles the value from single bytes, low byte first, so neither alignment nor the host's byte
// order matters.
uint32_t U16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t U32(const uint8_t* p) { return U16(p) | (U16(p + 2) << 16); }
int32_t S32(const uint8_t* p) { return int32_t(U32(p)); }

// One channel of a bit-field pixel, scaled to 0..255.
struct Channel {
  uint32_t mask = 0;
  int shift = 0, bits = 0;
  // Finds the lowest set bit and the length of the run above it: 0x07E0 gives shift 5 and bits 6.
  // A zero mask must return early, as the search for a set bit would not end.
  explicit Channel(uint32_t m = 0) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (shift + bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
  }
  uint8_t Of(uint32_t v) const {
    if (!mask) return 0;
    uint32_t x = (v & mask) >> shift;
    // Wider channels keep their top eight bits.
    if (bits >= 8) return uint8_t(x >> (bits - 8));
    uint32_t max = (1u << bits) - 1;
    // Adding half of max rounds to nearest: a 5-bit 16 gives (4080 + 15) / 31 = 132, and 31 gives
    // 255.
    return uint8_t((x * 255 + max / 2) / max);
  }
};

}  // namespace

// Reads the header, then masks or palette, and checks that the pixel data fits before it allocates
// the bitmap. Refused input gives nullopt, not a partial picture.
std::optional<Bitmap> DecodeBmp(const uint8_t* data, size_t size) {
  if (!data || size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return std::nullopt;
  const uint32_t offBits = U32(data + 10);
  const uint8_t* h = data + 14;
  const uint32_t headerSize = U32(h);
  // Added in 64 bits so that a header size near 2^32 cannot wrap round and pass.
  if (headerSize < 12 || 14 + uint64_t(headerSize) > size) return std::nullopt;
  int64_t width, height;
  uint32_t bpp, compression = kBiRgb, colorsUsed = 0;
  size_t paletteEntry = 4;
  if (headerSize == 12) {
    width = U16(h + 4);
    height = int16_t(U16(h + 6));
    bpp = U16(h + 10);
    // Core headers have three-byte palette entries, without the fourth, unused byte.
    paletteEntry = 3;
  } else {
    // The fields read below reach up to byte 36 of the header.
    if (headerSize < 40) return std::nullopt;
    width = S32(h + 4);
    height = S32(h + 8);
    bpp = U16(h + 14);
    compression = U32(h + 16);
    colorsUsed = U32(h + 32);
  }
  const bool topDown = height < 0;
  // Height is 64 bits wide, so even the smallest 32-bit value can be negated.
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width * height > kMaxBitmapPixels) return std::nullopt;

  Channel red, green, blue;
  const uint8_t* afterHeader = h + headerSize;
  if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
    if (bpp != 16 && bpp != 32) return std::nullopt;
    // Headers of 52 bytes or more contain the masks at offset 40; after a 40-byte header they
    // follow as separate data.
    const uint8_t* masks = headerSize >= 52 ? h + 40 : afterHeader;
    const size_t maskBytes = compression == kBiAlphaBitfields ? 16 : 12;
    if (masks + 12 > data + size) return std::nullopt;
    red = Channel(U32(masks)), green = Channel(U32(masks + 4)), blue = Channel(U32(masks + 8));
    if (headerSize < 52) afterHeader += maskBytes;
  } else if (compression == kBiRgb) {
    if (bpp == 16) red = Channel(0x7C00), green = Channel(0x03E0), blue = Channel(0x001F);
    if (bpp == 32) red = Channel(0xFF0000), green = Channel(0xFF00), blue = Channel(0xFF);
  } else {
    return std::nullopt;  // run-length compressed files are not read
  }
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return std::nullopt;

  std::vector<Color> palette;
  if (bpp <= 8) {
    // Zero colours used means a full palette, such as 16 entries at 4 bits.
    size_t count = colorsUsed ? colorsUsed : (size_t(1) << bpp);
    if (count > 256) return std::nullopt;
    const uint8_t* p = afterHeader;
    if (p + count * paletteEntry > data + size) return std::nullopt;
    for (size_t i = 0; i < count; ++i, p += paletteEntry) palette.push_back(Rgb(p[2], p[1], p[0]));
    palette.resize(size_t(1) << bpp, 0);  // indices past the palette read black
  }

  // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, which take 16 bytes.
  const uint64_t stride = ((uint64_t(width) * bpp + 31) / 32) * 4;
  // The first test keeps the subtraction from wrapping. Once both pass, each row read below lies
  // inside the data, so the loop needs no further checks.
  if (offBits > size || stride * uint64_t(height) > size - offBits) return std::nullopt;
  Bitmap bitmap{int(width), int(height)};
  for (int64_t row = 0; row < height; ++row) {
    const uint8_t* src = data + offBits + size_t(row) * stride;
    Color* dst = bitmap.Row(int(topDown ? row : height - 1 - row));
    for (int64_t x = 0; x < width; ++x) {
      switch (bpp) {
        case 1:
          // The leftmost pixel is in the highest bit; at 4 bits per pixel it is likewise in the
          // upper half of the byte.
          dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
          break;
        case 4:
          dst[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
          break;
        case 8:
          dst[x] = palette[src[x]];
          break;
        case 16: {
          uint32_t v = U16(src + 2 * x);
          dst[x] = Rgb(red.Of(v), green.Of(v), blue.Of(v));
          break;
        }
        case 24:
          dst[x] = Rgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
          break;
        case 32: {
          uint32_t v = U32(src + 4 * x);
          dst[x] = Rgb(red.Of(v), green.Of(v), blue.Of(v));
          break;
        }
      }
    }
  }
  return bitmap;
}

std::vector<uint8_t> EncodeBmp(const Bitmap& bitmap) {
  const int w = bitmap.Width(), h = bitmap.Height();
  const size_t stride = ((size_t(w) * 24 + 31) / 32) * 4;
  const size_t imageSize = stride * size_t(h);
  // 54 is the 14-byte file header plus the 40-byte info header. The zero fill supplies the fields
  // not set below, such as no compression, and the padding at the end of rows.
  std::vector<uint8_t> out(54 + imageSize, 0);
  auto put16 = [&](size_t at, uint32_t v) { out[at] = uint8_t(v), out[at + 1] = uint8_t(v >> 8); };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
  out[0] = 'B', out[1] = 'M';
  put32(2, uint32_t(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(w));
  put32(22, uint32_t(h));
  put16(26, 1);
  put16(28, 24);
  put32(34, uint32_t(imageSize));
  put32(38, 3780), put32(42, 3780);  // 96 dots per inch
  for (int y = 0; y < h; ++y) {
    // The height is written as positive, so the lines must be stored from the bottom up.
    uint8_t* row = out.data() + 54 + size_t(h - 1 - y) * stride;
    for (int x = 0; x < w; ++x) {
      Color c = bitmap.At(x, y);
      row[3 * x] = uint8_t(c), row[3 * x + 1] = uint8_t(c >> 8), row[3 * x + 2] = uint8_t(c >> 16);
    }
  }
  return out;
}

}  // namespace gfx
