/*
 * Turns packed bitmap bytes into a Bitmap or an Icon. Both decoders take the same path:
 * ReadDibHeader parses the fixed fields, ReadLayout checks the format and collects masks and
 * palette, the pixel block is sliced out whole, and DecodeRows converts it. DecodeRows itself
 * checks nothing, so those earlier steps must come first. The icon path also halves the stored
 * height and settles transparency from alpha or from the one-bit mask behind the colours.
 */
#include "gfx/Dib.h"

#include <algorithm>
#include <vector>

#include "platform/ByteReader.h"

namespace gfx {
namespace {

constexpr uint32_t kBiRgb = 0, kBiBitfields = 3, kBiAlphaBitfields = 6;
// 52 is the 40-byte info header plus three 4-byte colour masks.
constexpr uint32_t kCoreHeaderSize = 12, kInfoHeaderSize = 40, kHeaderWithMasksSize = 52;

// Rows are padded to whole 32-bit units: 3 pixels of 24 bits are 72 bits, which round up to 96, so
// 12 bytes.
size_t RowBytes(int64_t width, uint32_t bits) { return size_t((uint64_t(width) * bits + 31) / 32) * 4; }

// One channel of a bit-field pixel, scaled to 0..255.
struct Channel {
  uint32_t mask = 0;
  int shift = 0, bits = 0;
  explicit Channel(uint32_t m = 0) : mask(m) {
    // A zero mask has no lowest set bit for the loop below to stop at.
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (shift + bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
  }
  uint8_t Of(uint32_t v) const {
    if (!mask) return 0;
    uint32_t x = (v & mask) >> shift;
    // Wide channels keep their top 8 bits; narrower ones are scaled with rounding, so in 5 bits 31
    // gives 255 and 16 gives (4080 + 15) / 31 = 132.
    if (bits >= 8) return uint8_t(x >> (bits - 8));
    uint32_t max = (1u << bits) - 1;
    return uint8_t((x * 255 + max / 2) / max);
  }
};

// What lies between the header and the pixels, read and checked.
struct Layout {
  Channel red, green, blue;
  std::vector<Color> palette;  // 1 << bitCount entries for paletted images
  size_t afterPalette = 0;     // offset of what follows the header, masks and palette
};

std::optional<Layout> ReadLayout(std::span<const uint8_t> bytes, size_t headerAt, const DibHeader& h) {
  const platform::ByteReader in(bytes);
  Layout layout;
  size_t after = headerAt + h.headerSize;
  if (h.compression == kBiBitfields || h.compression == kBiAlphaBitfields) {
    if (h.bitCount != 16 && h.bitCount != 32) return std::nullopt;
    // A header of 52 bytes or more holds the masks inside itself, at offset 40; a shorter one is
    // followed by them, and only then must the palette offset move on. The 16-byte case skips a
    // fourth mask that is not used.
    const size_t masks = h.headerSize >= kHeaderWithMasksSize ? headerAt + kInfoHeaderSize : after;
    auto r = in.U32(masks), g = in.U32(masks + 4), b = in.U32(masks + 8);
    if (!r || !g || !b) return std::nullopt;
    layout.red = Channel(*r), layout.green = Channel(*g), layout.blue = Channel(*b);
    if (h.headerSize < kHeaderWithMasksSize) after += h.compression == kBiAlphaBitfields ? 16 : 12;
  } else if (h.compression == kBiRgb) {
    if (h.bitCount == 16)
      layout.red = Channel(0x7C00), layout.green = Channel(0x03E0), layout.blue = Channel(0x001F);
    if (h.bitCount == 32)
      layout.red = Channel(0xFF0000), layout.green = Channel(0xFF00), layout.blue = Channel(0xFF);
  } else {
    return std::nullopt;  // run-length compressed images are not read
  }
  const uint32_t bpp = h.bitCount;
  // DecodeRows has a case for exactly these depths, and the palette size below is a shift by this
  // value.
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return std::nullopt;
  if (bpp <= 8) {
    const size_t full = size_t(1) << bpp;
    // A count past what the depth can index is read as the full palette.
    const size_t count = h.colorsUsed ? std::min<size_t>(h.colorsUsed, full) : full;
    // Entries are stored blue, green, red, with a fourth byte except after a core header.
    const size_t entry = h.headerSize == kCoreHeaderSize ? 3 : 4;
    auto table = in.Slice(after, count * entry);
    if (!table) return std::nullopt;
    for (size_t i = 0; i < count; ++i)
      layout.palette.push_back(Rgb((*table)[entry * i + 2], (*table)[entry * i + 1], (*table)[entry * i]));
    // With the full 2, 16 or 256 entries, DecodeRows can index by raw pixel value without a bounds
    // check.
    layout.palette.resize(full, 0);  // indices past the palette read black
    after += count * entry;
  }
  layout.afterPalette = after;
  return layout;
}

// Decodes `height` rows of `stride` bytes from `pixels` into the bitmap; with alpha, the
// fourth byte of each 32-bit pixel goes there as well (top-down, row by row).
void DecodeRows(const uint8_t* pixels, size_t stride, const DibHeader& h, const Layout& layout, int height,
                Bitmap& bitmap, std::vector<uint8_t>* alpha) {
  const int64_t width = h.width;
  for (int64_t row = 0; row < height; ++row) {
    const uint8_t* src = pixels + size_t(row) * stride;
    // row counts in stored order and y in picture order: in a bottom-up image of height 2, row 0
    // lands on y 1.
    const int y = int(h.topDown ? row : height - 1 - row);
    Color* dst = bitmap.Row(y);
    const auto& palette = layout.palette;
    for (int64_t x = 0; x < width; ++x) {
      switch (h.bitCount) {
        case 1:
          // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
          dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
          break;
        case 4:
          dst[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
          break;
        case 8:
          dst[x] = palette[src[x]];
          break;
        case 16: {
          uint32_t v = platform::Le16(src + 2 * x);
          dst[x] = Rgb(layout.red.Of(v), layout.green.Of(v), layout.blue.Of(v));
          break;
        }
        case 24:
          dst[x] = Rgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
          break;
        case 32: {
          uint32_t v = platform::Le32(src + 4 * x);
          dst[x] = Rgb(layout.red.Of(v), layout.green.Of(v), layout.blue.Of(v));
          // Indexed by y rather than row, so the alpha order matches Icon::transparent.
          if (alpha) (*alpha)[size_t(y) * size_t(width) + size_t(x)] = src[4 * x + 3];
          break;
        }
      }
    }
  }
}

}  // namespace

std::optional<DibHeader> ReadDibHeader(std::span<const uint8_t> bytes, size_t at) {
  const platform::ByteReader in(bytes);
  auto size = in.U32(at);
  // Once the whole header is known to be present, the reads below can be dereferenced directly:
  // the core fields end at byte 12, the info fields at byte 36.
  if (!size || *size < kCoreHeaderSize || !in.Has(at, *size)) return std::nullopt;
  DibHeader h;
  h.headerSize = *size;
  if (h.headerSize == kCoreHeaderSize) {
    h.width = *in.U16(at + 4);
    h.height = int16_t(*in.U16(at + 6));
    h.bitCount = *in.U16(at + 10);
  } else {
    if (h.headerSize < kInfoHeaderSize) return std::nullopt;
    h.width = int32_t(*in.U32(at + 4));
    h.height = int32_t(*in.U32(at + 8));
    h.bitCount = *in.U16(at + 14);
    h.compression = *in.U32(at + 16);
    h.colorsUsed = *in.U32(at + 32);
  }
  // A negative height marks rows stored top first; from here on the height is a magnitude. In 64
  // bits even the lowest 32-bit value can be negated.
  h.topDown = h.height < 0;
  if (h.topDown) h.height = -h.height;
  return h;
}

std::optional<Bitmap> DecodeDib(std::span<const uint8_t> bytes, size_t headerAt, size_t pixelsAt) {
  const auto h = ReadDibHeader(bytes, headerAt);
  // The size limit comes before any pixel allocation, and the product of two 32-bit dimensions
  // fits in 64 bits.
  if (!h || h->width <= 0 || h->height <= 0 || h->width * h->height > kMaxBitmapPixels) return std::nullopt;
  const auto layout = ReadLayout(bytes, headerAt, *h);
  if (!layout) return std::nullopt;
  const size_t stride = RowBytes(h->width, h->bitCount);
  auto pixels = platform::ByteReader(bytes).Slice(pixelsAt, stride * size_t(h->height));
  if (!pixels) return std::nullopt;
  Bitmap bitmap{int(h->width), int(h->height)};
  DecodeRows(pixels->data(), stride, *h, *layout, int(h->height), bitmap, nullptr);
  return bitmap;
}

std::optional<Icon> DecodeDibIcon(std::span<const uint8_t> bytes) {
  const auto h = ReadDibHeader(bytes);
  // The stored height counts image and mask together, so 2 is the least that leaves one row; the
  // pixel limit applies to this doubled height.
  if (!h || h->width <= 0 || h->height < 2 || h->width * h->height > kMaxBitmapPixels) return std::nullopt;
  const auto layout = ReadLayout(bytes, 0, *h);
  if (!layout) return std::nullopt;
  const int height = int(h->height / 2);
  const int width = int(h->width);
  const platform::ByteReader in(bytes);
  const size_t stride = RowBytes(width, h->bitCount);
  auto colors = in.Slice(layout->afterPalette, stride * size_t(height));
  if (!colors) return std::nullopt;
  const size_t maskStride = RowBytes(width, 1);
  // Some writers leave the mask out of 32-bit images that carry alpha.
  auto mask = in.Slice(layout->afterPalette + stride * size_t(height), maskStride * size_t(height));

  Icon icon(width, height);
  std::vector<uint8_t> alpha;
  // Other depths leave the vector empty, so anyAlpha is false for them and the mask decides.
  if (h->bitCount == 32) alpha.assign(size_t(width) * size_t(height), 255);
  DecodeRows(colors->data(), stride, *h, *layout, height, icon.image, h->bitCount == 32 ? &alpha : nullptr);
  // Alpha that is zero throughout counts as unused; otherwise the whole icon would vanish.
  const bool anyAlpha = std::any_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a != 0; });
  // Past this point a missing mask implies anyAlpha, which is what allows the dereference of mask
  // in the loop.
  if (!mask && !anyAlpha) return std::nullopt;
  for (int row = 0; row < height; ++row) {
    // The mask is stored in the same row order as the colours, so it is read by row and written by
    // y.
    const int y = h->topDown ? row : height - 1 - row;
    for (int x = 0; x < width; ++x) {
      const size_t at = size_t(y) * size_t(width) + size_t(x);
      // When alpha is used the mask is ignored, even if present: alpha 127 is transparent and 128
      // opaque.
      const bool transparent = anyAlpha
                                   ? alpha[at] < 128
                                   : (((*mask)[maskStride * size_t(row) + size_t(x) / 8] >> (7 - x % 8)) & 1);
      icon.transparent[at] = transparent ? 1 : 0;
    }
  }
  return icon;
}

}  // namespace gfx
