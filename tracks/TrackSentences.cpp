/*
 * Turns checksummed NMEA sentences into track points. Feed splits a sentence into views of the
 * caller's text and branches on the three letters after the talker: RMC and ZDA only update the
 * remembered date, while GGA gives a point if its quality, position and time hold up. That date is
 * the only state kept between calls, so sentences must be fed in the order they arrived. Numeric
 * fields go through Number, which yields nothing unless the whole text is a finite number.
 */
#include "tracks/TrackSentences.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "receiver/Checksum.h"

namespace tracks {
namespace {

// The fields between "$" and "*" (or the line's end); field 0 is the address ("GPGGA").
std::vector<std::string_view> Fields(std::string_view sentence) {
  // Empty fields are kept, so the indexes stay fixed: "$GPGGA,,4807.0" gives "GPGGA", "" and
  // "4807.0". The views are valid only as long as the sentence's text.
  std::vector<std::string_view> fields;
  if (sentence.empty() || sentence[0] != '$') return fields;
  sentence.remove_prefix(1);
  const size_t end = sentence.find_first_of("*\r\n");
  if (end != std::string_view::npos) sentence = sentence.substr(0, end);
  for (size_t start = 0;;) {
    const size_t comma = sentence.find(',', start);
    fields.push_back(
        sentence.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

std::optional<double> Number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  double value = 0;
  // from_chars ignores the locale, so the decimal point is a dot everywhere. It stops at the first
  // character it can't use, hence the check of `end`: "12x" is refused. It also accepts "inf" and
  // "nan", which isfinite turns away.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// ddmm.mmmm (or dddmm.mmmm) and its hemisphere, in degrees, at most `limit`.
std::optional<double> Angle(std::string_view value, std::string_view hemisphere, int degreeDigits,
                            double limit) {
  // Makes sure that two characters of minutes follow the degrees before the text is cut.
  // "4807.037763" with two degree digits becomes 48 and 07.037763, thus 48 + 7.037763 / 60 =
  // 48.117296.
  if (value.size() < static_cast<size_t>(degreeDigits) + 2) return std::nullopt;
  const auto degrees = Number(value.substr(0, static_cast<size_t>(degreeDigits)));
  const auto minutes = Number(value.substr(static_cast<size_t>(degreeDigits)));
  if (!degrees || !minutes || *degrees < 0 || *minutes < 0 || *minutes >= 60) return std::nullopt;
  const double angle = *degrees + *minutes / 60;
  // Checked before the sign is applied, so one limit serves both hemispheres. "9907.0" gives
  // 99.117 and fails the limit of 90.
  if (angle > limit) return std::nullopt;
  if (hemisphere == "S" || hemisphere == "W") return -angle;
  if (hemisphere == "N" || hemisphere == "E") return angle;
  return std::nullopt;
}

FixQuality QualityOf(std::string_view field) {
  static constexpr FixQuality kByIndicator[] = {
      FixQuality::None,      FixQuality::Single,   FixQuality::Differential,
      FixQuality::Pps,       FixQuality::RtkFixed, FixQuality::RtkFloat,
      FixQuality::Estimated, FixQuality::Manual,   FixQuality::Simulated};
  const auto value = Number(field);
  // Keeps the index within the nine entries of the table. An empty or unreadable field counts as
  // no fix.
  if (!value || *value < 0 || *value > 8) return FixQuality::None;
  return kByIndicator[static_cast<int>(*value)];
}

// Takes doubles so that ZDA fields can be checked before they are cast to int. The bounds also
// keep the year at four digits, on which the fixed length of the time text depends.
bool IsDate(double day, double month, double year) {
  return day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 1980 && year <= 2999;
}

bool IsType(std::string_view address, std::string_view type) {
  // Two letters of talker and three of type, so "GPGGA" and "GNGGA" are both "GGA".
  return address.size() == 5 && address.substr(2) == type;
}

}  // namespace

const char* QualityWords(FixQuality quality) {
  switch (quality) {
    case FixQuality::None:
      return "no fix";
    case FixQuality::Single:
      return "single";
    case FixQuality::Differential:
      return "DGNSS";
    case FixQuality::Pps:
      return "PPS";
    case FixQuality::RtkFixed:
      return "RTK fixed";
    case FixQuality::RtkFloat:
      return "RTK float";
    case FixQuality::Estimated:
      return "estimated";
    case FixQuality::Manual:
      return "manual";
    case FixQuality::Simulated:
      return "simulated";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "no fix";
}

std::optional<TrackPoint> TrackSentences::Feed(std::string_view sentence) {
  if (sentence.find('*') == std::string_view::npos || !receiver::ChecksumMatches(sentence))
    return std::nullopt;
  const auto f = Fields(sentence);
  if (f.empty()) return std::nullopt;
  // Exactly six digits are required, since Number alone would also take a sign, a decimal point or
  // an exponent.
  if (IsType(f[0], "RMC") && f.size() > 9 && f[9].size() == 6 &&
      f[9].find_first_not_of("0123456789") == std::string_view::npos) {
    const auto ddmmyy = Number(f[9]);
    if (ddmmyy && *ddmmyy >= 0) {
      const int v = static_cast<int>(*ddmmyy);
      // 221226 splits into day 22, month 12 and year 2026. A date out of range leaves the earlier
      // one in place.
      if (IsDate(v / 10000, v / 100 % 100, 2000 + v % 100))
        date_ = Date{2000 + v % 100, v / 100 % 100, v / 10000};
    }
    return std::nullopt;
  }
  if (IsType(f[0], "ZDA") && f.size() > 4) {
    const auto day = Number(f[2]), month = Number(f[3]), year = Number(f[4]);
    if (day && month && year && IsDate(*day, *month, *year))
      date_ = Date{static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)};
    return std::nullopt;
  }
  // Field 14, the station, is the last one read below, hence at least 15 fields. Empty ones count.
  if (!IsType(f[0], "GGA") || f.size() < 15) return std::nullopt;
  TrackPoint point;
  point.quality = QualityOf(f[6]);
  const auto latitude = Angle(f[2], f[3], 2, 90);
  const auto longitude = Angle(f[4], f[5], 3, 180);
  const auto time = Number(f[1]);
  // The range is tested first, so the casts after it can't overflow. For 103637.25 they give
  // minute 36 and second 37. Second 60 is let through for a leap second.
  if (point.quality == FixQuality::None || !latitude || !longitude || !time || *time < 0 || *time >= 240000 ||
      static_cast<int>(*time) / 100 % 100 >= 60 || static_cast<int>(*time) % 100 >= 61)
    return std::nullopt;
  point.latitude = *latitude;
  point.longitude = *longitude;
  const double satellites = Number(f[7]).value_or(0);
  point.satellites = satellites >= 0 && satellites <= 999 ? static_cast<int>(satellites) : 0;
  point.hdop = Number(f[8]);
  // A missing altitude or geoid height becomes 0, whereas hdop and correctionAge stay empty, so
  // that absent can be told from zero.
  point.altitude = Number(f[9]).value_or(0);
  point.geoidHeight = Number(f[11]).value_or(0);
  point.correctionAge = Number(f[13]);
  point.stationId = std::string(f[14]);

  Date date;
  if (date_) {
    date = *date_;
  } else {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    date = {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday};
  }
  const double seconds = *time;
  const int hhmmss = static_cast<int>(seconds);
  // The half rounds to the nearest millisecond: 103637.25 gives 250. A fraction of .9996 would
  // round to 1000, which the min below holds at 999 to keep three digits.
  const int millis = static_cast<int>((seconds - hhmmss) * 1000 + 0.5);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", date.year, date.month, date.day,
                hhmmss / 10000 % 100, hhmmss / 100 % 100, hhmmss % 100, std::min(millis, 999));
  point.timeUtc = text;
  return point;
}

}  // namespace tracks
