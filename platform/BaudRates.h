#pragma once
// The line rates termios can set, in baud and as speed_t codes: one table for the
// serial port and the pseudo-terminals.
#include <termios.h>

#include <cstdint>

namespace platform {

// False for a rate termios has no code for.
bool RateToSpeed(uint32_t rate, speed_t* speed);
// 0 for a code that is not in the table.
uint32_t SpeedToRate(speed_t speed);

}  // namespace platform
