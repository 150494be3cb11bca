/*
 * Checks reading and writing of BMP files against a small picture whose pixels are known. MakeBmp
 * builds a file in memory from a BmpSpec without calling the program's own encoder, so an error
 * shared by encoder and decoder cannot hide. One test decodes a range of layouts and compares each
 * pixel, another alters or cuts one good file and expects refusals, and the last goes through
 * files on disk, including a write and a read back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "gfx/GdiObjects.h"
#include "gfx/ImageFiles.h"

namespace {

// A 5 x 3 picture with colours from a 4-entry palette.
const gfx::Color kPalette[4] = {0x000000, 0xFF0000, 0x00FF00, 0xFFFFFF};
// Palette indices, top line first. The first and last lines differ, so a picture decoded upside
// down fails the comparison.
const int kIndex[3][5] = {{0, 1, 2, 3, 1}, {3, 3, 0, 0, 2}, {1, 0, 1, 0, 3}};

// The cases below fill this by position, so the order of the fields matters: {8, 0, true} is 8
// bits, uncompressed, top-down.
struct BmpSpec {
  int bpp;
  uint32_t compression = 0;
  bool topDown = false;
  bool coreHeader = false;
  // Red, green, blue; used only when compression is 3.
  uint32_t masks[3] = {0, 0, 0};
};

// Appends the low byte first: the value 40 in 4 bytes becomes 28 00 00 00 in hex.
void Put(std::vector<uint8_t>& v, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) v.push_back(uint8_t(value >> (8 * i)));
}

// Does the reverse of the decoder's channel scaling by keeping the top bits of each colour byte:
// 0xFF under mask 0x07E0 becomes 63 << 5. Each mask must have a set bit, or the search for the
// lowest one has no end. The picture's channels are all 0 or 255, so narrow fields lose nothing
// and exact comparison works.
uint32_t Pack(gfx::Color c, const uint32_t masks[3]) {
  auto place = [](uint8_t v, uint32_t mask) {
    int shift = 0, bits = 0;
    while (!((mask >> shift) & 1)) ++shift;
    while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) ++bits;
    return (uint32_t(v) >> (8 - std::min(bits, 8))) << shift;
  };
  return place(uint8_t(c >> 16), masks[0]) | place(uint8_t(c >> 8), masks[1]) | place(uint8_t(c), masks[2]);
}

// Writes the picture in the given layout, the way other programs write BMP files.
std::vector<uint8_t> MakeBmp(const BmpSpec& s) {
  const int w = 5, h = 3;
  std::vector<uint8_t> header, palette, pixels;
  const int paletteCount = s.bpp <= 8 ? (1 << s.bpp) : 0;
  for (int i = 0; i < paletteCount; ++i) {
    // Entries past the fourth get a colour that the picture does not contain, so a wrong index
    // shows up.
    gfx::Color c = i < 4 ? kPalette[i] : 0x123456;
    palette.push_back(uint8_t(c)), palette.push_back(uint8_t(c >> 8)), palette.push_back(uint8_t(c >> 16));
    if (!s.coreHeader) palette.push_back(0);
  }
  // The masks sit directly after the 40-byte header, where the palette would be. Putting them in
  // this vector also makes the pixel offset count them.
  if (s.compression == 3)
    Put(palette, s.masks[0], 4), Put(palette, s.masks[1], 4), Put(palette, s.masks[2], 4);
  const int stride = ((w * s.bpp + 31) / 32) * 4;
  for (int r = 0; r < h; ++r) {
    const int y = s.topDown ? r : h - 1 - r;
    std::vector<uint8_t> row(size_t(stride), 0);
    for (int x = 0; x < w; ++x) {
      const int idx = kIndex[y][x];
      const gfx::Color c = kPalette[idx];
      switch (s.bpp) {
        case 1:
          // One bit holds only the lowest bit of the index, so 2 is stored as 0 and 3 as 1; the
          // decoding test expects the same reduction.
          row[size_t(x / 8)] |= uint8_t((idx & 1) << (7 - x % 8));
          break;
        case 4:
          row[size_t(x / 2)] |= uint8_t(idx << (x % 2 ? 0 : 4));
          break;
        case 8:
          row[size_t(x)] = uint8_t(idx);
          break;
        case 16: {
          static const uint32_t k555[3] = {0x7C00, 0x03E0, 0x001F};
          uint32_t v = Pack(c, s.compression == 3 ? s.masks : k555);
          row[size_t(2 * x)] = uint8_t(v), row[size_t(2 * x + 1)] = uint8_t(v >> 8);
          break;
        }
        case 24:
          row[size_t(3 * x)] = uint8_t(c), row[size_t(3 * x + 1)] = uint8_t(c >> 8),
                         row[size_t(3 * x + 2)] = uint8_t(c >> 16);
          break;
        case 32: {
          static const uint32_t k888[3] = {0xFF0000, 0xFF00, 0xFF};
          uint32_t v = Pack(c, s.compression == 3 ? s.masks : k888);
          for (int b = 0; b < 4; ++b) row[size_t(4 * x + b)] = uint8_t(v >> (8 * b));
          break;
        }
      }
    }
    pixels.insert(pixels.end(), row.begin(), row.end());
  }
  if (s.coreHeader) {
    Put(header, 12, 4), Put(header, w, 2), Put(header, h, 2), Put(header, 1, 2),
        Put(header, uint32_t(s.bpp), 2);
  } else {
    // A negative height marks the file as top-down.
    Put(header, 40, 4), Put(header, w, 4), Put(header, uint32_t(s.topDown ? -h : h), 4), Put(header, 1, 2);
    Put(header, uint32_t(s.bpp), 2), Put(header, s.compression, 4), Put(header, uint32_t(pixels.size()), 4);
    // The last two zeros are the colour counts; zero asks the reader to assume the full palette
    // for the depth.
    Put(header, 2835, 4), Put(header, 2835, 4), Put(header, 0, 4), Put(header, 0, 4);
  }
  std::vector<uint8_t> file = {'B', 'M'};
  // With 8 bits this is 14 + 40 + 1024 = 1078.
  const uint32_t off = uint32_t(14 + header.size() + palette.size());
  Put(file, uint32_t(off + pixels.size()), 4), Put(file, 0, 4), Put(file, off, 4);
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), palette.begin(), palette.end());
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

TEST(Bmp, DecodesEveryDepthAndLayout) {
  struct Case {
    const char* name;
    BmpSpec spec;
    bool twoColours;
  };
  const Case cases[] = {
      {"1 bit", {1}, true},
      {"4 bits", {4}, false},
      {"8 bits", {8}, false},
      {"8 bits top-down", {8, 0, true}, false},
      {"8 bits core header", {8, 0, false, true}, false},
      {"16 bits 555", {16}, false},
      {"16 bits 565 fields", {16, 3, false, false, {0xF800, 0x07E0, 0x001F}}, false},
      {"24 bits", {24}, false},
      {"24 bits top-down", {24, 0, true}, false},
      {"32 bits", {32}, false},
      {"32 bits fields", {32, 3, false, false, {0xFF000000, 0x00FF0000, 0x0000FF00}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = MakeBmp(c.spec);
    auto bmp = gfx::DecodeBmp(file.data(), file.size());
    ASSERT_TRUE(bmp.has_value());
    ASSERT_EQ(bmp->Width(), 5);
    ASSERT_EQ(bmp->Height(), 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        // At 1 bit only palette entries 0 and 1 exist, so the expected index is reduced as in
        // MakeBmp.
        const int idx = c.twoColours ? (kIndex[y][x] & 1) : kIndex[y][x];
        EXPECT_EQ(bmp->At(x, y), kPalette[idx]) << x << "," << y;
      }
  }
}

TEST(Bmp, RefusesDamagedFiles) {
  const auto good = MakeBmp({8});
  // Works on a copy, so each case differs from the good file in one byte only. Byte 21 is the top
  // byte of the width, which becomes 0x40000005. Byte 10 is the low byte of the pixel offset,
  // which grows from 1078 to 1279 in a file of 1102 bytes.
  auto damaged = [&](size_t at, uint8_t value) {
    auto f = good;
    f[at] = value;
    return f;
  };
  const std::vector<std::vector<uint8_t>> bad = {
      {},
      std::vector<uint8_t>(good.begin(), good.begin() + 20),  // cut in the header
      std::vector<uint8_t>(good.begin(), good.end() - 3),     // cut in the pixels
      damaged(0, 'X'),                                        // not "BM"
      damaged(28, 7),                                         // 7 bits per pixel
      damaged(30, 1),                                         // run-length compression
      damaged(14, 13),                                        // unknown header size
      damaged(21, 0x40),                                      // huge width
      damaged(10, 0xFF),                                      // pixel offset past the end
  };
  for (size_t i = 0; i < bad.size(); ++i)
    EXPECT_FALSE(gfx::DecodeBmp(bad[i].data(), bad[i].size()).has_value()) << i;
}

TEST(Bmp, FileLoadsIntoABitmapObjectAndRoundTrips) {
  // The process id keeps test runs at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("gfx_bmp_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "picture.bmp").string();
  {
    const auto file = MakeBmp({4});
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  }
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadFromFile(path));
  BITMAP info;
  bitmap.GetBitmap(&info);
  EXPECT_EQ(info.bmWidth, 5);
  EXPECT_EQ(bitmap.Pixels()->At(1, 0), kPalette[1]);
  // Written as 24 bits and read back unchanged.
  const std::string copy = (dir / "copy.bmp").string();
  ASSERT_TRUE(gfx::WriteBmpFile(copy, *bitmap.Pixels()));
  auto back = gfx::LoadBmpFile(copy);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(*back == *bitmap.Pixels());
  EXPECT_FALSE(bitmap.LoadFromFile((dir / "none.bmp").string()));
  EXPECT_TRUE(bitmap.IsValid());  // a failed load keeps what was there
  std::filesystem::remove_all(dir);
}

}  // namespace
