#pragma once
// Decoders of the SiRF binary output messages this receiver reads, into plain structs
// of the raw field values (payload byte offsets from the message number at 0).
// A payload too short for the fields read gives nullopt.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sirf {

// Message 41, Geodetic Navigation Data.
struct GeodeticNavigation {
  uint16_t navType = 0;       // bytes 3-4; bit 7: SBAS differential corrections in use
  uint16_t gpsWeek = 0;       // bytes 5-6
  uint32_t timeOfWeekMs = 0;  // bytes 7-10
  uint16_t utcYear = 0;       // bytes 11-12
  uint8_t utcMonth = 0, utcDay = 0, utcHour = 0, utcMinute = 0;  // bytes 13-16
  uint16_t utcSecondMs = 0;                                      // bytes 17-18, milliseconds of the minute
  uint32_t satelliteMask = 0;    // bytes 19-22; bit i: PRN i + 1 is used in the fix
  int32_t latitude = 0;          // bytes 23-26, 1e-7 degrees
  int32_t longitude = 0;         // bytes 27-30, 1e-7 degrees
  int32_t heightEllipsoid = 0;   // bytes 31-34, cm
  int32_t heightMsl = 0;         // bytes 35-38, cm
  uint16_t speed = 0;            // bytes 40-41, cm/s
  uint16_t course = 0;           // bytes 42-43, 0.01 degrees
  uint32_t horizontalError = 0;  // bytes 50-53, cm
  uint32_t verticalError = 0;    // bytes 54-57, cm
  uint8_t satellitesUsed = 0;    // byte 88
  uint8_t hdop = 0;              // byte 89, 0.2 units

  bool SbasDifferential() const { return (navType & 0x80) != 0; }
};
constexpr size_t kGeodeticNavigationMinLength = 90;
std::optional<GeodeticNavigation> DecodeGeodeticNavigation(std::span<const uint8_t> payload);

// Message 4, Measured Tracker Data: 15 bytes per channel from byte 8.
struct TrackerChannel {
  uint8_t prn = 0;        // channel byte 0
  uint8_t azimuth = 0;    // channel byte 1, 1.5 degrees
  uint8_t elevation = 0;  // channel byte 2, 0.5 degrees
  uint8_t lastCn0 = 0;    // channel byte 14, the last of the ten C/N0 values
};
constexpr size_t kTrackerFirstChannel = 8;
constexpr size_t kTrackerChannelLength = 15;
constexpr size_t kTrackerMaxChannels = 32;
struct MeasuredTracker {
  uint16_t gpsWeek = 0;     // bytes 1-2
  uint32_t timeOfWeek = 0;  // bytes 3-6, 0.01 s
  int channelCount = 0;     // byte 7, limited to the channels the payload holds and to 32
  std::array<TrackerChannel, kTrackerMaxChannels> channels{};
};
std::optional<MeasuredTracker> DecodeMeasuredTracker(std::span<const uint8_t> payload);

// Message 19, Navigation Parameters: the 65 bytes from the message number on, with the
// multi-byte fields reversed so that they read as little-endian numbers.
constexpr size_t kNavigationParametersLength = 65;
using NavigationParameters = std::array<uint8_t, kNavigationParametersLength>;
std::optional<NavigationParameters> DecodeNavigationParameters(std::span<const uint8_t> payload);
constexpr size_t kNavParamDgpsSource = 27;
constexpr size_t kNavParamDgpsMode = 28;
constexpr size_t kNavParamElevationMask = 20;  // 2 bytes, degrees x 10
bool SbasOnInNavigationParameters(const NavigationParameters& p);
int ElevationMaskInNavigationParameters(const NavigationParameters& p);

// Message 6, Software Version: the first 80 bytes after the message number, zero-filled.
constexpr size_t kSoftwareVersionLength = 80;
using SoftwareVersion = std::array<uint8_t, kSoftwareVersionLength>;
SoftwareVersion DecodeSoftwareVersion(std::span<const uint8_t> payload);

}  // namespace sirf
