#pragma once
// Image files: BMP (1, 4, 8, 16, 24 and 32 bits, uncompressed or bit fields) and PNG.
// Decoders take bytes from outside and refuse anything malformed or larger than
// kMaxBitmapPixels with an empty result; they never read past the buffer.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/Icon.h"

namespace gfx {

std::optional<Bitmap> DecodeBmp(const uint8_t* data, size_t size);
// A 24-bit bottom-up BMP file image.
std::vector<uint8_t> EncodeBmp(const Bitmap& bitmap);

// PNG, 8-bit RGB without alpha, tuned for speed: the web front-end serves surfaces as PNG.
std::vector<uint8_t> EncodePng(const Bitmap& bitmap);
// PNG with alpha: an icon's transparent pixels stay transparent, so a page shows it on any
// background.
std::vector<uint8_t> EncodePng(const Icon& icon);
// Any PNG; transparency is composed over black.
std::optional<Bitmap> DecodePng(const uint8_t* data, size_t size);
// Any PNG as an icon: pixels at least half opaque are opaque, the others transparent.
std::optional<Icon> DecodePngIcon(const uint8_t* data, size_t size);

// Files. LoadImageFile tells BMP from PNG by the file's signature.
std::optional<Bitmap> LoadImageFile(const std::string& path);
std::optional<Bitmap> LoadBmpFile(const std::string& path);
std::optional<Bitmap> ReadPngFile(const std::string& path);
// Written to a temporary file beside the target and renamed over it.
bool WritePngFile(const std::string& path, const Bitmap& bitmap);
bool WriteBmpFile(const std::string& path, const Bitmap& bitmap);

}  // namespace gfx
