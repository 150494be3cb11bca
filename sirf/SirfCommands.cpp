/*
 * Builds the receiver's input messages as plain byte vectors: message number first, then fields in
 * wire order, multi-byte ones high byte first. No start bytes, length or checksum are added here;
 * BuildFrame wraps a payload before it can travel as a frame. The text route is separate:
 * SwitchToBinarySentence formats a body and NmeaSentence adds "$", checksum and line end.
 */
#include "sirf/SirfCommands.h"

#include <cstdio>

#include "sirf/SirfFrame.h"
#include "sirf/SirfMessages.h"

namespace sirf {

namespace {
void AppendZeros(Payload& p, size_t count) { p.insert(p.end(), count, 0); }
}  // namespace

const uint8_t kMessagesSwitchedOff[10] = {2, 8, 9, 10, 27, 29, 30, 31, 50, 255};

Payload InitializeDataSourcePayload() {
  Payload p{kMsgInitializeDataSource};
  AppendZeros(p, 12);  // ECEF X, Y, Z
  AppendZeros(p, 4);   // clock drift
  AppendZeros(p, 4);   // time of week x 100
  AppendZeros(p, 2);   // week
  p.push_back(12);     // channels
  p.push_back(0x10);   // reset configuration
  return p;
}

// The length is fixed at 2 + 12 + 8 + 2 = 24 bytes, with the baud rate last. The 16-bit field ends
// at 65535, so 57600 (0xE1 0x00) still fits.
Payload SwitchToNmeaPayload(uint16_t baudRate) {
  Payload p{kMsgSwitchToNmea, 0x02};
  p.insert(p.end(), 12, 0x01);
  for (int i = 0; i < 4; ++i) {
    p.push_back(0x00);
    p.push_back(0x01);
  }
  AppendU16(p, baudRate);
  return p;
}

Payload DgpsSourcePayload(bool on) {
  Payload p{kMsgDgpsSource, static_cast<uint8_t>(on ? 1 : 0)};
  AppendZeros(p, 5);
  return p;
}

Payload DgpsControlPayload(bool on) { return {kMsgDgpsControl, static_cast<uint8_t>(on ? 0 : 2), 30}; }

Payload ElevationMaskPayload(int degrees) {
  Payload p{kMsgElevationMask, 0x00, 0x32};
  // Tenths of a degree: 10 becomes 100, sent as 0x00 0x64. A negative mask wraps to two's
  // complement, which ElevationMaskInNavigationParameters turns back into a signed number.
  AppendU16(p, static_cast<uint16_t>(degrees * 10));
  return p;
}

Payload StaticNavigationPayload() { return {kMsgStaticNavigation, 0x00}; }

Payload PollEphemerisPayload() { return {kMsgPollEphemeris, 0x00, 0x00}; }

Payload PollNavigationParametersPayload() { return {kMsgPollNavigationParameters, 0x00}; }

Payload SetMessageRateOffPayload(uint8_t message) {
  Payload p{kMsgSetMessageRate, 0x00, message, 0x00};
  AppendZeros(p, 4);
  return p;
}

Payload ResetReceiverPayload() {
  Payload p{kMsgInitializeGpsDr, 0x01};
  AppendZeros(p, 4);    // latitude
  AppendZeros(p, 4);    // longitude
  AppendZeros(p, 4);    // altitude
  AppendZeros(p, 2);    // heading
  // 96000 is 0x00017700, so the bytes are 00 01 77 00.
  AppendU32(p, 96000);  // clock drift
  AppendZeros(p, 4);    // time of week x 100
  AppendZeros(p, 2);    // week
  p.push_back(12);      // channels
  p.push_back(8);       // reset configuration
  return p;
}

uint8_t NmeaChecksum(std::string_view body) {
  uint8_t sum = 0;
  for (char c : body) sum ^= static_cast<uint8_t>(c);
  return sum;
}

std::string NmeaSentence(std::string_view body) {
  char checksum[8];
  // Five characters and the terminator fit in the 8 bytes. The zero padding matters: a sum of 0x0C
  // must appear as "0C", because readers expect two digits.
  std::snprintf(checksum, sizeof checksum, "*%02X\r\n", NmeaChecksum(body));
  std::string sentence;
  sentence.reserve(body.size() + 6);
  sentence.append("$").append(body).append(checksum);
  return sentence;
}

std::string SwitchToBinarySentence(int baudRate) {
  return NmeaSentence("PSRF100,0," + std::to_string(baudRate) + ",8,1,0");
}

}  // namespace sirf
