#pragma once
// The resource directory of a Windows program or library (PE file, 32 or 64 bits): finds
// a resource's bytes by type and number. Reads files from outside: anything malformed
// gives nothing, never a read past the buffer.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace today {

constexpr uint32_t kResourceTypeIcon = 3;
constexpr uint32_t kResourceTypeGroupIcon = 14;

class PeResources {
 public:
  // nullopt when the bytes are not a PE file with a resource directory.
  static std::optional<PeResources> Parse(std::span<const uint8_t> file);

  // The bytes of resource `id` of `type` (its first language); nullopt when missing.
  std::optional<std::span<const uint8_t>> Find(uint32_t type, uint32_t id) const;
  // The bytes of the first resource of `type` in directory order (named ones first).
  std::optional<std::span<const uint8_t>> First(uint32_t type) const;
  // The numbers of the resources of `type` that have numbers, in directory order.
  std::vector<uint32_t> Ids(uint32_t type) const;

 private:
  struct Section {
    uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
  };
  struct Entry {
    bool named;
    uint32_t id;
    bool isDirectory;
    uint32_t offset;  // from the start of the resource directory
  };

  std::vector<Entry> Entries(uint32_t directoryOffset) const;
  std::optional<uint32_t> SubdirectoryOf(uint32_t type) const;
  std::optional<std::span<const uint8_t>> DataOfNameEntry(const Entry& nameEntry) const;
  std::optional<std::span<const uint8_t>> MapRva(uint32_t rva, uint32_t size) const;

  std::span<const uint8_t> file_;
  std::vector<Section> sections_;
  std::span<const uint8_t> directory_;
};

}  // namespace today
