/*
 * Wraps payloads for sending and checks complete received frames, both through the same Checksum,
 * so the two directions cannot drift apart.
 */
#include "sirf/SirfFrame.h"

namespace sirf {

uint16_t Checksum(std::span<const uint8_t> payload) {
  // Four sums side by side; a payload is at most 65535 bytes, so none can overflow.
  uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  size_t i = 0, n = payload.size();
  for (; i + 4 <= n; i += 4) {
    s0 += payload[i];
    s1 += payload[i + 1];
    s2 += payload[i + 2];
    s3 += payload[i + 3];
  }
  // Adds the up to three bytes left over from the groups of four.
  for (; i < n; ++i) s0 += payload[i];
  return static_cast<uint16_t>((s0 + s1 + s2 + s3) & 0x7FFF);
}

std::vector<uint8_t> BuildFrame(std::span<const uint8_t> payload) {
  std::vector<uint8_t> frame;
  frame.reserve(payload.size() + kFrameOverhead);
  frame.push_back(kStart1);
  frame.push_back(kStart2);
  // The field has 16 bits, so a payload must not exceed 65535 bytes.
  AppendU16(frame, static_cast<uint16_t>(payload.size()));
  frame.insert(frame.end(), payload.begin(), payload.end());
  AppendU16(frame, Checksum(payload));
  frame.push_back(kEnd1);
  frame.push_back(kEnd2);
  return frame;
}

bool IsValidFrame(std::span<const uint8_t> frame) {
  // The size test must come first: it makes the indexing here and the reads from the end below
  // stay in range.
  if (frame.size() < kFrameOverhead || frame[0] != kStart1 || frame[1] != kStart2) return false;
  size_t payloadLength = ReadU16(frame, 2);
  if (frame.size() != payloadLength + kFrameOverhead) return false;
  size_t end = frame.size();
  if (frame[end - 2] != kEnd1 || frame[end - 1] != kEnd2) return false;
  // PayloadOf is usable only now that the length has been confirmed.
  return ReadU16(frame, end - 4) == Checksum(PayloadOf(frame));
}

}  // namespace sirf
