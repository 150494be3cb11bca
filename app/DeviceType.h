#pragma once
// Which handheld the program runs on, from its identity string, and what follows from
// that: the receiver implementation and the serial port it is on.
#include <string>

namespace app {

// Identities are at most this long; the rest of a longer text is not looked at.
inline constexpr size_t kIdentityLength = 32;

// "0143..." gives 0, "0204..." gives 1 (basic GPS chip); anything else, or no identity, 2.
int DeviceTypeForIdentity(const std::wstring& identity);
// "COM1:" for device type 0, "COM3:" for the others.
std::wstring PortNameForDeviceType(int deviceType);
// Device types 0 and 1 carry the basic GPS chip.
bool UsesBasicGpsReceiver(int deviceType);

}  // namespace app
