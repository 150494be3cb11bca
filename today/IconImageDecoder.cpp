#include "today/IconImageDecoder.h"

#include <algorithm>

#include "gfx/Dib.h"
#include "gfx/ImageFiles.h"

namespace today {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The icon formats never write a top-down image, nor one that needs a core header.
std::optional<gfx::Icon> DecodeIconDib(std::span<const uint8_t> bytes) {
  const auto header = gfx::ReadDibHeader(bytes);
  // The stored height covers the image and its mask.
  if (!header || header->headerSize < 40 || header->topDown || header->width < 1 ||
      header->width > kMaxIconEdge || header->height < 2 || header->height > 2 * kMaxIconEdge)
    return std::nullopt;
  return gfx::DecodeDibIcon(bytes);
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
  return DecodeIconDib(bytes);
}

}  // namespace today
