#pragma once
// The directory of the images of one icon: the header of an .ico file, or a group icon
// resource of a program, whose entries name icon resources by number instead of holding
// the images. Also the choice of the image that suits a wanted size best.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace today {

struct IconDirectoryEntry {
  int width = 0;  // pixels; a stored 0 means 256
  int height = 0;
  int bitCount = 0;
  uint32_t imageId = 0;            // group icon: the icon resource with the image
  std::span<const uint8_t> image;  // .ico file: the image bytes
};

// nullopt when the bytes are not an .ico file (or an image lies outside them).
std::optional<std::vector<IconDirectoryEntry>> ParseIcoFile(std::span<const uint8_t> file);
// nullopt when the bytes are not a group icon resource.
std::optional<std::vector<IconDirectoryEntry>> ParseGroupIcon(std::span<const uint8_t> resource);

// The entries' indices in the order they should be tried for an icon of `size` pixels:
// the smallest image at least that large first (the deepest colours among equals), then
// the smaller ones, largest first.
std::vector<size_t> IconEntryPreference(const std::vector<IconDirectoryEntry>& entries, int size);

}  // namespace today
