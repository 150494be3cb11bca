#pragma once
#include <cstdint>

namespace platform {
uint32_t GetTickCount();  // milliseconds from CLOCK_MONOTONIC, wraps like the device's
void Sleep(uint32_t ms);

struct LocalTime {
  int year, month, day, hour, minute, second, milliseconds;
};
LocalTime GetLocalTime();  // localtime_r
}  // namespace platform
