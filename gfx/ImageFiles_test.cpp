/*
 * Checks PNG encoding and decoding by round trip: seeded noise goes through the encoder, comes
 * back through the decoder or a file, and must compare equal. The icon test reads the encoded
 * bytes with libpng directly instead, so alpha is checked without the project's own decoder.
 * Damaged, empty and missing inputs must give an empty result rather than a picture.
 */
#include "gfx/ImageFiles.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <random>

namespace {

gfx::Bitmap Noise(int w, int h, unsigned seed) {
  gfx::Bitmap b(w, h);
  std::mt19937 rng(seed);
  // The mask keeps the top byte zero, leaving a plain 0xRRGGBB colour.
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

TEST(Png, IconKeepsItsTransparentPixelsClear) {
  gfx::Icon icon(5, 4);
  const gfx::Bitmap colours = Noise(5, 4, 9);
  // Pixels whose x + y is a multiple of 3 are never set, so (0, 0), (1, 2) and (3, 0) must come
  // out clear.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      if ((x + y) % 3 != 0) icon.SetOpaque(x, y, colours.At(x, y));
  const auto png = gfx::EncodePng(icon);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
  ASSERT_EQ(image.width, 5u);
  ASSERT_EQ(image.height, 4u);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      // Rows are packed: pixel (2, 1) starts at byte (5 + 2) * 4 = 28, with its alpha at 31.
      const uint8_t* p = &rgba[(size_t(y) * 5 + x) * 4];
      if (icon.IsTransparent(x, y)) {
        EXPECT_EQ(p[3], 0) << x << "," << y;
      } else {
        EXPECT_EQ(p[3], 255) << x << "," << y;
        EXPECT_EQ(gfx::Rgb(p[0], p[1], p[2]), colours.At(x, y)) << x << "," << y;
      }
    }
}

TEST(Png, FileWrittenAndReadBack) {
  // The process id keeps test runs going on at the same time out of each other's directory.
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
  // Half of the data still holds a valid signature and header, so the refusal has to come from
  // reading the pixels.
  EXPECT_FALSE(gfx::DecodePng(png.data(), png.size() / 2).has_value());
  std::vector<uint8_t> junk(100, 0x42);
  EXPECT_FALSE(gfx::DecodePng(junk.data(), junk.size()).has_value());
  EXPECT_FALSE(gfx::DecodePng(nullptr, 0).has_value());
  EXPECT_TRUE(gfx::EncodePng(gfx::Bitmap()).empty());
}

}  // namespace
