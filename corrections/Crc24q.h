#pragma once
// CRC-24Q, the check of every RTCM 3 frame: polynomial 0x1864CFB, initial value 0, no
// reflection, no final xor. Computed with a 256-entry table (one lookup a byte).
#include <cstdint>
#include <string_view>

namespace corrections {

uint32_t Crc24q(std::string_view bytes);
// Continues a CRC over more bytes: Crc24qUpdate(Crc24q(a), b) == Crc24q(a + b).
uint32_t Crc24qUpdate(uint32_t crc, std::string_view bytes);

}  // namespace corrections
