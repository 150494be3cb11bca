#pragma once
// Maps the device's port names ("COM3:") to device paths on this machine.
// Order: a mapping set in this process (ombrel --port), the environment
// (OMBREL_PORT_COM3=/dev/ttyUSB0), then the settings store
// (HKEY_CURRENT_USER\Software\Ombrel\Ports, value "COM3"). A name that is not a
// "COMn:" name is a path and is used as it is.
#include <optional>
#include <string>

namespace platform {
void SetPortMapping(const std::wstring& portName, const std::string& devicePath);
std::optional<std::string> MappedPortPath(const std::wstring& portName);  // nullopt: not mapped
std::string ResolvePortPath(const std::wstring& portNameOrPath);
}  // namespace platform
