#pragma once
// What a correction link needs to know of RTCM 3 messages without decoding them all:
// the reference station (1005, 1006) and the head of each observation message (the
// legacy 1001-1004 and 1009-1012, the multiple signal messages of every system), so
// that the rover's use of them (which systems, how old, which station) can be judged.
// Pure functions of a frame's payload; a payload too short for its fields decodes to
// nothing.
#include <cstdint>
#include <optional>
#include <string_view>

namespace corrections {

enum class GnssSystem { kGps, kGlonass, kGalileo, kSbas, kQzss, kBeidou, kNavic };

const char* GnssSystemName(GnssSystem system);  // "GPS", "GLONASS", ...

struct EcefPosition {
  double x = 0, y = 0, z = 0;  // metres
};

// 1005 (antenna reference point) and 1006 (the same with the antenna height).
struct ReferenceStation {
  int messageNumber = 0;
  int stationId = 0;  // 0 to 4095
  EcefPosition position;
  std::optional<double> antennaHeight;  // metres, 1006 only
  bool gps = false, glonass = false, galileo = false;
};
std::optional<ReferenceStation> DecodeReferenceStation(std::string_view payload);

enum class ObservationKind { kLegacy, kMsm };

struct ObservationHeader {
  int messageNumber = 0;
  int stationId = 0;
  GnssSystem system = GnssSystem::kGps;
  ObservationKind kind = ObservationKind::kLegacy;
  int msmLevel = 0;         // 1 to 7 for MSM, 0 for legacy messages
  uint32_t epochTime = 0;   // as sent: milliseconds of the week (GLONASS: of the day, MSM with day of week)
  int satellites = 0;       // satellites in the message
  int signals = 0;          // signal kinds (MSM; 1 or 2 for legacy single or dual frequency)
  bool moreFollow = false;  // more observation messages of this epoch follow
};
// The system and kind of an observation message number (1001-1004, 1009-1012,
// 1071-1127 without the unused tens); nothing for any other number.
std::optional<ObservationHeader> ObservationKindOf(int messageNumber);
std::optional<ObservationHeader> DecodeObservationHeader(std::string_view payload);

int MessageNumberOf(std::string_view payload);  // 0 when shorter than 2 bytes

}  // namespace corrections
