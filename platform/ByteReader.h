#pragma once
// Little-endian fields read from a buffer from outside (bitmaps, icon files, program
// files): every read is bounds-checked and an out-of-range one gives nothing instead of
// reading past the end.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform {

// The field at p, for loops over bytes whose bounds were checked whole (ByteReader::Slice).
inline uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t Size() const { return bytes_.size(); }
  bool Has(size_t offset, size_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }

  std::optional<uint8_t> U8(size_t offset) const {
    if (!Has(offset, 1)) return std::nullopt;
    return bytes_[offset];
  }
  std::optional<uint16_t> U16(size_t offset) const {
    if (!Has(offset, 2)) return std::nullopt;
    return Le16(bytes_.data() + offset);
  }
  std::optional<uint32_t> U32(size_t offset) const {
    if (!Has(offset, 4)) return std::nullopt;
    return Le32(bytes_.data() + offset);
  }
  std::optional<std::span<const uint8_t>> Slice(size_t offset, size_t count) const {
    if (!Has(offset, count)) return std::nullopt;
    return bytes_.subspan(offset, count);
  }

 private:
  std::span<const uint8_t> bytes_;
};

}  // namespace platform
