#include "today/IconImageDecoder.h"

#include <algorithm>
#include <vector>

#include "gfx/ImageFiles.h"
#include "today/ByteReader.h"

namespace today {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

size_t RowBytes(int width, int bits) { return ((size_t(width) * bits + 31) / 32) * 4; }

std::optional<gfx::Icon> DecodeDib(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  auto headerSize = in.U32(0), rawWidth = in.U32(4), rawHeight = in.U32(8);
  auto bits = in.U16(14);
  auto compression = in.U32(16), colorsUsed = in.U32(32);
  if (!headerSize || *headerSize < 40 || !rawWidth || !rawHeight || !bits || !compression || !colorsUsed)
    return std::nullopt;
  const int width = int32_t(*rawWidth);
  const int doubledHeight = int32_t(*rawHeight);
  // The stored height covers the image and its mask; a top-down (negative) icon is refused
  // as the icon formats never write one.
  if (width < 1 || width > kMaxIconEdge || doubledHeight < 2 || doubledHeight > 2 * kMaxIconEdge)
    return std::nullopt;
  const int height = doubledHeight / 2;
  const int bitCount = *bits;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return std::nullopt;
  if (*compression != kBiRgb && !(*compression == kBiBitfields && (bitCount == 16 || bitCount == 32)))
    return std::nullopt;

  size_t offset = *headerSize;
  if (*compression == kBiBitfields && *headerSize == 40) offset += 12;  // masks after the header
  std::vector<gfx::Color> palette;
  if (bitCount <= 8) {
    const size_t count =
        *colorsUsed ? std::min<size_t>(*colorsUsed, size_t(1) << bitCount) : size_t(1) << bitCount;
    auto table = in.Slice(offset, 4 * count);
    if (!table) return std::nullopt;
    for (size_t i = 0; i < count; ++i)
      palette.push_back(gfx::Rgb((*table)[4 * i + 2], (*table)[4 * i + 1], (*table)[4 * i]));
    offset += 4 * count;
    palette.resize(size_t(1) << bitCount, gfx::Rgb(0, 0, 0));
  }
  const size_t colorStride = RowBytes(width, bitCount);
  auto colors = in.Slice(offset, colorStride * height);
  if (!colors) return std::nullopt;
  const size_t maskStride = RowBytes(width, 1);
  // Some writers leave the mask out of 32-bit images that carry alpha.
  auto mask = in.Slice(offset + colorStride * height, maskStride * height);

  gfx::Icon icon(width, height);
  bool anyAlpha = false;
  std::vector<uint8_t> alpha(size_t(width) * height, 255);
  for (int row = 0; row < height; ++row) {
    const uint8_t* line = colors->data() + colorStride * row;
    const int y = height - 1 - row;  // bottom-up
    for (int x = 0; x < width; ++x) {
      gfx::Color c;
      switch (bitCount) {
        case 1:
          c = palette[(line[x / 8] >> (7 - x % 8)) & 1];
          break;
        case 4:
          c = palette[(line[x / 2] >> (x % 2 ? 0 : 4)) & 0xF];
          break;
        case 8:
          c = palette[line[x]];
          break;
        case 16: {
          const unsigned v = line[2 * x] | line[2 * x + 1] << 8;
          c = gfx::Rgb(uint8_t((v >> 10 & 31) * 255 / 31), uint8_t((v >> 5 & 31) * 255 / 31),
                       uint8_t((v & 31) * 255 / 31));
          break;
        }
        case 24:
          c = gfx::Rgb(line[3 * x + 2], line[3 * x + 1], line[3 * x]);
          break;
        default:
          c = gfx::Rgb(line[4 * x + 2], line[4 * x + 1], line[4 * x]);
          alpha[size_t(y) * width + x] = line[4 * x + 3];
          anyAlpha = anyAlpha || line[4 * x + 3] != 0;
          break;
      }
      icon.image.Set(x, y, c);
    }
  }
  if (!mask && !(bitCount == 32 && anyAlpha)) return std::nullopt;
  for (int row = 0; row < height; ++row) {
    const int y = height - 1 - row;
    for (int x = 0; x < width; ++x) {
      bool transparent;
      if (bitCount == 32 && anyAlpha)
        transparent = alpha[size_t(y) * width + x] < 128;
      else
        transparent = ((*mask)[maskStride * row + x / 8] >> (7 - x % 8)) & 1;
      icon.transparent[size_t(y) * width + x] = transparent ? 1 : 0;
    }
  }
  return icon;
}

}  // namespace

std::optional<gfx::Icon> DecodeIconImage(std::span<const uint8_t> bytes) {
  if (bytes.size() >= 8 && std::equal(kPngSignature, kPngSignature + 8, bytes.begin())) {
    // The size from the header, checked before anything is decoded (IHDR comes first).
    if (bytes.size() < 24) return std::nullopt;
    const auto bigEndian = [&](size_t at) {
      return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
             bytes[at + 3];
    };
    if (bigEndian(16) > kMaxIconEdge || bigEndian(20) > kMaxIconEdge) return std::nullopt;
    auto icon = gfx::DecodePngIcon(bytes.data(), bytes.size());
    if (!icon || icon->Width() > kMaxIconEdge || icon->Height() > kMaxIconEdge) return std::nullopt;
    return icon;
  }
  return DecodeDib(bytes);
}

}  // namespace today
