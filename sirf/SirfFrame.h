#pragma once
// SiRF binary framing: 0xA0 0xA2, payload length (2 bytes, big-endian), payload
// (message number first), checksum (2 bytes, big-endian), 0xB0 0xB3. The checksum is
// the sum of the payload bytes kept to 15 bits; it is computed the same way for
// sending and for checking received frames. Multi-byte payload fields are big-endian.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sirf {

constexpr uint8_t kStart1 = 0xA0;
constexpr uint8_t kStart2 = 0xA2;
constexpr uint8_t kEnd1 = 0xB0;
constexpr uint8_t kEnd2 = 0xB3;
constexpr size_t kFrameOverhead = 8;  // start (2) + length (2) + checksum (2) + end (2)

uint16_t Checksum(std::span<const uint8_t> payload);

// The whole frame around a payload.
std::vector<uint8_t> BuildFrame(std::span<const uint8_t> payload);

// Payload length field, checksum field and end bytes of a complete frame agree with
// each other and with the frame's length.
bool IsValidFrame(std::span<const uint8_t> frame);

// The payload of a frame already known to be valid.
inline std::span<const uint8_t> PayloadOf(std::span<const uint8_t> frame) {
  return frame.subspan(4, frame.size() - kFrameOverhead);
}

// Big-endian field access within a payload; the caller checks the payload is long enough.
inline uint16_t ReadU16(std::span<const uint8_t> p, size_t at) {
  return static_cast<uint16_t>((p[at] << 8) | p[at + 1]);
}
inline uint32_t ReadU32(std::span<const uint8_t> p, size_t at) {
  return (uint32_t(p[at]) << 24) | (uint32_t(p[at + 1]) << 16) | (uint32_t(p[at + 2]) << 8) |
         uint32_t(p[at + 3]);
}
inline int32_t ReadS32(std::span<const uint8_t> p, size_t at) { return static_cast<int32_t>(ReadU32(p, at)); }
inline int16_t ReadS16(std::span<const uint8_t> p, size_t at) { return static_cast<int16_t>(ReadU16(p, at)); }

inline void AppendU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}
inline void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace sirf
