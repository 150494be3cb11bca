/*
 * Maps the start of the identity text to a device type and that type to a port name; a text that
 * matches neither prefix, including an empty one, counts as the board.
 */
#include "app/DeviceType.h"

#include "receiver/ReceiverCodes.h"

namespace app {

int DeviceTypeForIdentity(const std::wstring& identity) {
  const std::wstring id = identity.substr(0, kIdentityLength);
  if (id.starts_with(L"0143")) return receiver::kDeviceBasicGps0;
  if (id.starts_with(L"0204")) return receiver::kDeviceBasicGps1;
  return receiver::kDeviceBoard;
}

std::wstring PortNameForDeviceType(int deviceType) {
  return std::wstring(deviceType == receiver::kDeviceBasicGps0 ? L"COM1" : L"COM3") + L":";
}

bool UsesBasicGpsReceiver(int deviceType) { return receiver::IsBasicGpsDevice(deviceType); }

}  // namespace app
