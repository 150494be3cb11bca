/*
 * Computes the 24-bit CRC a byte at a time from a table built at compile time.
 */
#include "corrections/Crc24q.h"

#include <array>

namespace corrections {
namespace {

constexpr uint32_t kPolynomial = 0x1864CFB;

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    // The byte starts at the top of the 24-bit register; for i = 1 the eighth shift reaches bit
    // 24, so entry 1 is 0x864CFB.
    uint32_t crc = i << 16;
    for (int bit = 0; bit < 8; ++bit) {
      crc <<= 1;
      if (crc & 0x1000000) crc ^= kPolynomial;
    }
    table[i] = crc & 0xFFFFFF;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

uint32_t Crc24qUpdate(uint32_t crc, std::string_view bytes) {
  for (char c : bytes) {
    uint8_t index = static_cast<uint8_t>((crc >> 16) ^ static_cast<uint8_t>(c));
    crc = ((crc << 8) ^ kTable[index]) & 0xFFFFFF;
  }
  return crc;
}

uint32_t Crc24q(std::string_view bytes) { return Crc24qUpdate(0, bytes); }

}  // namespace corrections
