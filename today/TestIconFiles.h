#pragma once
// Small icon files built by the tests: icon images (bitmaps with their masks, or PNG),
// .ico files and PE files with a resource directory that holds group icons.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gfx/Icon.h"
#include "gfx/ImageFiles.h"
#include "today/PeResources.h"

namespace today::testing {

inline void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  if (out.size() < at + 2) out.resize(at + 2);
  out[at] = uint8_t(v), out[at + 1] = uint8_t(v >> 8);
}
inline void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  Put16(out, at, v & 0xFFFF);
  Put16(out, at + 2, v >> 16);
}
inline void Append16(std::vector<uint8_t>& out, uint32_t v) { Put16(out, out.size(), v); }
inline void Append32(std::vector<uint8_t>& out, uint32_t v) { Put32(out, out.size(), v); }

// An icon of one colour, with its top-left quarter transparent: enough to tell the colour
// and the mask apart in a test.
inline gfx::Icon QuarterClearIcon(int edge, gfx::Color color) {
  gfx::Icon icon(edge, edge);
  for (int y = 0; y < edge; ++y)
    for (int x = 0; x < edge; ++x)
      if (x >= edge / 2 || y >= edge / 2) icon.SetOpaque(x, y, color);
  return icon;
}

// A bottom-up bitmap image of `bits` (1, 4, 8, 24 or 32) with its AND mask (or, with
// alphaInstead, 32 bits whose alpha says what is clear and a mask that clears nothing). Paletted
// images use a palette of the icon's distinct colours (black first).
inline std::vector<uint8_t> DibImage(const gfx::Icon& icon, int bits, bool alphaInstead = false) {
  const int w = icon.Width(), h = icon.Height();
  std::vector<uint8_t> out;
  Append32(out, 40);
  Append32(out, uint32_t(w));
  Append32(out, uint32_t(2 * h));
  Append16(out, 1);
  Append16(out, uint32_t(bits));
  for (int i = 0; i < 6; ++i) Append32(out, 0);
  std::vector<gfx::Color> palette;
  if (bits <= 8) {
    palette.push_back(gfx::Rgb(0, 0, 0));
    for (gfx::Color c : icon.image.Pixels())
      if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
    palette.resize(size_t(1) << bits, gfx::Rgb(0, 0, 0));
    for (gfx::Color c : palette) {
      out.push_back(uint8_t(c)), out.push_back(uint8_t(c >> 8)), out.push_back(uint8_t(c >> 16)),
          out.push_back(0);
    }
  }
  const size_t stride = ((size_t(w) * bits + 31) / 32) * 4;
  for (int y = h - 1; y >= 0; --y) {
    std::vector<uint8_t> row(stride, 0);
    for (int x = 0; x < w; ++x) {
      const gfx::Color c = icon.image.At(x, y);
      const size_t index =
          bits <= 8 ? size_t(std::find(palette.begin(), palette.end(), c) - palette.begin()) : 0;
      switch (bits) {
        case 1:
          row[x / 8] |= uint8_t(index << (7 - x % 8));
          break;
        case 4:
          row[x / 2] |= uint8_t(index << (x % 2 ? 0 : 4));
          break;
        case 8:
          row[x] = uint8_t(index);
          break;
        case 24:
          row[3 * x] = uint8_t(c), row[3 * x + 1] = uint8_t(c >> 8), row[3 * x + 2] = uint8_t(c >> 16);
          break;
        default:
          row[4 * x] = uint8_t(c), row[4 * x + 1] = uint8_t(c >> 8), row[4 * x + 2] = uint8_t(c >> 16);
          // Without alpha the fourth byte is 0 everywhere, as in icons of before alpha.
          row[4 * x + 3] = !alphaInstead || icon.IsTransparent(x, y) ? 0 : 255;
          break;
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  const size_t maskStride = ((size_t(w) + 31) / 32) * 4;
  for (int y = h - 1; y >= 0; --y) {
    std::vector<uint8_t> row(maskStride, 0);
    // With alpha, the mask says "opaque" everywhere, so a reader that ignores the alpha
    // channel is caught.
    for (int x = 0; x < w; ++x)
      if (!alphaInstead && icon.IsTransparent(x, y)) row[x / 8] |= uint8_t(1 << (7 - x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

inline std::vector<uint8_t> PngImage(const gfx::Icon& icon) { return gfx::EncodePng(icon); }

struct StoredImage {
  int width, height, bits;
  std::vector<uint8_t> bytes;
};

inline std::vector<uint8_t> IcoFile(const std::vector<StoredImage>& images) {
  std::vector<uint8_t> out;
  Append16(out, 0);
  Append16(out, 1);
  Append16(out, uint32_t(images.size()));
  size_t offset = 6 + 16 * images.size();
  for (const StoredImage& image : images) {
    out.push_back(uint8_t(image.width == 256 ? 0 : image.width));
    out.push_back(uint8_t(image.height == 256 ? 0 : image.height));
    out.push_back(0), out.push_back(0);
    Append16(out, 1);
    Append16(out, uint32_t(image.bits));
    Append32(out, uint32_t(image.bytes.size()));
    Append32(out, uint32_t(offset));
    offset += image.bytes.size();
  }
  for (const StoredImage& image : images) out.insert(out.end(), image.bytes.begin(), image.bytes.end());
  return out;
}

// A group icon resource naming icon resources firstImageId, firstImageId + 1, ...
inline std::vector<uint8_t> GroupIconResource(const std::vector<StoredImage>& images, uint16_t firstImageId) {
  std::vector<uint8_t> out;
  Append16(out, 0);
  Append16(out, 1);
  Append16(out, uint32_t(images.size()));
  for (size_t i = 0; i < images.size(); ++i) {
    out.push_back(uint8_t(images[i].width == 256 ? 0 : images[i].width));
    out.push_back(uint8_t(images[i].height == 256 ? 0 : images[i].height));
    out.push_back(0), out.push_back(0);
    Append16(out, 1);
    Append16(out, uint32_t(images[i].bits));
    Append32(out, uint32_t(images[i].bytes.size()));
    Append16(out, uint32_t(firstImageId + i));
  }
  return out;
}

struct PeResource {
  uint32_t type;
  uint32_t id;         // ignored when named
  bool named = false;  // a resource with a name instead of a number
  std::vector<uint8_t> data;
};

// A PE file (32 bits, or 64 bits with pe32Plus) with one section that holds the resource
// directory: type, name and language levels, in the order given.
inline std::vector<uint8_t> PeFile(const std::vector<PeResource>& resources, bool pe32Plus = false) {
  std::vector<uint32_t> types;
  for (const PeResource& r : resources)
    if (std::find(types.begin(), types.end(), r.type) == types.end()) types.push_back(r.type);
  std::map<uint32_t, std::vector<size_t>> byType;
  for (size_t i = 0; i < resources.size(); ++i) byType[resources[i].type].push_back(i);

  // Layout of the section: root, one directory per type, one language directory per
  // resource, the data entries, then the data.
  std::vector<uint8_t> rsrc;
  const size_t rootSize = 16 + 8 * types.size();
  std::map<uint32_t, size_t> typeDirectory;
  size_t at = rootSize;
  for (uint32_t t : types) typeDirectory[t] = at, at += 16 + 8 * byType[t].size();
  std::vector<size_t> languageDirectory(resources.size()), dataEntry(resources.size()),
      data(resources.size());
  for (size_t i = 0; i < resources.size(); ++i) languageDirectory[i] = at, at += 24;
  for (size_t i = 0; i < resources.size(); ++i) dataEntry[i] = at, at += 16;
  for (size_t i = 0; i < resources.size(); ++i) data[i] = at, at += (resources[i].data.size() + 3) / 4 * 4;
  rsrc.resize(at, 0);

  constexpr uint32_t kSectionRva = 0x1000;
  constexpr uint32_t kDirectoryFlag = 0x80000000u;
  Put16(rsrc, 14, uint32_t(types.size()));
  for (size_t t = 0; t < types.size(); ++t) {
    Put32(rsrc, 16 + 8 * t, types[t]);
    Put32(rsrc, 20 + 8 * t, uint32_t(typeDirectory[types[t]]) | kDirectoryFlag);
    const std::vector<size_t>& members = byType[types[t]];
    const size_t d = typeDirectory[types[t]];
    size_t named = 0;
    for (size_t i : members) named += resources[i].named;
    Put16(rsrc, d + 12, uint32_t(named));
    Put16(rsrc, d + 14, uint32_t(members.size() - named));
    for (size_t k = 0; k < members.size(); ++k) {
      const PeResource& r = resources[members[k]];
      Put32(rsrc, d + 16 + 8 * k, r.named ? kDirectoryFlag : r.id);
      Put32(rsrc, d + 20 + 8 * k, uint32_t(languageDirectory[members[k]]) | kDirectoryFlag);
    }
  }
  for (size_t i = 0; i < resources.size(); ++i) {
    Put16(rsrc, languageDirectory[i] + 14, 1);
    Put32(rsrc, languageDirectory[i] + 16, 0x409);
    Put32(rsrc, languageDirectory[i] + 20, uint32_t(dataEntry[i]));
    Put32(rsrc, dataEntry[i], kSectionRva + uint32_t(data[i]));
    Put32(rsrc, dataEntry[i] + 4, uint32_t(resources[i].data.size()));
    std::copy(resources[i].data.begin(), resources[i].data.end(), rsrc.begin() + long(data[i]));
  }

  std::vector<uint8_t> file(0x200, 0);
  file[0] = 'M', file[1] = 'Z';
  Put32(file, 0x3C, 0x40);
  Put32(file, 0x40, 0x00004550);
  const size_t coff = 0x44;
  Put16(file, coff, pe32Plus ? 0x8664 : 0x14C);
  Put16(file, coff + 2, 1);
  const uint32_t optionalSize = pe32Plus ? 240 : 224;
  Put16(file, coff + 16, optionalSize);
  const size_t optional = coff + 20;
  Put16(file, optional, pe32Plus ? 0x20B : 0x10B);
  const size_t directories = pe32Plus ? 112 : 96;
  Put32(file, optional + directories - 4, 16);
  Put32(file, optional + directories + 16, kSectionRva);
  Put32(file, optional + directories + 20, uint32_t(rsrc.size()));
  const size_t section = optional + optionalSize;
  const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
  std::copy(name, name + 8, file.begin() + long(section));
  Put32(file, section + 8, uint32_t(rsrc.size()));
  Put32(file, section + 12, kSectionRva);
  Put32(file, section + 16, uint32_t(rsrc.size()));
  Put32(file, section + 20, 0x200);
  file.resize(0x200);
  file.insert(file.end(), rsrc.begin(), rsrc.end());
  return file;
}

// A program with group icon `groupId` of the given images (icon resources from firstImageId).
inline std::vector<uint8_t> PeWithGroupIcon(uint32_t groupId, const std::vector<StoredImage>& images,
                                            uint16_t firstImageId, bool pe32Plus = false) {
  std::vector<PeResource> resources;
  for (size_t i = 0; i < images.size(); ++i)
    resources.push_back({kResourceTypeIcon, uint32_t(firstImageId + i), false, images[i].bytes});
  resources.push_back({kResourceTypeGroupIcon, groupId, false, GroupIconResource(images, firstImageId)});
  return PeFile(resources, pe32Plus);
}

}  // namespace today::testing
