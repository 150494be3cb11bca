#include "sirf/SirfFrame.h"

namespace sirf {

uint16_t Checksum(std::span<const uint8_t> payload) {
  uint32_t sum = 0;
  for (uint8_t b : payload) sum += b;
  return static_cast<uint16_t>(sum & 0x7FFF);
}

std::vector<uint8_t> BuildFrame(std::span<const uint8_t> payload) {
  std::vector<uint8_t> frame;
  frame.reserve(payload.size() + kFrameOverhead);
  frame.push_back(kStart1);
  frame.push_back(kStart2);
  AppendU16(frame, static_cast<uint16_t>(payload.size()));
  frame.insert(frame.end(), payload.begin(), payload.end());
  AppendU16(frame, Checksum(payload));
  frame.push_back(kEnd1);
  frame.push_back(kEnd2);
  return frame;
}

bool IsValidFrame(std::span<const uint8_t> frame) {
  if (frame.size() < kFrameOverhead || frame[0] != kStart1 || frame[1] != kStart2) return false;
  size_t payloadLength = ReadU16(frame, 2);
  if (frame.size() != payloadLength + kFrameOverhead) return false;
  size_t end = frame.size();
  if (frame[end - 2] != kEnd1 || frame[end - 1] != kEnd2) return false;
  return ReadU16(frame, end - 4) == Checksum(PayloadOf(frame));
}

}  // namespace sirf
