#pragma once
// The records that receiver operations hand to their callers. Every field starts at
// zero; a receiver fills them from what the receiver reports.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The current solution. The board receiver assembles it from the sentences of one epoch
// and publishes it whole at the epoch's end, so a caller never sees half an epoch.
struct PositionRecord {
  double latitude = 0;         // degrees, north positive
  double longitude = 0;        // degrees, east positive
  double ellipsoidHeight = 0;  // metres: altitude plus geoid separation
  double vectorX = 0;          // base-to-rover vector, metres
  double vectorY = 0;
  double vectorZ = 0;
  double altitude = 0;    // metres above mean sea level
  int32_t gpsWeek = 0;    // GPS week number from the UTC date and time
  double timeOfWeek = 0;  // GPS seconds of the week, to the millisecond, leap seconds added
  int32_t satellitesUsed = 0;
  float pdop = 0;
  float hdop = 0;
  double course = 0;           // degrees, true
  double speed = 0;            // km/h
  uint8_t glonassUsed = 0;     // 1 when the last GSA set listed a GLONASS satellite
  int32_t fixMode = 0;         // receiver::FixMode
  int32_t correctionAge = 0;   // seconds, truncated
  float horizontalError = 0;   // metres
  float verticalError = 0;     // metres
  float horizontalError2 = 0;  // the same value as horizontalError
  float verticalError2 = 0;    // the same value as verticalError
  uint16_t utcYear = 0;
  uint16_t utcMonth = 0;
  uint16_t utcDay = 0;
  uint16_t utcHour = 0;
  uint16_t utcMinute = 0;
  uint16_t utcSecond = 0;
  uint16_t utcMillisecond = 0;

  bool operator==(const PositionRecord&) const = default;
};

// One satellite in view.
struct SatelliteRecord {
  int32_t id = 0;         // GPS 1-32, GLONASS 65-96, SBAS 120-151
  int32_t elevation = 0;  // degrees
  int32_t azimuth = 0;    // degrees
  int32_t snr = 0;        // dB-Hz, rounded
  uint8_t used = 0;       // 1 when in the used-satellite list of the last GSA set

  bool operator==(const SatelliteRecord&) const = default;
};
inline constexpr size_t kMaxSatellites = 32;
using SatelliteTable = std::array<SatelliteRecord, kMaxSatellites>;

// One message that a receiver port outputs.
struct NmeaOutputEntry {
  int32_t message = 0;  // receiver::NmeaMessage
  float interval = 0;   // seconds

  bool operator==(const NmeaOutputEntry&) const = default;
};
inline constexpr size_t kNmeaOutputEntries = 14;
using NmeaOutputTable = std::array<NmeaOutputEntry, kNmeaOutputEntries>;

namespace receiver {
// What a receiver says about itself beyond its version (CGnssReceiver::QueryDescription).
struct ReceiverDescription {
  std::wstring kind;         // "NMEA 0183 receiver"
  std::wstring talkers;      // "GN, GP, GL"
  std::wstring sentences;    // "GGA, GSA, GSV, RMC"
  uint32_t lineRate = 0;     // baud
  std::wstring nmeaVersion;  // judged from the fields seen: "4.11", "4.10", "2.3", "2.1"
};
}  // namespace receiver

// The receiver's debug (ATL) recording state.
struct DebugRecordingRecord {
  uint8_t on = 0;     // 1 when the reply said "ON"
  int32_t value = 0;  // the reply's second field
  uint8_t flagR = 0;  // 1 when the reply's third field begins with "R"

  bool operator==(const DebugRecordingRecord&) const = default;
};
