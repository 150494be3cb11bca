// PNG through libpng's simplified interface, which reports every error as a result
// (no long jumps through our frames).
#include <png.h>

#include <cstring>

#include "gfx/ImageFiles.h"

namespace gfx {

namespace {

// One pixel is `channels` bytes: red, green, blue, then alpha when there are four.
std::vector<uint8_t> WritePng(int w, int h, png_uint_32 format, const std::vector<uint8_t>& pixels) {
  png_image image;
  // libpng expects this structure zeroed, with its version set, before the first call that uses
  // it.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = format;
  image.flags = PNG_IMAGE_FLAG_FAST;
  // The macro works out an upper bound from the width, height and format, so those must be set
  // first. The write call then changes size to the bytes really used, and the buffer is cut to
  // that.
  std::vector<uint8_t> png(PNG_IMAGE_PNG_SIZE_MAX(image));
  png_alloc_size_t size = png.size();
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  png.resize(size);
  return png;
}

// Returns the position after the three bytes, so callers can chain pixels: 0x204060 is written as
// 0x20, 0x40, 0x60.
uint8_t* PutRgb(uint8_t* out, Color c) {
  *out++ = uint8_t(c >> 16);
  *out++ = uint8_t(c >> 8);
  *out++ = uint8_t(c);
  return out;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Bitmap& bitmap) {
  const int w = bitmap.Width(), h = bitmap.Height();
  if (w <= 0 || h <= 0) return {};
  // Widening w first makes the whole product size_t arithmetic instead of int.
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  uint8_t* out = rgb.data();
  // Pixels go out in storage order, and DecodePng fills them back in the same order.
  for (Color c : bitmap.Pixels()) out = PutRgb(out, c);
  return WritePng(w, h, PNG_FORMAT_RGB, rgb);
}

std::vector<uint8_t> EncodePng(const Icon& icon) {
  const int w = icon.Width(), h = icon.Height();
  if (w <= 0 || h <= 0) return {};
  std::vector<uint8_t> rgba(size_t(w) * h * 4);
  uint8_t* out = rgba.data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool clear = icon.IsTransparent(x, y);
      // Clear pixels are written as black with alpha 0, so a colour the icon may hold beneath them
      // does not reach the file.
      out = PutRgb(out, clear ? Color(0) : icon.image.At(x, y));
      *out++ = clear ? 0 : 255;
    }
  return WritePng(w, h, PNG_FORMAT_RGBA, rgba);
}

namespace {

// Reads the whole picture in `format` (4 bytes a pixel for RGBA, 3 for RGB); nullopt for
// a malformed picture or one above kMaxBitmapPixels, checked before anything is decoded.
std::optional<std::vector<uint8_t>> ReadPng(const uint8_t* data, size_t size, png_uint_32 format, int& width,
                                            int& height) {
  // The PNG signature alone takes eight bytes, so shorter input cannot be a picture.
  if (!data || size < 8) return std::nullopt;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return std::nullopt;
  // Only the header has been read here, so the limit applies before the pixel buffer is allocated.
  // The product is formed in long long because 32 bits would wrap: 65536 x 65536 would come out as
  // 0.
  if (image.width == 0 || image.height == 0 || (long long)image.width * image.height > kMaxBitmapPixels) {
    png_image_free(&image);
    return std::nullopt;
  }
  // Beginning the read fills in the file's own format, so the wanted one must be set afterwards
  // and before PNG_IMAGE_SIZE, which depends on it.
  image.format = format;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // When RGB is asked for and the file has alpha, libpng blends the picture onto this colour.
  png_color black{0, 0, 0};
  if (!png_image_finish_read(&image, &black, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  width = int(image.width), height = int(image.height);
  return pixels;
}

}  // namespace

std::optional<Bitmap> DecodePng(const uint8_t* data, size_t size) {
  int w = 0, h = 0;
  auto rgb = ReadPng(data, size, PNG_FORMAT_RGB, w, h);
  if (!rgb) return std::nullopt;
  Bitmap bitmap(w, h);
  const uint8_t* in = rgb->data();
  for (Color& c : bitmap.Pixels()) {
    c = Rgb(in[0], in[1], in[2]);
    in += 3;
  }
  return bitmap;
}

std::optional<Icon> DecodePngIcon(const uint8_t* data, size_t size) {
  int w = 0, h = 0;
  auto rgba = ReadPng(data, size, PNG_FORMAT_RGBA, w, h);
  if (!rgba) return std::nullopt;
  Icon icon(w, h);
  const uint8_t* in = rgba->data();
  // An icon pixel is either clear or opaque, so alpha is cut at 128: 127 stays transparent, while
  // 128 becomes opaque with its colour unchanged.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, in += 4)
      if (in[3] >= 128) icon.SetOpaque(x, y, Rgb(in[0], in[1], in[2]));
  return icon;
}

}  // namespace gfx
