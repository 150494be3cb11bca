/*
 * Turns one line of NMEA text into a typed Record or a reason for rejecting it. Split checks the
 * frame and checksum and cuts the text into fields, ParseSentence looks up talker and sentence
 * type, and the matching decoder reads its fields through the shared Read helpers. Strict reading
 * rejects the sentence at the first malformed or out-of-range field, while lenient reading takes
 * what it can. No state is kept between calls. The fields are views into the caller's text, which
 * must stay alive during the call.
 */
#include "receiver/NmeaParse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "receiver/FieldCursor.h"
#include "receiver/SatelliteNumbering.h"

namespace receiver::nmea {
namespace {

constexpr size_t kMaxFields = 48;

// The sentence between "$" and "*" cut at its commas; fields[0] is the address.
struct Fields {
  std::string_view at[kMaxFields];
  size_t count = 0;
  bool lenient = false;
  // A field past the end reads as empty, which the readers take as "not given". Decoders can
  // therefore ask for trailing fields that older sentences lack without checking the count.
  std::string_view operator[](size_t i) const { return i < count ? at[i] : std::string_view(); }
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Splits the text; false when it is not a sentence. *checked tells whether it carried a
// checksum, *checksumOk whether that matched.
bool Split(std::string_view text, Fields* fields, bool* checked, bool* checksumOk) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  // The shortest text let through is "$", a five-letter address and one more character.
  if (text.size() < 7 || text[0] != '$') return false;
  std::string_view body = text.substr(1);
  *checked = false;
  *checksumOk = true;
  const size_t star = body.rfind('*');
  if (star != std::string_view::npos) {
    // Exactly two characters must follow the star.
    if (star + 3 != body.size()) return false;
    const int high = HexValue(body[star + 1]), low = HexValue(body[star + 2]);
    if (high < 0 || low < 0) return false;
    unsigned sum = 0;
    // The checksum is the XOR of the characters between "$" and "*", both left out.
    for (size_t i = 0; i < star; ++i) sum ^= static_cast<unsigned char>(body[i]);
    *checked = true;
    *checksumOk = sum == static_cast<unsigned>(high * 16 + low);
    body = body.substr(0, star);
  }
  fields->count = 0;
  size_t start = 0;
  // Runs one step past the end so that the end closes the last field like a comma. "GPGLL,," thus
  // gives three fields, the last two empty.
  for (size_t i = 0; i <= body.size(); ++i) {
    if (i < body.size() && body[i] != ',') continue;
    if (fields->count == kMaxFields) return false;
    fields->at[fields->count++] = body.substr(start, i - start);
    start = i + 1;
  }
  return fields->count >= 2 && !fields->at[0].empty();
}

// --- field readers: an empty field is "not given"; a malformed one is a bad field.
// Read leniently (FieldReading::kLenient), a field is never bad: a number is what its
// text begins with, as the board receiver has always read its line, and no range is
// checked.

bool ReadNumber(std::string_view field, Number* out, bool lenient) {
  *out = {};
  if (field.empty()) return true;
  if (lenient) {
    *out = {true, FieldCursor(field, 0).Number()};
    return true;
  }
  const char* begin = field.data();
  const char* end = begin + field.size();
  // std::from_chars takes a minus sign but no plus sign, so a leading plus is skipped.
  if (*begin == '+') ++begin;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // Text left over, as in "12x", is an error. The finite check is needed because from_chars also
  // reads "inf" and "nan".
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
  *out = {true, value};
  return true;
}

// ifEmpty lets a caller tell a missing value from a given 0, as with the station id, where missing
// is -1. Leading zeros are plain decimal: "0031" is 31.
bool ReadInteger(std::string_view field, int32_t* out, bool lenient, int32_t ifEmpty = 0) {
  *out = ifEmpty;
  if (field.empty()) return true;
  if (lenient) {
    *out = FieldCursor(field, 0).Integer();
    return true;
  }
  const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), *out);
  return ec == std::errc() && ptr == field.data() + field.size();
}

// A one-digit hexadecimal id (the NMEA 4.11 system and signal ids, 1 to F).
bool ReadHexId(std::string_view field, int32_t* out, bool lenient) {
  *out = 0;
  if (field.empty()) return true;
  // Read leniently, a malformed id passes as 0, the same as no id.
  if (field.size() != 1 || HexValue(field[0]) < 0) return lenient;
  *out = HexValue(field[0]);
  return true;
}

// An empty text is not digits, so callers need no check of their own for it.
bool Digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

// hhmmss[.sss]
bool ReadTime(std::string_view field, TimeOfDay* out, bool lenient) {
  *out = {};
  if (field.empty()) return true;
  if (lenient) {
    // Two digits each of hours, minutes and seconds, then at most three of the fraction,
    // cut rather than rounded so that a time never reaches the next second.
    FieldCursor f(field, 0);
    const int32_t hh = f.PackedUnsigned(2), mm = f.PackedUnsigned(2), ss = f.PackedUnsigned(2);
    int32_t fraction = 0;
    if (f.Peek() == '.') {
      f.Step();
      for (int digit = 0; digit < 3; ++digit) {
        const char c = f.Peek();
        const bool isDigit = c >= '0' && c <= '9';
        // Missing digits count as zeros: ".5" builds up 5, 50, 500 ms, and ".1239" stops at 123.
        fraction = fraction * 10 + (isDigit ? c - '0' : 0);
        if (isDigit) f.Step();
      }
    }
    out->valid = true;
    out->ms = ((hh * 60 + mm) * 60 + ss) * 1000 + fraction;
    return true;
  }
  // Checking six digits first makes the fixed positions below valid and keeps a sign out of the
  // seconds.
  if (field.size() < 6 || !Digits(field.substr(0, 6))) return false;
  const int32_t hh = (field[0] - '0') * 10 + (field[1] - '0');
  const int32_t mm = (field[2] - '0') * 10 + (field[3] - '0');
  Number seconds;
  // The seconds are read from the fifth character on, together with their fraction.
  if (!ReadNumber(field.substr(4), &seconds, false) || !seconds.valid) return false;
  // Seconds up to just below 61 are let through because a leap second is written as 60.
  if (hh > 23 || mm > 59 || seconds.value < 0 || seconds.value >= 61) return false;
  out->valid = true;
  out->ms = hh * 3600000 + mm * 60000 + static_cast<int32_t>(std::lround(seconds.value * 1000));
  return true;
}

// ddmmyy (RMC)
bool ReadShortDate(std::string_view field, Date* out, bool lenient) {
  *out = {};
  if (field.empty()) return true;
  // Read leniently, a malformed date is accepted as a sentence but leaves the date not valid.
  if (field.size() != 6 || !Digits(field)) return lenient;
  const int32_t day = (field[0] - '0') * 10 + (field[1] - '0');
  const int32_t month = (field[2] - '0') * 10 + (field[3] - '0');
  const int32_t yy = (field[4] - '0') * 10 + (field[5] - '0');
  // "030127" gives day 3, month 1 and yy 27, hence 2027; a yy of 80 would be 1980.
  if (!lenient && (day < 1 || day > 31 || month < 1 || month > 12)) return false;
  // Two-digit years: 80 to 99 are the last century (GPS began in 1980).
  *out = {true, yy >= 80 ? 1900 + yy : 2000 + yy, month, day};
  return true;
}

// (d)ddmm.mmmm and its hemisphere field. The degrees are the digits before the two of
// the whole minutes, and the minutes are read from their own text, so that the angle is
// exactly degrees + minutes / 60.
bool ReadAngle(std::string_view value, std::string_view hemisphere, int degreeDigits, double limit,
               char positive, char negative, bool lenient, bool* given, double* out) {
  *given = false;
  if (value.empty() && hemisphere.empty()) return true;
  if (lenient) {
    // As the board has always read it: a fixed number of degree digits.
    FieldCursor f(value, 0);
    const int32_t degrees = f.PackedUnsigned(degreeDigits);
    double angle = degrees + f.Decimal() / 60.0;
    if (!hemisphere.empty() && hemisphere[0] == negative) angle = -angle;
    *given = !value.empty();
    *out = angle;
    return true;
  }
  if (value.empty() || value[0] < '0' || value[0] > '9') return false;
  // Without a decimal point, the whole text counts as digits. For "4807.0380" the point is at 4
  // and the minutes start at 2, so 48 + 7.038 / 60 = 48.1173. With two digits or fewer before the
  // point, there are no degrees.
  const size_t point = std::min(value.find('.'), value.size());
  const size_t minutesAt = point < 2 ? 0 : point - 2;
  if (!Digits(value.substr(0, point))) return false;
  double degrees = 0;
  if (minutesAt > 0) {
    int32_t whole = 0;
    const auto [ptr, ec] = std::from_chars(value.data(), value.data() + minutesAt, whole);
    if (ec != std::errc() || ptr != value.data() + minutesAt) return false;
    degrees = whole;
  }
  Number minutes;
  if (!ReadNumber(value.substr(minutesAt), &minutes, false) || !minutes.valid) return false;
  if (minutes.value < 0 || minutes.value >= 60 || degrees > limit) return false;
  double angle = degrees + minutes.value / 60.0;
  // Checked again with the minutes added: "9000.0" is 90 and passes as a latitude, but "9000.6" is
  // 90.01 and does not. The sign comes later, so one limit serves both hemispheres.
  if (angle > limit) return false;
  if (hemisphere.size() != 1 || (hemisphere[0] != positive && hemisphere[0] != negative)) return false;
  if (hemisphere[0] == negative) angle = -angle;
  *given = true;
  *out = angle;
  return true;
}

// Reads four fields in a row: latitude, hemisphere, longitude, hemisphere. Read strictly, one
// coordinate without the other is a bad field; read leniently, it only leaves the position not
// valid.
bool ReadLatLon(const Fields& f, size_t at, LatLon* out) {
  *out = {};
  bool latGiven = false, lonGiven = false;
  if (!ReadAngle(f[at], f[at + 1], 2, 90, 'N', 'S', f.lenient, &latGiven, &out->latitude)) return false;
  if (!ReadAngle(f[at + 2], f[at + 3], 3, 180, 'E', 'W', f.lenient, &lonGiven, &out->longitude)) return false;
  out->valid = latGiven && lonGiven;
  return f.lenient || latGiven == lonGiven;
}

bool ReadChar(std::string_view field, const char* allowed, char* out, bool lenient) {
  *out = 0;
  if (field.empty()) return true;
  if (lenient) {
    *out = field[0];
    return true;
  }
  if (field.size() != 1 || std::strchr(allowed, field[0]) == nullptr) return false;
  *out = field[0];
  return true;
}

// A value that was not given is in range, so optional fields pass; both bounds are included.
bool InRange(const Number& n, double low, double high, bool lenient) {
  return lenient || !n.valid || (n.value >= low && n.value <= high);
}

constexpr const char* kModes = "ADEFMNPRS";
constexpr const char* kNavStatuses = "SCUV";

// --- the decoders: fields from 1 on (0 is the address).

bool DecodeGga(const Fields& f, const Talker&, Payload* out) {
  // Like the other decoders, this one fills a local record and assigns it at the end, so a failure
  // leaves the payload as it was. The unit letters in fields 10 and 12 are skipped.
  const bool l = f.lenient;
  GgaRecord r;
  if (!ReadTime(f[1], &r.time, l) || !ReadLatLon(f, 2, &r.position)) return false;
  if (!ReadInteger(f[6], &r.quality, l) || (!l && (r.quality < 0 || r.quality > 8))) return false;
  if (!ReadNumber(f[7], &r.satellites, l) || !ReadNumber(f[8], &r.hdop, l) ||
      !ReadNumber(f[9], &r.altitude, l) || !ReadNumber(f[11], &r.separation, l) ||
      !ReadNumber(f[13], &r.age, l))
    return false;
  if (!InRange(r.satellites, 0, 99, l) || !InRange(r.hdop, 0, 999, l) || !InRange(r.age, 0, 1e6, l))
    return false;
  // An empty station becomes -1, which passes the range check and means not given.
  if (!ReadInteger(f[14], &r.station, l, -1) || (!l && (r.station < -1 || r.station > 9999))) return false;
  *out = r;
  return true;
}

bool DecodeRmc(const Fields& f, const Talker&, Payload* out) {
  const bool l = f.lenient;
  RmcRecord r;
  char status = 0;
  if (!ReadTime(f[1], &r.time, l) || !ReadChar(f[2], "AV", &status, l) || !ReadLatLon(f, 3, &r.position))
    return false;
  // A missing status counts as not active.
  r.active = status == 'A';
  if (!ReadNumber(f[7], &r.speedKnots, l) || !ReadNumber(f[8], &r.course, l) ||
      !ReadShortDate(f[9], &r.date, l))
    return false;
  if (!InRange(r.speedKnots, 0, 1e5, l) || !InRange(r.course, 0, 360, l)) return false;
  if (!ReadChar(f[12], kModes, &r.mode, l) || !ReadChar(f[13], kNavStatuses, &r.navStatus, l)) return false;
  *out = r;
  return true;
}

bool DecodeGns(const Fields& f, const Talker&, Payload* out) {
  const bool l = f.lenient;
  GnsRecord r;
  if (!ReadTime(f[1], &r.time, l) || !ReadLatLon(f, 2, &r.position)) return false;
  const std::string_view modes = f[6];
  if (modes.size() > r.modes.size() && !l) return false;
  // Letters beyond the size of the array are dropped when reading leniently; a strict read has
  // already rejected them.
  for (char c : modes.substr(0, r.modes.size())) {
    // std::strchr also finds the terminating zero of its string, so a zero character has to be
    // ruled out separately.
    if ((std::strchr(kModes, c) == nullptr || c == '\0') && !l) return false;
    r.modes[static_cast<size_t>(r.modeCount++)] = c;
  }
  // GNS has no unit fields, so the separation is in field 10 and the age in field 11, not in 11
  // and 13 as in GGA.
  if (!ReadNumber(f[7], &r.satellites, l) || !ReadNumber(f[8], &r.hdop, l) ||
      !ReadNumber(f[9], &r.altitude, l) || !ReadNumber(f[10], &r.separation, l) ||
      !ReadNumber(f[11], &r.age, l))
    return false;
  if (!InRange(r.satellites, 0, 99, l) || !InRange(r.hdop, 0, 999, l) || !InRange(r.age, 0, 1e6, l))
    return false;
  if (!ReadInteger(f[12], &r.station, l, -1) || (!l && (r.station < -1 || r.station > 9999))) return false;
  if (!ReadChar(f[13], kNavStatuses, &r.navStatus, l)) return false;
  *out = r;
  return true;
}

bool DecodeGsa(const Fields& f, const Talker& talker, Payload* out) {
  const bool l = f.lenient;
  GsaRecord r;
  if (!ReadChar(f[1], "MA", &r.selection, l)) return false;
  if (!ReadInteger(f[2], &r.fixType, l) || (!l && (r.fixType < 0 || r.fixType > 3))) return false;
  // Twelve satellite fields by the standard; some receivers send more. The three DOPs
  // and, from NMEA 4.11, the system id follow them.
  // A DOP always has its decimal point; the system id never does. Read leniently, a
  // sentence cut short has its twelve satellite fields and DOPs where the standard puts
  // them, the missing ones empty.
  const size_t n = f.count;
  // The address, two mode fields and three DOPs are the least that lets the DOPs be counted back
  // from the end.
  if (n < 6 && !l) return false;
  const bool hasSystemId = n >= 19 && f[n - 1].find('.') == std::string_view::npos;
  // The DOPs are found from the end, so extra satellite fields do no harm. The standard 18 fields
  // give 18 - 3 = 15, and 19 with a system id give 19 - 4 = 15; sixteen satellites without an id
  // make 22 fields and give 19.
  const size_t dopAt = l && n < 18 ? 15 : n - (hasSystemId ? 4 : 3);
  if (hasSystemId && !ReadHexId(f[n - 1], &r.systemId, l)) return false;
  if (!ReadNumber(f[dopAt], &r.pdop, l) || !ReadNumber(f[dopAt + 1], &r.hdop, l) ||
      !ReadNumber(f[dopAt + 2], &r.vdop, l))
    return false;
  if (!InRange(r.pdop, 0, 999, l) || !InRange(r.hdop, 0, 999, l) || !InRange(r.vdop, 0, 999, l)) return false;
  // The system id must have been read by now, since IdentifySatellite needs it to tell which
  // system a number belongs to. Numbers keeps the numbers as sent, zeros included, while used
  // takes only satellites of a known system.
  for (size_t i = 3; i < dopAt; ++i) {
    int32_t number = 0;
    if (!ReadInteger(f[i], &number, l) || (!l && (number < 0 || number > 999))) return false;
    if (r.numberCount < static_cast<int>(r.numbers.size()))
      r.numbers[static_cast<size_t>(r.numberCount++)] = number;
    if (number == 0) continue;
    const SatelliteId id = IdentifySatellite(talker, r.systemId, number);
    if (id.system == GnssSystem::kUnknown || r.usedCount == static_cast<int>(r.used.size())) continue;
    r.used[static_cast<size_t>(r.usedCount++)] = id;
  }
  *out = r;
  return true;
}

bool DecodeGsv(const Fields& f, const Talker& talker, Payload* out) {
  const bool l = f.lenient;
  GsvRecord r;
  if (!ReadInteger(f[1], &r.total, l) || !ReadInteger(f[2], &r.number, l) || !ReadInteger(f[3], &r.inView, l))
    return false;
  if (!l &&
      (r.total < 1 || r.total > 99 || r.number < 1 || r.number > r.total || r.inView < 0 || r.inView > 999))
    return false;
  // Groups of four after the three counts; one more field is the NMEA 4.11 signal id.
  // Read leniently, a group cut short has its missing fields empty, groups beyond four
  // are left out, and every group is kept, empty or of no known system.
  const size_t rest = f.count < 4 ? 0 : f.count - 4;
  if (!l && (f.count < 4 || rest % 4 > 1 || rest / 4 > 4)) return false;
  // One field left over after the groups is the signal id: 9 fields leave 5 after the counts,
  // which is one group and an id.
  if (rest % 4 == 1 && !ReadHexId(f[f.count - 1], &r.signalId, l)) return false;
  // Rounding up keeps a group that was cut short: read leniently, 6 remaining fields make (6 + 3)
  // / 4 = 2 groups, the second with its missing fields empty.
  const size_t groups = std::min<size_t>(rest % 4 == 1 || !l ? rest / 4 : (rest + 3) / 4, 4);
  for (size_t g = 0; g < groups; ++g) {
    const size_t at = 4 + g * 4;
    int32_t number = 0;
    if (!ReadInteger(f[at], &number, l) || (!l && (number < 0 || number > 999))) return false;
    SatelliteInView s;
    s.number = number;
    if (!ReadNumber(f[at + 1], &s.elevation, l) || !ReadNumber(f[at + 2], &s.azimuth, l) ||
        !ReadNumber(f[at + 3], &s.snr, l))
      return false;
    if (!InRange(s.elevation, -90, 90, l) || !InRange(s.azimuth, 0, 360, l) || !InRange(s.snr, 0, 99, l))
      return false;
    s.id = IdentifySatellite(talker, 0, number);
    if (!l && number == 0 && f[at + 1].empty()) continue;     // an empty group
    if (!l && s.id.system == GnssSystem::kUnknown) continue;  // a number no range covers
    r.satellites[static_cast<size_t>(r.count++)] = s;
  }
  *out = r;
  return true;
}

bool DecodeGst(const Fields& f, const Talker&, Payload* out) {
  const bool l = f.lenient;
  GstRecord r;
  Number ignored;
  // Fields 3 to 5 are not kept, but they are still read so that a malformed one rejects the
  // sentence when reading strictly.
  if (!ReadTime(f[1], &r.time, l) || !ReadNumber(f[2], &r.rms, l) || !ReadNumber(f[3], &ignored, l) ||
      !ReadNumber(f[4], &ignored, l) || !ReadNumber(f[5], &ignored, l) ||
      !ReadNumber(f[6], &r.sigmaLatitude, l) || !ReadNumber(f[7], &r.sigmaLongitude, l) ||
      !ReadNumber(f[8], &r.sigmaAltitude, l))
    return false;
  if (!InRange(r.sigmaLatitude, 0, 1e7, l) || !InRange(r.sigmaLongitude, 0, 1e7, l) ||
      !InRange(r.sigmaAltitude, 0, 1e7, l))
    return false;
  *out = r;
  return true;
}

bool DecodeVtg(const Fields& f, const Talker&, Payload* out) {
  const bool l = f.lenient;
  VtgRecord r;
  Number knots;
  // The letter T after the course marks the newer layout. Lenient reading takes that layout in
  // every case.
  if (f[2] == "T" || l) {
    // NMEA 2.3 and later: value and unit letter pairs, then the mode.
    if (!ReadNumber(f[1], &r.course, l) || !ReadNumber(f[5], &knots, l) ||
        !ReadNumber(f[7], &r.speedKmh, l) || !ReadChar(f[9], kModes, &r.mode, l))
      return false;
  } else {
    // The older layout: true course, magnetic course, knots, km/h without letters.
    if (!ReadNumber(f[1], &r.course, l) || !ReadNumber(f[3], &knots, l) || !ReadNumber(f[4], &r.speedKmh, l))
      return false;
  }
  // Fills in a missing km/h value from the knots, so 10 knots become 18.52 km/h.
  if (!r.speedKmh.valid && knots.valid && !l) r.speedKmh = {true, knots.value * 1.852};
  if (!InRange(r.course, 0, 360, l) || !InRange(r.speedKmh, 0, 2e5, l)) return false;
  *out = r;
  return true;
}

bool DecodeZda(const Fields& f, const Talker&, Payload* out) {
  const bool l = f.lenient;
  ZdaRecord r;
  if (!ReadTime(f[1], &r.time, l)) return false;
  int32_t day = 0, month = 0, year = 0;
  if (!ReadInteger(f[2], &day, l) || !ReadInteger(f[3], &month, l) || !ReadInteger(f[4], &year, l))
    return false;
  // A date left out altogether is fine and stays not valid. Read strictly, a partly given one
  // fails, because its missing parts read as 0 and are out of range.
  if (!f[2].empty() || !f[3].empty() || !f[4].empty()) {
    if (!l && (day < 1 || day > 31 || month < 1 || month > 12 || year < 1980 || year > 2200)) return false;
    r.date = {true, year, month, day};
  }
  *out = r;
  return true;
}

// GLL puts the position first and the time after it, in field 5.
bool DecodeGll(const Fields& f, const Talker&, Payload* out) {
  const bool l = f.lenient;
  GllRecord r;
  char status = 0;
  if (!ReadLatLon(f, 1, &r.position) || !ReadTime(f[5], &r.time, l) || !ReadChar(f[6], "AV", &status, l) ||
      !ReadChar(f[7], kModes, &r.mode, l))
    return false;
  r.active = status == 'A';
  *out = r;
  return true;
}

using Decoder = bool (*)(const Fields& fields, const Talker& talker, Payload* out);

struct SentenceEntry {
  std::string_view type;
  SentenceKind kind;
  Decoder decoder;
};

// SentenceKindName indexes this table by kind, so the rows must keep the order of SentenceKind.
// ParseSentence searches it by type.
constexpr SentenceEntry kSentences[] = {
    {"GGA", SentenceKind::kGga, DecodeGga}, {"RMC", SentenceKind::kRmc, DecodeRmc},
    {"GNS", SentenceKind::kGns, DecodeGns}, {"GSA", SentenceKind::kGsa, DecodeGsa},
    {"GSV", SentenceKind::kGsv, DecodeGsv}, {"GST", SentenceKind::kGst, DecodeGst},
    {"VTG", SentenceKind::kVtg, DecodeVtg}, {"ZDA", SentenceKind::kZda, DecodeZda},
    {"GLL", SentenceKind::kGll, DecodeGll},
};

struct TalkerEntry {
  std::string_view letters;
  GnssSystem system;
};

// ParseSentence marks a talker as combined when its system here is kUnknown, which is how GN is
// recognised.
constexpr TalkerEntry kTalkers[] = {
    {"GP", GnssSystem::kGps},    {"GL", GnssSystem::kGlonass}, {"GA", GnssSystem::kGalileo},
    {"GB", GnssSystem::kBeidou}, {"BD", GnssSystem::kBeidou},  {"GQ", GnssSystem::kQzss},
    {"QZ", GnssSystem::kQzss},   {"GI", GnssSystem::kNavic},   {"GN", GnssSystem::kUnknown},
};

}  // namespace

std::string_view SystemName(GnssSystem system) {
  // Indexed by the enum value, so the names must stay in the order of GnssSystem.
  static constexpr std::string_view kNames[kSystemCount] = {"unknown", "GPS",  "GLONASS", "Galileo",
                                                            "BeiDou",  "QZSS", "NavIC",   "SBAS"};
  return kNames[static_cast<size_t>(system)];
}

std::string_view SentenceKindName(SentenceKind kind) { return kSentences[static_cast<size_t>(kind)].type; }

std::string_view RejectionName(Rejection rejection) {
  static constexpr std::string_view kNames[kRejectionCount] = {
      "none", "not a sentence", "checksum", "unknown talker", "unknown sentence", "bad field"};
  return kNames[static_cast<size_t>(rejection)];
}

// The checks run from the frame inwards, and the first that fails gives the reason. Talker, kind
// and checksummed are written before the decoder runs, so after kBadField the record is partly
// filled and should be used only on kNone.
Rejection ParseSentence(std::string_view text, Record* out, FieldReading reading) {
  Fields fields;
  fields.lenient = reading == FieldReading::kLenient;
  bool checked = false, checksumOk = false;
  if (!Split(text, &fields, &checked, &checksumOk)) return Rejection::kNotASentence;
  // A sentence without a checksum gets past this point; checksummed in the record tells the caller
  // that it had none.
  if (!checksumOk) return Rejection::kChecksum;
  const std::string_view address = fields.at[0];
  // Tested before the talker lookup, so that a proprietary sentence is reported as an unknown
  // sentence and not as an unknown talker.
  if (address[0] == 'P') return Rejection::kUnknownSentence;  // proprietary
  const TalkerEntry* talker = nullptr;
  for (const TalkerEntry& t : kTalkers)
    if (address.substr(0, 2) == t.letters) {
      talker = &t;
      break;
    }
  if (talker == nullptr) return Rejection::kUnknownTalker;
  const SentenceEntry* sentence = nullptr;
  for (const SentenceEntry& s : kSentences)
    if (address.substr(2) == s.type) {
      sentence = &s;
      break;
    }
  if (sentence == nullptr) return Rejection::kUnknownSentence;
  out->talker.letters[0] = address[0];
  out->talker.letters[1] = address[1];
  out->talker.system = talker->system;
  out->talker.combined = talker->system == GnssSystem::kUnknown;
  out->kind = sentence->kind;
  out->checksummed = checked;
  return sentence->decoder(fields, out->talker, &out->payload) ? Rejection::kNone : Rejection::kBadField;
}

// Asks only for a sound frame, a matching checksum and an address of capital letters. Talker, type
// and field contents are not looked at, so proprietary sentences pass as well.
bool IsChecksummedSentence(std::string_view text) {
  Fields fields;
  bool checked = false, checksumOk = false;
  if (!Split(text, &fields, &checked, &checksumOk) || !checked || !checksumOk) return false;
  for (char c : fields.at[0])
    if (c < 'A' || c > 'Z') return false;
  return true;
}

}  // namespace receiver::nmea
