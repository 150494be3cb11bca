#include "gfx/ImageFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

namespace {

gfx::Bitmap Noise(int w, int h, unsigned seed) {
  gfx::Bitmap b(w, h);
  std::mt19937 rng(seed);
  for (auto& p : b.Pixels()) p = rng() & 0xFFFFFF;
  return b;
}

TEST(Png, EncodedSurfaceDecodesToTheSamePixels) {
  for (auto [w, h] : {std::pair{240, 320}, {1, 1}, {7, 3}}) {
    const gfx::Bitmap b = Noise(w, h, unsigned(w * h));
    const auto png = gfx::EncodePng(b);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    auto back = gfx::DecodePng(png.data(), png.size());
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == b);
  }
}

TEST(Png, FileWrittenAndReadBack) {
  const auto dir = std::filesystem::temp_directory_path() / ("gfx_png_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "surface.png").string();
  const gfx::Bitmap b = Noise(31, 17, 3);
  ASSERT_TRUE(gfx::WritePngFile(path, b));
  auto back = gfx::ReadPngFile(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(*back == b);
  auto viaLoad = gfx::LoadImageFile(path);
  ASSERT_TRUE(viaLoad.has_value());
  EXPECT_TRUE(*viaLoad == b);
  EXPECT_FALSE(gfx::WritePngFile((dir / "missing" / "x.png").string(), b));
  EXPECT_FALSE(gfx::ReadPngFile((dir / "nothing.png").string()).has_value());
  std::filesystem::remove_all(dir);
}

TEST(Png, GarbageAndTruncationAreRefused) {
  const auto png = gfx::EncodePng(Noise(16, 16, 1));
  EXPECT_FALSE(gfx::DecodePng(png.data(), png.size() / 2).has_value());
  std::vector<uint8_t> junk(100, 0x42);
  EXPECT_FALSE(gfx::DecodePng(junk.data(), junk.size()).has_value());
  EXPECT_FALSE(gfx::DecodePng(nullptr, 0).has_value());
  EXPECT_TRUE(gfx::EncodePng(gfx::Bitmap()).empty());
}

}  // namespace
