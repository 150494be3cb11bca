#pragma once
// A 32-bit top-down bitmap: the drawing surface of every device context and of every
// custom window. Pixels are 0x00RRGGBB (GDI's COLORREF order is not used here).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

using Color = uint32_t;  // 0x00RRGGBB
// The largest bitmap that is created or decoded (128 MB of pixels).
constexpr long long kMaxBitmapPixels = 1LL << 25;
constexpr Color Rgb(uint8_t r, uint8_t g, uint8_t b) { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Color fill = 0)
      : width_(width), height_(height), pixels_(size_t(width) * height, fill) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Color At(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
  void Set(int x, int y, Color c) { pixels_[size_t(y) * width_ + x] = c; }
  Color* Row(int y) { return pixels_.data() + size_t(y) * width_; }
  const Color* Row(int y) const { return pixels_.data() + size_t(y) * width_; }
  const std::vector<Color>& Pixels() const { return pixels_; }
  std::vector<Color>& Pixels() { return pixels_; }
  void Fill(Color c) { pixels_.assign(pixels_.size(), c); }
  bool operator==(const Bitmap& o) const {
    return width_ == o.width_ && height_ == o.height_ && pixels_ == o.pixels_;
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<Color> pixels_;
};

}  // namespace gfx
