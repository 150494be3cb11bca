/*
 * Turns a UTC calendar date and time into a GPS week and time of week: the date becomes a day
 * count from the GPS epoch, whose quotient and remainder by 7 give the week and the day within it.
 */
#include "receiver/GpsTime.h"

#include <array>

namespace receiver {
namespace {

// Days of the year before the first of each month, January to December.
constexpr std::array<int32_t, 12> kDaysBeforeMonth{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int32_t kMarch = 3;

}  // namespace

bool IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year == 2000; }

int32_t DayNumber(int32_t year, int32_t month, int32_t day) {
  int32_t dayOfYear = day;
  if (month >= 1 && month <= 12) {
    dayOfYear += kDaysBeforeMonth[month - 1];
    if (month >= kMarch && IsLeapYear(year)) ++dayOfYear;
  }
  // For 1980-01-06 this is 19 * 1461 + 3 * 365 + 6 + 15384 = 44244, the epoch's own number.
  return ((year - 1901) / 4) * 1461 + ((year - 1) % 4) * 365 + dayOfYear + 15384;
}

GpsTime GpsTimeFromUtc(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                       int32_t millisecond) {
  const double fractionOfDay = (hour * 3600 + minute * 60 + (second + millisecond / 1000.0)) / 86400.0;
  const int32_t days = DayNumber(year, month, day) - kGpsEpochDayNumber;
  GpsTime time;
  time.week = days / 7;
  const double timeOfWeek = (days % 7 + fractionOfDay) * 86400.0;
  // Adding 0.5 before the cast rounds to the nearest millisecond.
  time.timeOfWeek = static_cast<int64_t>(timeOfWeek * 1000.0 + 0.5) * 0.001 + kGpsLeapSeconds;
  return time;
}

}  // namespace receiver
