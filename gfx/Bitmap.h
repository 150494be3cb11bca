#pragma once
// A 32-bit top-down bitmap: the drawing surface of every device context and of every
// custom window. Pixels are 0x00RRGGBB (GDI's COLORREF order is not used here).
#include <cstdint>
#include <vector>

namespace gfx {

using Color = uint32_t;  // 0x00RRGGBB
constexpr Color Rgb(uint8_t r, uint8_t g, uint8_t b) { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Color fill = 0) : width_(width), height_(height), pixels_(size_t(width) * height, fill) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Color At(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
  void Set(int x, int y, Color c) { pixels_[size_t(y) * width_ + x] = c; }
  Color* Row(int y) { return pixels_.data() + size_t(y) * width_; }
  const Color* Row(int y) const { return pixels_.data() + size_t(y) * width_; }
  const std::vector<Color>& Pixels() const { return pixels_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<Color> pixels_;
};

}  // namespace gfx
