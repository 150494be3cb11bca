#pragma once
// Why a serial port cannot be used, in words a user can act on: a device that is not
// there, or one this user may not read and write (serial ports belong to the group
// dialout on Debian, which a user must join). Told from the device's file alone, without
// opening it, so that asking never disturbs the line.
#include <optional>
#include <string>

namespace platform {

// nullopt when nothing of that kind stands in the way.
std::optional<std::string> PortAccessProblem(const std::string& path);

}  // namespace platform
