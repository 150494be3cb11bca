/*
 * Translates between line rates in baud and termios speed codes by scanning one shared table in
 * either direction, so both functions agree on what is supported.
 */
#include "platform/BaudRates.h"

namespace platform {
namespace {

struct BaudEntry {
  uint32_t rate;
  speed_t speed;
};
constexpr BaudEntry kBaudTable[] = {
    {50, B50},         {75, B75},         {110, B110},         {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},         {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},       {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400},   {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000},
};

}  // namespace

bool RateToSpeed(uint32_t rate, speed_t* speed) {
  // Only exact rates match, and *speed is left untouched when none does: 9600 gives B9600, 9601
  // gives false.
  for (const auto& entry : kBaudTable)
    if (entry.rate == rate) {
      *speed = entry.speed;
      return true;
    }
  return false;
}

uint32_t SpeedToRate(speed_t speed) {
  for (const auto& entry : kBaudTable)
    if (entry.speed == speed) return entry.rate;
  // Zero cannot be mistaken for a real rate, since the lowest entry is 50.
  return 0;
}

}  // namespace platform
