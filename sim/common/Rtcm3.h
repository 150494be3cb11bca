#pragma once
// RTCM 3 framing: what the simulated caster streams and what the simulated board
// counts as corrections. Frame: 0xD3, 6 zero bits and a 10-bit length, the message,
// and a CRC-24Q over all of it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/common/Geo.h"

namespace sim {

uint32_t Crc24q(std::string_view bytes);

std::string Rtcm3Frame(std::string_view message);  // message at most 1023 bytes

// 1005: stationary reference station, antenna reference point in ECEF.
std::string Rtcm3StationMessage(uint16_t stationId, const Ecef& position);
// 1004 header with no satellites: a valid, minimal observation message.
std::string Rtcm3EmptyObservationMessage(uint16_t stationId, uint32_t gpsMillisecondsOfWeek);

struct Rtcm3Message {
  uint16_t number = 0;
  std::string body;  // the message bytes, without frame and CRC
};

// Finds frames in a byte stream that may begin or end mid-frame; bytes that are not
// part of a frame with a correct CRC are skipped.
class Rtcm3Scanner {
 public:
  void Feed(std::string_view bytes, std::vector<Rtcm3Message>* out);
  uint64_t SkippedBytes() const { return skipped_; }

 private:
  std::string buffer_;
  uint64_t skipped_ = 0;
};

// The reference position of a 1005 or 1006 message.
std::optional<Ecef> Rtcm3StationPosition(const Rtcm3Message& message);

}  // namespace sim
