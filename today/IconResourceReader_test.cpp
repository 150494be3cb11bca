// The icon reader on program and icon files that the tests build: every image format,
// the choice of image by size, group icons by number, and malformed files refused.
#include "today/IconResourceReader.h"

#include <gtest/gtest.h>

#include "platform/TestFolder.h"
#include "today/IconDirectory.h"
#include "today/TestIconFiles.h"

namespace {

using namespace today::testing;

constexpr gfx::Color kRed = gfx::Rgb(200, 20, 20);
constexpr gfx::Color kGreen = gfx::Rgb(20, 180, 40);
constexpr gfx::Color kBlue = gfx::Rgb(30, 40, 210);

StoredImage Dib(int edge, gfx::Color color, int bits, bool alpha = false) {
  return {edge, edge, bits, DibImage(QuarterClearIcon(edge, color), bits, alpha)};
}
StoredImage Png(int edge, gfx::Color color) {
  return {edge, edge, 32, PngImage(QuarterClearIcon(edge, color))};
}

// The top-left quarter is clear and the rest has the colour, at the size asked for.
void ExpectQuarterClear(const std::optional<gfx::Icon>& icon, int edge, gfx::Color color) {
  ASSERT_TRUE(icon);
  ASSERT_EQ(icon->Width(), edge);
  ASSERT_EQ(icon->Height(), edge);
  EXPECT_TRUE(icon->IsTransparent(0, 0));
  EXPECT_TRUE(icon->IsTransparent(edge / 2 - 1, edge / 2 - 1));
  EXPECT_FALSE(icon->IsTransparent(edge - 1, 0));
  EXPECT_FALSE(icon->IsTransparent(0, edge - 1));
  EXPECT_EQ(icon->image.At(edge - 1, edge - 1), color);
  EXPECT_EQ(icon->image.At(edge - 1, 0), color);
}

TEST(IconResourceReader, DecodesEveryImageFormatFromIcoFiles) {
  struct Case {
    const char* what;
    StoredImage image;
    gfx::Color color;
  };
  // Two-colour palettes keep the 1-bit image exact; the 16-bit form is not written by
  // the icon editors we care about.
  const Case cases[] = {
      {"1 bit", Dib(16, gfx::Rgb(255, 255, 255), 1), gfx::Rgb(255, 255, 255)},
      {"4 bits", Dib(16, kRed, 4), kRed},
      {"8 bits", Dib(32, kGreen, 8), kGreen},
      {"24 bits", Dib(16, kBlue, 24), kBlue},
      {"32 bits with mask", Dib(16, kRed, 32), kRed},
      {"32 bits with alpha", Dib(32, kGreen, 32, true), kGreen},
      {"PNG", Png(32, kBlue), kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = IcoFile({c.image});
    ExpectQuarterClear(today::ReadIconResource(file, 0, c.image.width), c.image.width, c.color);
    EXPECT_FALSE(today::ReadIconResource(file, 1, c.image.width)) << "an icon file holds identifier 0 only";
  }
}

TEST(IconResourceReader, ChoosesTheImageThatSuitsTheSize) {
  // Red 16, green 32 (two depths: the deeper one wins), blue 48.
  const auto ico =
      IcoFile({Dib(32, kRed, 4), Dib(16, kRed, 24), Dib(32, kGreen, 32, true), Dib(48, kBlue, 24)});
  struct Case {
    int size;
    gfx::Color color;
  };
  for (const Case& c : {Case{16, kRed}, Case{32, kGreen}, Case{20, kGreen}, Case{40, kBlue}, Case{64, kBlue},
                        Case{8, kRed}}) {
    SCOPED_TRACE(c.size);
    ExpectQuarterClear(today::ReadIconResource(ico, 0, c.size), c.size, c.color);
  }
  const std::vector<today::IconDirectoryEntry> entries = *today::ParseIcoFile(ico);
  EXPECT_EQ(today::IconEntryPreference(entries, 32), (std::vector<size_t>{2, 0, 3, 1}));
  EXPECT_EQ(today::IconEntryPreference(entries, 100), (std::vector<size_t>{3, 2, 0, 1}));
}

TEST(IconResourceReader, FindsGroupIconsOfProgramsByNumber) {
  for (bool pe32Plus : {false, true}) {
    SCOPED_TRACE(pe32Plus ? "64 bits" : "32 bits");
    const std::vector<StoredImage> red = {Dib(16, kRed, 8), Dib(32, kRed, 32, true)};
    const std::vector<StoredImage> green = {Png(32, kGreen), Dib(16, kGreen, 24)};
    const std::vector<StoredImage> blue = {Dib(16, kBlue, 4)};
    std::vector<PeResource> resources;
    const auto addGroup = [&](uint32_t id, bool named, const std::vector<StoredImage>& images,
                              uint16_t first) {
      for (size_t i = 0; i < images.size(); ++i)
        resources.push_back({today::kResourceTypeIcon, uint32_t(first + i), false, images[i].bytes});
      resources.push_back({today::kResourceTypeGroupIcon, id, named, GroupIconResource(images, first)});
    };
    addGroup(0, true, blue, 1);  // a named group comes first in the directory
    addGroup(102, false, red, 10);
    addGroup(7, false, green, 20);
    const auto pe = PeFile(resources, pe32Plus);

    struct Case {
      int id, size;
      std::optional<gfx::Color> color;
    };
    for (const Case& c : {Case{0, 16, kBlue}, Case{102, 16, kRed}, Case{102, 32, kRed}, Case{7, 32, kGreen},
                          Case{7, 16, kGreen}, Case{7, 24, kGreen}, Case{8, 16, std::nullopt},
                          Case{10, 16, std::nullopt}, Case{-1, 16, std::nullopt}}) {
      SCOPED_TRACE(testing::Message() << "id " << c.id << " size " << c.size);
      auto icon = today::ReadIconResource(pe, c.id, c.size);
      if (c.color)
        ExpectQuarterClear(icon, c.size, *c.color);
      else
        EXPECT_FALSE(icon);
    }
    EXPECT_EQ(today::IconResourceIds(pe), (std::vector<int>{102, 7}));
  }
}

TEST(IconResourceReader, RefusesMalformedFilesWithoutReadingPastThem) {
  const auto pe = PeWithGroupIcon(5, {Dib(16, kRed, 8)}, 1);
  const auto ico = IcoFile({Dib(16, kRed, 24)});
  ASSERT_TRUE(today::ReadIconResource(pe, 5, 16));
  ASSERT_TRUE(today::ReadIconResource(ico, 0, 16));
  // Every cut-off form of both files (the reader gets exactly those bytes, so a read past
  // them shows under the sanitizers), and a few damaged fields.
  for (const auto* file : {&pe, &ico})
    for (size_t n = 0; n < file->size(); ++n) {
      std::vector<uint8_t> cut(file->begin(), file->begin() + long(n));
      EXPECT_FALSE(today::ReadIconResource(cut, file == &pe ? 5 : 0, 16)) << n;
    }
  auto badMagic = pe;
  badMagic[0x40 + 24] = 0x99;  // optional header magic
  auto huge = ico;
  Put32(huge, 6 + 8, 0x7FFFFFFF);  // image size beyond the file
  auto wide = ico;
  Put32(wide, 22 + 4, 100000);  // bitmap width
  for (const auto* file : {&badMagic, &huge, &wide}) EXPECT_FALSE(today::ReadIconResource(*file, 0, 16));
  EXPECT_FALSE(today::ReadIconResource(ico, 0, 0));
  EXPECT_FALSE(today::ReadIconResource(ico, 0, 257));
  EXPECT_TRUE(today::IconResourceIds(badMagic).empty());
}

TEST(IconResourceReader, LoadsFromFiles) {
  platform::TestFolder folder;
  const auto path = folder.Path() / "app.exe";
  const auto pe = PeWithGroupIcon(3, {Dib(32, kGreen, 24)}, 1);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fwrite(pe.data(), 1, pe.size(), f);
  std::fclose(f);
  ExpectQuarterClear(today::LoadIconResource(path, 3, 32), 32, kGreen);
  ExpectQuarterClear(today::LoadIconResource(path, 0, 16), 16, kGreen);
  EXPECT_FALSE(today::LoadIconResource(folder.Path() / "missing.exe", 0, 16));
  EXPECT_FALSE(today::LoadIconResource(folder.Path(), 0, 16));
}

}  // namespace
