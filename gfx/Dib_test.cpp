#include "gfx/Dib.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/ImageFiles.h"

namespace {

void Put(std::vector<uint8_t>& v, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) v.push_back(uint8_t(value >> (8 * i)));
}

// A 2 x 2 icon image in the icon form: info header of doubled height, then for 16 bits
// with bit fields the three masks, the bottom-up pixels and, unless left out, the AND mask
// (top-left pixel transparent).
struct IconSpec {
  int bits;
  uint32_t compression = 0;
  std::vector<uint32_t> pixels;  // bottom row first, as stored
  bool withMask = true;
  std::vector<uint32_t> masks = {};
};

std::vector<uint8_t> IconDib(const IconSpec& spec) {
  std::vector<uint8_t> d;
  Put(d, 40, 4), Put(d, 2, 4), Put(d, 4, 4), Put(d, 1, 2), Put(d, uint32_t(spec.bits), 2);
  Put(d, spec.compression, 4);
  for (int i = 0; i < 5; ++i) Put(d, 0, 4);
  for (uint32_t m : spec.masks) Put(d, m, 4);
  const int bytesPerPixel = spec.bits / 8;
  for (int row = 0; row < 2; ++row) {
    size_t start = d.size();
    for (int x = 0; x < 2; ++x) Put(d, spec.pixels[size_t(row) * 2 + size_t(x)], bytesPerPixel);
    while ((d.size() - start) % 4) d.push_back(0);
  }
  if (spec.withMask) {
    Put(d, 0, 4);     // bottom row: opaque
    Put(d, 0x80, 4);  // top row: the left pixel is clear
  }
  return d;
}

TEST(Dib, IconsTakeTransparencyFromTheirMaskOrTheirAlpha) {
  const gfx::Color red = gfx::Rgb(255, 0, 0), green = gfx::Rgb(0, 255, 0);
  struct Case {
    const char* what;
    IconSpec spec;
    bool decodes;
    bool topLeftClear, topRightClear;
  } cases[] = {
      {"24 bits with mask", {24, 0, {0x00FF00, 0x00FF00, 0xFF0000, 0x00FF00}}, true, true, false},
      {"24 bits without mask", {24, 0, {0x00FF00, 0x00FF00, 0xFF0000, 0x00FF00}, false}, false, false, false},
      {"32 bits, alpha unused: the mask",
       {32, 0, {0x00FF00, 0x00FF00, 0xFF0000, 0x00FF00}},
       true,
       true,
       false},
      {"32 bits, alpha over the mask",
       {32, 0, {0xFF00FF00, 0xFF00FF00, 0xFFFF0000, 0x1000FF00}},
       true,
       false,
       true},
      {"32 bits, alpha and no mask",
       {32, 0, {0xFF00FF00, 0xFF00FF00, 0x00FF0000, 0xFF00FF00}, false},
       true,
       true,
       false},
      {"16 bits 565 in bit fields",
       {16, 3, {0x07E0, 0x07E0, 0xF800, 0x07E0}, true, {0xF800, 0x07E0, 0x001F}},
       true,
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto dib = IconDib(c.spec);
    const auto icon = gfx::DecodeDibIcon(dib);
    ASSERT_EQ(icon.has_value(), c.decodes);
    if (!icon) continue;
    ASSERT_EQ(icon->Width(), 2);
    ASSERT_EQ(icon->Height(), 2);
    EXPECT_EQ(icon->image.At(0, 0), red);  // stored last row first: the top row is the second
    EXPECT_EQ(icon->image.At(1, 0), green);
    EXPECT_EQ(icon->image.At(0, 1), green);
    EXPECT_EQ(icon->IsTransparent(0, 0), c.topLeftClear);
    EXPECT_EQ(icon->IsTransparent(1, 0), c.topRightClear);
    EXPECT_FALSE(icon->IsTransparent(0, 1));
    EXPECT_FALSE(icon->IsTransparent(1, 1));
  }
}

TEST(Dib, RefusesHeadersAndPalettesThatDoNotFit) {
  const auto good = IconDib({8, 0, {1, 1, 1, 1}});
  ASSERT_FALSE(gfx::DecodeDibIcon(good).has_value()) << "an 8-bit image needs its palette";
  auto paletted = good;
  std::vector<uint8_t> palette(256 * 4, 0);
  paletted.insert(paletted.begin() + 40, palette.begin(), palette.end());
  ASSERT_TRUE(gfx::DecodeDibIcon(paletted).has_value());
  EXPECT_FALSE(gfx::ReadDibHeader(std::vector<uint8_t>(good.begin(), good.begin() + 39)).has_value());
  auto badSize = good;
  badSize[0] = 20;  // neither the core nor an info header
  EXPECT_FALSE(gfx::ReadDibHeader(badSize).has_value());
  auto rle = paletted;
  rle[16] = 1;
  EXPECT_FALSE(gfx::DecodeDibIcon(rle).has_value());
  auto cut = paletted;
  cut.resize(40 + 256 * 4 + 4);  // the pixels' second row missing
  EXPECT_FALSE(gfx::DecodeDibIcon(cut).has_value());
}

}  // namespace
