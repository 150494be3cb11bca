#pragma once
// The texts of the position page, built from one snapshot of the receiver. Everything
// here is plain formatting, so the page itself only moves these texts into its fields.
#include <array>
#include <optional>
#include <string>

#include "receiver/ReceiverRecords.h"

namespace status {

// The words of the string table that the page puts into its texts.
struct PositionWords {
  std::wstring north, east, south, west;      // 310, 311, 312, 313
  std::wstring metres, feet;                  // 389, 391
  std::wstring sdgps, dgps, floatFix, fixed;  // 133, 551, 552, 553
  std::wstring minutes, seconds;              // 527, 528
  // The quality of any receiver's solution, for receivers without the board's words:
  // no fix, single, DGNSS, RTK float, RTK fixed, estimated (3111 to 3116).
  std::array<std::wstring, 6> quality;

  // The words of the loaded string table (the resource library's when one is loaded).
  static PositionWords FromResources();
};

// US survey feet per metre.
inline constexpr double kFeetPerMetre = 3.2808333333333333;

// "%03d°%02d'%2.5lf\"%c": degrees, minutes and seconds (to 0.00001") with the hemisphere
// letter; negative values and values over 180 degrees take the negative letter.
std::wstring FormatAngle(double degrees, wchar_t positiveLetter, wchar_t negativeLetter);

// "%3.3lf %s" of the height in metres or, when imperial, in US survey feet.
std::wstring FormatAltitude(double metres, bool imperial, const PositionWords& words);
// "%.3lf %s" of a length in metres or feet (HRMS, VRMS, baseline).
std::wstring FormatPrecision(double metres, bool imperial, const PositionWords& words);
// "59 sec", "2 min" (60 s reads 2 min); empty when the time lies outside 1..9998 s and
// the row is hidden.
std::optional<std::wstring> FormatTimeToFix(int seconds, const PositionWords& words);

// What one refresh of the page shows. Texts that are empty optionals are left as they
// were: a hidden row keeps its last text.
struct PositionDisplay {
  std::wstring latitude, longitude, altitude, satellites, pdop;
  std::optional<std::wstring> status, age;  // solution types 2 to 5 only
  bool statusShown = false;
  bool ageShown = false;
  std::optional<std::wstring> hrms, vrms, baseline;  // RTK float and fixed only
  bool precisionShown = false;
};

// The rows of rows 1 to 10 from a position record, the device type, the baseline length
// and the locale's measurement system. A basic GPS receiver's record without satellites
// is shown as zeros; the survey board's record is shown as it stands. With
// qualityInWords (a receiver that is not the board) every solution quality is named.
PositionDisplay BuildPositionDisplay(const PositionRecord& position, int deviceType, float baselineMetres,
                                     bool imperial, const PositionWords& words, bool qualityInWords = false);

}  // namespace status
