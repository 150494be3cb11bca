#pragma once
// GPS week and time of week from a UTC date and time, as the ZDA decoder derives them.
#include <cstdint>

namespace receiver {

// The fixed difference between GPS time and UTC that the receiver's time of week carries.
inline constexpr int32_t kGpsLeapSeconds = 15;
// Modified Julian day of 1980-01-06, the start of GPS time.
inline constexpr int32_t kGpsEpochDayNumber = 44244;

struct GpsTime {
  int32_t week = 0;
  double timeOfWeek = 0;  // seconds, rounded to the millisecond, leap seconds added
};

// Leap years: divisible by 4 and not a century year, except 2000.
bool IsLeapYear(int32_t year);
// Modified Julian day of a date (month 1 to 12; another month adds no days).
int32_t DayNumber(int32_t year, int32_t month, int32_t day);
// No wrap into the next week is done: a time late on Saturday can exceed 604800 s.
GpsTime GpsTimeFromUtc(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                       int32_t millisecond);

}  // namespace receiver
