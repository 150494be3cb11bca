#pragma once
// Payloads of every input message this receiver sends, byte for byte (message number
// first, every byte not named 0), and the "$PSRF100" sentence that switches a chip from
// NMEA to SiRF binary.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sirf {

using Payload = std::vector<uint8_t>;

Payload InitializeDataSourcePayload();              // 128: 12 channels, reset configuration 0x10
Payload SwitchToNmeaPayload(uint16_t baudRate);     // 129
Payload DgpsSourcePayload(bool on);                 // 133: source 1 on, 0 off
Payload DgpsControlPayload(bool on);                // 138: mode 0 on, 2 off; time-out 30
Payload ElevationMaskPayload(int degrees);          // 139: tracking 0x0032, navigation degrees x 10
Payload StaticNavigationPayload();                  // 143: off
Payload PollEphemerisPayload();                     // 147: all satellites
Payload PollNavigationParametersPayload();          // 152
Payload SetMessageRateOffPayload(uint8_t message);  // 166: that message off
Payload ResetReceiverPayload();                     // 172 sub-ID 1

// Messages the start-up configuration turns off, in the order they are sent.
extern const uint8_t kMessagesSwitchedOff[10];

// "$PSRF100,0,<baud>,8,1,0*<checksum>\r\n": exclusive-or of the characters between "$" and "*".
std::string SwitchToBinarySentence(int baudRate);
uint8_t NmeaChecksum(std::string_view body);  // exclusive-or of every character of body
// "$" body "*" checksum in upper-case hexadecimal, CR LF.
std::string NmeaSentence(std::string_view body);

}  // namespace sirf
