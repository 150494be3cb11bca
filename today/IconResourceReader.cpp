/*
 * Turns the bytes of a program or icon file into one icon of exactly the requested size. The bytes
 * are tried as a PE file first and as an .ico file only when that parse fails. Either way the
 * stored images are ranked for the size, the first that decodes is taken, and it is scaled if its
 * size differs. Loading by path reads the whole file into memory and joins the same route.
 */
#include "today/IconResourceReader.h"

#include <fstream>

#include "today/IconDirectory.h"
#include "today/IconImageDecoder.h"
#include "today/PeResources.h"

namespace today {
namespace {

std::optional<gfx::Icon> FitToSize(gfx::Icon icon, int size) {
  if (icon.Width() == size && icon.Height() == size) return icon;
  return icon.Scaled(size, size);
}

std::optional<gfx::Icon> FromPe(const PeResources& pe, int resourceId, int size) {
  auto group = resourceId == 0 ? pe.First(kResourceTypeGroupIcon)
                               : pe.Find(kResourceTypeGroupIcon, uint32_t(resourceId));
  if (!group) return std::nullopt;
  auto entries = ParseGroupIcon(*group);
  if (!entries) return std::nullopt;
  // An entry whose image is missing or does not decode is passed over for the next best, so one
  // damaged image does not lose the icon.
  for (size_t i : IconEntryPreference(*entries, size))
    if (auto image = pe.Find(kResourceTypeIcon, (*entries)[i].imageId))
      if (auto icon = DecodeIconImage(*image)) return FitToSize(std::move(*icon), size);
  return std::nullopt;
}

std::optional<gfx::Icon> FromIco(const std::vector<IconDirectoryEntry>& entries, int size) {
  for (size_t i : IconEntryPreference(entries, size))
    if (auto icon = DecodeIconImage(entries[i].image)) return FitToSize(std::move(*icon), size);
  return std::nullopt;
}

}  // namespace

std::optional<gfx::Icon> ReadIconResource(std::span<const uint8_t> file, int resourceId, int size) {
  if (resourceId < 0 || resourceId > 0xFFFF || size < 1 || size > kMaxIconEdge) return std::nullopt;
  if (auto pe = PeResources::Parse(file)) return FromPe(*pe, resourceId, size);
  if (resourceId != 0) return std::nullopt;
  if (auto entries = ParseIcoFile(file)) return FromIco(*entries, size);
  return std::nullopt;
}

std::vector<int> IconResourceIds(std::span<const uint8_t> file) {
  if (auto pe = PeResources::Parse(file)) {
    std::vector<int> ids;
    for (uint32_t id : pe->Ids(kResourceTypeGroupIcon)) ids.push_back(int(id));
    return ids;
  }
  if (ParseIcoFile(file)) return {0};
  return {};
}

std::optional<std::vector<uint8_t>> ReadIconSourceFile(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const auto size = std::filesystem::file_size(file, error);
  if (error || size > kMaxIconSourceBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes(size);
  // A read that comes up short, say because the file shrank after its size was taken, fails as a
  // whole, so no partly filled buffer gets out.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return std::nullopt;
  return bytes;
}

std::optional<gfx::Icon> LoadIconResource(const std::filesystem::path& file, int resourceId, int size) {
  auto bytes = ReadIconSourceFile(file);
  if (!bytes) return std::nullopt;
  return ReadIconResource(*bytes, resourceId, size);
}

}  // namespace today
