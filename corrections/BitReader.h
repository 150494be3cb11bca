#pragma once
// Reads the big-endian bit fields of an RTCM 3 payload; a field past the end reads as
// a failure, never beyond the bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace corrections {

class BitReader {
 public:
  explicit BitReader(std::string_view bytes) : bytes_(bytes) {}

  // The next `bits` (at most 64) as an unsigned number; nothing (and the reader stays
  // put) when fewer remain.
  std::optional<uint64_t> Unsigned(int bits) {
    if (bits < 0 || bits > 64 || position_ + static_cast<size_t>(bits) > bytes_.size() * 8)
      return std::nullopt;
    uint64_t value = 0;
    for (int i = 0; i < bits; ++i, ++position_)
      value = (value << 1) | ((static_cast<uint8_t>(bytes_[position_ / 8]) >> (7 - position_ % 8)) & 1);
    return value;
  }
  // Two's complement.
  std::optional<int64_t> Signed(int bits) {
    auto v = Unsigned(bits);
    if (!v) return std::nullopt;
    if (bits > 0 && bits < 64 && (*v >> (bits - 1)) & 1)
      return static_cast<int64_t>(*v) - (int64_t{1} << bits);
    return static_cast<int64_t>(*v);
  }
  // Moves past `bits`; false (and the reader stays put) when fewer remain.
  bool Skip(size_t bits) {
    if (position_ + bits > bytes_.size() * 8) return false;
    position_ += bits;
    return true;
  }
  size_t Position() const { return position_; }

 private:
  std::string_view bytes_;
  size_t position_ = 0;
};

}  // namespace corrections
