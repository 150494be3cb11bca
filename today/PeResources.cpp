#include "today/PeResources.h"

#include "platform/ByteReader.h"

namespace today {
namespace {

constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;
constexpr uint32_t kResourceDirectoryIndex = 2;
// In a directory entry the top bit of each word is a flag: a string name in the first, a
// subdirectory in the second. A second word of 0x80000010 is a subdirectory at offset 0x10.
constexpr uint32_t kHighBit = 0x80000000u;
constexpr size_t kMaxSections = 96;  // the loader's own limit

}  // namespace

std::optional<PeResources> PeResources::Parse(std::span<const uint8_t> file) {
  platform::ByteReader in(file);
  if (in.U16(0) != 0x5A4D) return std::nullopt;  // "MZ"
  auto peOffset = in.U32(0x3C);
  if (!peOffset || in.U32(*peOffset) != 0x00004550) return std::nullopt;  // "PE\0\0"
  const size_t coff = size_t(*peOffset) + 4;
  auto sectionCount = in.U16(coff + 2);
  auto optionalSize = in.U16(coff + 16);
  if (!sectionCount || !optionalSize) return std::nullopt;
  const size_t optional = coff + 20;
  auto magic = in.U16(optional);
  if (!magic) return std::nullopt;
  size_t countField, directories;
  if (*magic == kPe32Magic) {
    countField = 92, directories = 96;
  } else if (*magic == kPe32PlusMagic) {
    countField = 108, directories = 112;
  } else {
    return std::nullopt;
  }
  auto directoryCount = in.U32(optional + countField);
  if (!directoryCount || *directoryCount <= kResourceDirectoryIndex ||
      directories + 8 * (kResourceDirectoryIndex + 1) > *optionalSize)
    return std::nullopt;
  auto resourceRva = in.U32(optional + directories + 8 * kResourceDirectoryIndex);
  auto resourceSize = in.U32(optional + directories + 8 * kResourceDirectoryIndex + 4);
  if (!resourceRva || !resourceSize || *resourceRva == 0 || *resourceSize == 0) return std::nullopt;

  PeResources pe;
  pe.file_ = file;
  const size_t table = optional + *optionalSize;
  for (size_t i = 0; i < *sectionCount && i < kMaxSections; ++i) {
    const size_t s = table + 40 * i;
    auto virtualSize = in.U32(s + 8), virtualAddress = in.U32(s + 12), rawSize = in.U32(s + 16),
         rawOffset = in.U32(s + 20);
    if (!virtualSize || !virtualAddress || !rawSize || !rawOffset) return std::nullopt;
    pe.sections_.push_back({*virtualAddress, *virtualSize, *rawOffset, *rawSize});
  }
  auto directory = pe.MapRva(*resourceRva, *resourceSize);
  if (!directory) return std::nullopt;
  pe.directory_ = *directory;
  return pe;
}

// The bytes at a relative virtual address, as far as the file holds them (a directory
// may claim more than its section stores: the part that is there is used).
std::optional<std::span<const uint8_t>> PeResources::MapRva(uint32_t rva, uint32_t size) const {
  for (const Section& s : sections_) {
    const uint64_t extent = std::max(s.virtualSize, s.rawSize);
    // The first test keeps the unsigned subtraction from wrapping round.
    if (rva < s.virtualAddress || rva - s.virtualAddress >= extent) continue;
    const uint64_t into = rva - s.virtualAddress;
    // With 0x200 stored bytes and a virtual size of 0x1000, offset 0x300 lies in the section but
    // has no bytes in the file.
    if (into >= s.rawSize) return std::nullopt;
    const uint64_t start = uint64_t(s.rawOffset) + into;
    if (start >= file_.size()) return std::nullopt;
    uint64_t available = std::min<uint64_t>(s.rawSize - into, file_.size() - start);
    return file_.subspan(size_t(start), size_t(std::min<uint64_t>(available, size)));
  }
  return std::nullopt;
}

std::vector<PeResources::Entry> PeResources::Entries(uint32_t directoryOffset) const {
  platform::ByteReader in(directory_);
  std::vector<Entry> entries;
  auto named = in.U16(size_t(directoryOffset) + 12), numbered = in.U16(size_t(directoryOffset) + 14);
  if (!named || !numbered) return entries;
  const size_t count = size_t(*named) + *numbered;
  for (size_t i = 0; i < count; ++i) {
    const size_t e = size_t(directoryOffset) + 16 + 8 * i;
    auto name = in.U32(e), target = in.U32(e + 4);
    if (!name || !target) break;
    entries.push_back(
        {(*name & kHighBit) != 0, *name & ~kHighBit, (*target & kHighBit) != 0, *target & ~kHighBit});
  }
  return entries;
}

std::optional<uint32_t> PeResources::SubdirectoryOf(uint32_t type) const {
  // Offset 0 would lead back to the root directory.
  for (const Entry& e : Entries(0))
    if (!e.named && e.id == type && e.isDirectory && e.offset != 0) return e.offset;
  return std::nullopt;
}

// Below a name: the language directory, whose first entry is the data entry.
std::optional<std::span<const uint8_t>> PeResources::DataOfNameEntry(const Entry& nameEntry) const {
  if (!nameEntry.isDirectory || nameEntry.offset == 0) return std::nullopt;
  std::vector<Entry> languages = Entries(nameEntry.offset);
  if (languages.empty() || languages.front().isDirectory) return std::nullopt;
  platform::ByteReader in(directory_);
  auto rva = in.U32(languages.front().offset), size = in.U32(size_t(languages.front().offset) + 4);
  if (!rva || !size) return std::nullopt;
  auto data = MapRva(*rva, *size);
  if (!data || data->size() != *size) return std::nullopt;
  return data;
}

std::optional<std::span<const uint8_t>> PeResources::Find(uint32_t type, uint32_t id) const {
  auto names = SubdirectoryOf(type);
  if (!names) return std::nullopt;
  for (const Entry& e : Entries(*names))
    if (!e.named && e.id == id) return DataOfNameEntry(e);
  return std::nullopt;
}

std::optional<std::span<const uint8_t>> PeResources::First(uint32_t type) const {
  auto names = SubdirectoryOf(type);
  if (!names) return std::nullopt;
  // Unlike Find, which stops at the first matching number, this goes on past entries whose data
  // cannot be reached.
  for (const Entry& e : Entries(*names))
    if (auto data = DataOfNameEntry(e)) return data;
  return std::nullopt;
}

std::vector<uint32_t> PeResources::Ids(uint32_t type) const {
  std::vector<uint32_t> ids;
  if (auto names = SubdirectoryOf(type))
    for (const Entry& e : Entries(*names))
      if (!e.named && e.id <= 0xFFFF) ids.push_back(e.id);  // numbers are 16 bits; more is damage
  return ids;
}

}  // namespace today
