/*
 * Maps an NMEA header or a binary payload to its FrameType by a linear search through a small
 * constant table. Whatever the tables don't hold becomes kFrameOther, so a caller gets a usable
 * type for unknown input too.
 */
#include "sirf/SirfFrameTypes.h"

#include "sirf/SirfMessages.h"

namespace sirf {

namespace {

struct NmeaHeaderType {
  std::string_view header;
  FrameType type;
};
constexpr NmeaHeaderType kNmeaHeaders[] = {
    {"$GPGGA", kFrameGga}, {"$GPGLL", kFrameGll}, {"$GPGSA", kFrameGsa},     {"$GPGSV", kFrameGsv},
    {"$GPGST", kFrameGst}, {"$GPVTG", kFrameVtg}, {"$PQVRR,ACK", kFrameAck}, {"$PQVRR,NAK", kFrameNak},
};

struct MessageType {
  uint8_t message;
  FrameType type;
};
constexpr MessageType kMessageTypes[] = {
    {kMsgCommandAck, kFrameAck},
    {kMsgCommandNak, kFrameNak},
    {kMsgOkToSend, kFrameOkToSend},  // or kFrameNotOkToSend, by byte 1
    {kMsgGeodeticNavigation, kFrameGeodeticNavigation},
    {kMsgNavigationParameters, kFrameNavigationParameters},
    {kMsgMeasuredTracker, kFrameMeasuredTracker},
    {kMsgClockStatus, kFrameClockStatus},
    {kMsgNavigationLibrary, kFrameNavigationLibrary},
    {kMsgEphemerisData, kFrameEphemeris},
    {kMsgSoftwareVersion, kFrameSoftwareVersion},
};

}  // namespace

// Compares the whole string, so the caller must cut the header to its exact length first: "$GPGGA"
// matches, "$GPGGA,1" does not.
FrameType NmeaFrameType(std::string_view header) {
  for (const auto& entry : kNmeaHeaders)
    if (header == entry.header) return entry.type;
  return kFrameOther;
}

FrameType BinaryFrameType(std::span<const uint8_t> payload) {
  if (payload.empty()) return kFrameOther;
  for (const auto& entry : kMessageTypes) {
    if (entry.message != payload[0]) continue;
    // The table can hold just one type per message number, so message 18 is split here: {18, 1} is
    // ok to send, {18, 0} is not. A payload without the flag byte says neither and becomes
    // kFrameOther.
    if (entry.type == kFrameOkToSend) {
      if (payload.size() < 2) return kFrameOther;
      return payload[1] != 0 ? kFrameOkToSend : kFrameNotOkToSend;
    }
    return entry.type;
  }
  return kFrameOther;
}

}  // namespace sirf
