/*
 * Turns one receiver record into the strings and visibility flags of the position page, without
 * touching any window. BuildPositionDisplay works on a copy of the record, blanks it where the
 * device type calls for it, and passes the fields to the formatters. The words and units come from
 * a PositionWords that the caller supplies, normally filled by FromResources. Optional texts stay
 * empty when a row does not apply, which lets the page keep what it showed before.
 */
#include "status/PositionTexts.h"

#include <climits>
#include <cmath>
#include <cwchar>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace status {

namespace {

// The device type whose record is shown unchanged even when it reports no satellites.
constexpr int kDeviceTypeBoard = 2;
constexpr int kTimeToFixMax = 9998;

// printf into a wide string; every format here is a literal of this file.
template <typename... Args>
std::wstring Format(const wchar_t* format, Args... args) {
  // swprintf returns a negative number when the text does not fit the 128 characters, and Format
  // then yields an empty string instead of a cut one.
  wchar_t buffer[128];
  const int n = std::swprintf(buffer, sizeof buffer / sizeof buffer[0], format, args...);
  return n < 0 ? std::wstring() : std::wstring(buffer, size_t(n));
}

// The integer part of a value that, for any reading a receiver can deliver, fits an int;
// absurd values are held at the int range rather than overflowing the conversion.
int IntegerPart(double v) {
  // The negated comparison also catches NaN, for which every ordering test is false; NaN becomes
  // 0. Converting NaN or an out-of-range double to int would be undefined.
  if (!(v > double(INT_MIN))) return std::isnan(v) ? 0 : INT_MIN;
  if (!(v < double(INT_MAX))) return INT_MAX;
  return int(v);
}

wchar_t Letter(const std::wstring& word, wchar_t fallback) { return word.empty() ? fallback : word[0]; }

const std::wstring& Unit(bool imperial, const PositionWords& words) {
  return imperial ? words.feet : words.metres;
}
double Length(double metres, bool imperial) { return imperial ? metres * kFeetPerMetre : metres; }

// The result points into words, so it is valid only as long as the caller's PositionWords lives.
// Null means that the type has no status row.
const std::wstring* SolutionWord(int solutionType, const PositionWords& words) {
  switch (solutionType) {
    case 2:
      return &words.sdgps;
    case 3:
      return &words.dgps;
    case 4:
      return &words.floatFix;
    case 5:
      return &words.fixed;
    default:
      return nullptr;
  }
}

}  // namespace

PositionWords PositionWords::FromResources() {
  using resources::String;
  PositionWords words;
  words.north = String(IDS_NORTH);
  words.east = String(IDS_EAST);
  words.south = String(IDS_SOUTH);
  words.west = String(IDS_WEST);
  words.metres = String(IDS_METRES);
  words.feet = String(IDS_FEET);
  words.sdgps = String(IDS_SDGPS);
  words.dgps = String(IDS_DGPS);
  words.floatFix = String(IDS_FLOAT);
  words.fixed = String(IDS_FIXED);
  words.minutes = String(IDS_MINUTES);
  words.seconds = String(IDS_SECONDS);
  // The order matters: kQualityOfFixMode in BuildPositionDisplay holds indexes into this array.
  words.quality = {String(IDS_FIX_NONE),      String(IDS_FIX_SINGLE),    String(IDS_FIX_DGNSS),
                   String(IDS_FIX_RTK_FLOAT), String(IDS_FIX_RTK_FIXED), String(IDS_FIX_ESTIMATED)};
  return words;
}

std::wstring FormatAngle(double v, wchar_t positiveLetter, wchar_t negativeLetter) {
  wchar_t letter = positiveLetter;
  // The letter is settled before rounding, so a tiny negative angle that rounds to zero still
  // reads "S" or "W". An angle of 190 becomes 360 - 190 = 170 with the negative letter.
  if (v < 0) {
    v = -v;
    letter = negativeLetter;
  } else if (v > 180) {
    v = 360 - v;
    letter = negativeLetter;
  }
  // Rounded to 0.00001 arc-second.
  const double totalSeconds = std::floor(v * 360000000 + 0.5) * 0.00001;
  const int degrees = IntegerPart(totalSeconds / 3600);
  const double withinDegree = std::fmod(totalSeconds, 3600);
  const int minutes = IntegerPart(withinDegree / 60);
  const double seconds = std::fmod(withinDegree, 60);
  return Format(L"%03d\u00B0%02d'%2.5lf\"%lc", degrees, minutes, seconds, wint_t(letter));
}

std::wstring FormatAltitude(double metres, bool imperial, const PositionWords& words) {
  return Format(L"%3.3lf %ls", Length(metres, imperial), Unit(imperial, words).c_str());
}

std::wstring FormatPrecision(double metres, bool imperial, const PositionWords& words) {
  return Format(L"%.3lf %ls", Length(metres, imperial), Unit(imperial, words).c_str());
}

std::optional<std::wstring> FormatTimeToFix(int t, const PositionWords& words) {
  // Times outside the range give no text, which tells the caller to hide the row.
  if (t < 1 || t > kTimeToFixMax) return std::nullopt;
  if (t < 60) return Format(L"%d %ls", t, words.seconds.c_str());
  // Integer division plus one names the minute that has started: 60 and 119 give 2, 120 gives 3.
  return Format(L"%d %ls", t / 60 + 1, words.minutes.c_str());
}

PositionDisplay BuildPositionDisplay(const PositionRecord& record, int deviceType, float baselineMetres,
                                     bool imperial, const PositionWords& words, bool qualityInWords) {
  PositionRecord p = record;
  if (deviceType != kDeviceTypeBoard && p.satellitesUsed == 0) {
    p.latitude = p.longitude = p.ellipsoidHeight = 0;
    p.pdop = 0;
    // Mode 0 also keeps the status word and the precision rows away further down, so the errors
    // need no clearing.
    p.fixMode = 0;
  }

  PositionDisplay d;
  d.latitude = FormatAngle(p.latitude, Letter(words.north, L'N'), Letter(words.south, L'S'));
  d.longitude = FormatAngle(p.longitude, Letter(words.east, L'E'), Letter(words.west, L'W'));
  d.altitude = FormatAltitude(p.ellipsoidHeight, imperial, words);
  d.satellites = Format(L"%d", p.satellitesUsed);
  d.pdop = Format(L"%.1lf", double(p.pdop));

  if (qualityInWords) {
    // Every quality has its word; the age shows whenever the receiver reports one.
    static constexpr int kQualityOfFixMode[] = {0, 1, 2, 2, 3, 4, 5};
    // The range is checked before the mode is used as an index. An unknown mode leaves the status
    // unset and hidden; modes 2 and 3 share one word.
    if (p.fixMode >= 0 && p.fixMode <= 6) {
      d.status = words.quality[size_t(kQualityOfFixMode[p.fixMode])];
      d.statusShown = true;
    }
    d.age = Format(L"%d %ls", p.correctionAge, words.seconds.c_str());
    d.ageShown = p.correctionAge != 0;
  } else if (const std::wstring* word = SolutionWord(p.fixMode, words)) {
    d.status = *word;
    d.age = Format(L"%d %ls", p.correctionAge, words.seconds.c_str());
    d.statusShown = d.ageShown = true;
  }
  // This undoes the flag set together with the status word. The text "0 sec" has still been built;
  // it is just not shown.
  if (p.correctionAge == 0) d.ageShown = false;

  // For other modes the three texts stay empty, so hidden fields keep their last values.
  if (p.fixMode == 4 || p.fixMode == 5) {
    d.baseline = FormatPrecision(baselineMetres, imperial, words);
    d.hrms = FormatPrecision(p.horizontalError, imperial, words);
    d.vrms = FormatPrecision(p.verticalError, imperial, words);
    d.precisionShown = true;
  }
  return d;
}

}  // namespace status
