#pragma once
// `ombrel-sim nmea`: a plain NMEA 0183 receiver on a pseudo-terminal.
#include <span>
#include <string>

namespace sim::nmea {

int RunNmeaMode(std::span<const std::string> args);

}  // namespace sim::nmea
