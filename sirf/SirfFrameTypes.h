#pragma once
// The frame types of the reader's dispatch table: NMEA headers and SiRF message
// numbers map to one of these, and the type chooses the action.
#include <cstdint>
#include <span>
#include <string_view>

namespace sirf {

enum FrameType : int {
  kFrameGga = 0,
  kFrameGll = 1,
  kFrameGsa = 2,
  kFrameGsv = 3,
  kFrameGst = 4,
  kFrameVtg = 5,
  kFrameAck = 6,
  kFrameNak = 7,
  kFrameOkToSend = 8,
  kFrameNotOkToSend = 9,
  kFrameGeodeticNavigation = 10,
  kFrameNavigationParameters = 11,
  kFrameMeasuredTracker = 12,
  kFrameClockStatus = 13,
  kFrameNavigationLibrary = 14,
  kFrameEphemeris = 15,
  kFrameSoftwareVersion = 16,
  kFrameOther = 17,
};
constexpr int kFrameTypeCount = 18;

// Header lengths of NMEA sentences by their first letter after "$".
constexpr size_t kNmeaHeaderLengthG = 6;   // "$GPGGA"
constexpr size_t kNmeaHeaderLengthP = 10;  // "$PQVRR,ACK"

// The type of an NMEA sentence from its header (the first 6 or 10 characters).
FrameType NmeaFrameType(std::string_view header);

// The type of a SiRF binary frame from its payload (message number first; message 18
// also looks at its byte 1). An empty payload is kFrameOther.
FrameType BinaryFrameType(std::span<const uint8_t> payload);

}  // namespace sirf
