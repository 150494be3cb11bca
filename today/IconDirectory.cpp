#include "today/IconDirectory.h"

#include <algorithm>
#include <numeric>

#include "platform/ByteReader.h"

namespace today {
namespace {

constexpr uint16_t kIconType = 1;

std::optional<size_t> ReadHeader(const platform::ByteReader& in) {
  if (in.U16(0) != 0 || in.U16(2) != kIconType) return std::nullopt;
  auto count = in.U16(4);
  if (!count || *count == 0) return std::nullopt;
  return *count;
}

// One byte cannot hold 256, so the format stores it as 0.
int Edge(uint8_t stored) { return stored == 0 ? 256 : stored; }

}  // namespace

std::optional<std::vector<IconDirectoryEntry>> ParseIcoFile(std::span<const uint8_t> file) {
  platform::ByteReader in(file);
  auto count = ReadHeader(in);
  if (!count) return std::nullopt;
  std::vector<IconDirectoryEntry> entries;
  for (size_t i = 0; i < *count; ++i) {
    const size_t e = 6 + 16 * i;
    auto width = in.U8(e), height = in.U8(e + 1);
    auto bits = in.U16(e + 6);
    auto size = in.U32(e + 8), offset = in.U32(e + 12);
    if (!width || !height || !bits || !size || !offset) return std::nullopt;
    auto image = in.Slice(*offset, *size);
    if (!image) return std::nullopt;
    entries.push_back({Edge(*width), Edge(*height), *bits, 0, *image});
  }
  return entries;
}

std::optional<std::vector<IconDirectoryEntry>> ParseGroupIcon(std::span<const uint8_t> resource) {
  platform::ByteReader in(resource);
  auto count = ReadHeader(in);
  if (!count) return std::nullopt;
  std::vector<IconDirectoryEntry> entries;
  for (size_t i = 0; i < *count; ++i) {
    const size_t e = 6 + 14 * i;
    auto width = in.U8(e), height = in.U8(e + 1);
    auto bits = in.U16(e + 6);
    auto id = in.U16(e + 12);
    if (!width || !height || !bits || !id) return std::nullopt;
    entries.push_back({Edge(*width), Edge(*height), *bits, *id, {}});
  }
  return entries;
}

std::vector<size_t> IconEntryPreference(const std::vector<IconDirectoryEntry>& entries, int size) {
  std::vector<size_t> order(entries.size());
  std::iota(order.begin(), order.end(), 0);
  const auto edge = [&](size_t i) { return std::max(entries[i].width, entries[i].height); };
  // Entries at least as large as wanted come first, smallest first, then the smaller ones, largest
  // first. For size 24, edges 16, 48, 8, 32 rank as 32, 48, 16, 8. Equal edges go by higher bit
  // count, and full ties keep directory order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const bool bigA = edge(a) >= size, bigB = edge(b) >= size;
    if (bigA != bigB) return bigA;
    if (edge(a) != edge(b)) return bigA ? edge(a) < edge(b) : edge(a) > edge(b);
    return entries[a].bitCount > entries[b].bitCount;
  });
  return order;
}

}  // namespace today
