/*
 * Frames text as "$body*HH" lines, takes such lines apart again, and prints angles and times of
 * day as fixed-width digit fields. Writing and reading share NmeaChecksum, and the text is put
 * together by Format. Angles and times are rounded once, as whole multiples of the last printed
 * digit, before they are split into fields.
 */
#include "sim/common/Nmea.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace sim {

uint8_t NmeaChecksum(std::string_view body) {
  uint8_t sum = 0;
  for (char c : body) sum ^= static_cast<uint8_t>(c);
  return sum;
}

std::string NmeaSentence(std::string_view body) {
  // The body need not end in a NUL, so its length goes along as the int that "%.*s" expects.
  return Format("$%.*s*%02X\r\n", static_cast<int>(body.size()), body.data(), NmeaChecksum(body));
}

std::string NmeaSentenceWithBadChecksum(std::string_view body) {
  // Exclusive-or with a non-zero constant changes any sum: 47 becomes 1D.
  return Format("$%.*s*%02X\r\n", static_cast<int>(body.size()), body.data(), NmeaChecksum(body) ^ 0x5A);
}

bool SplitNmeaLine(std::string_view line, std::string* body, bool* hasChecksum, bool* checksumOk) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  // On this return the three outputs are left untouched.
  if (line.empty() || line.front() != '$') return false;
  line.remove_prefix(1);
  *hasChecksum = false;
  *checksumOk = true;
  size_t star = line.rfind('*');
  // Only a last "*" followed by exactly two hexadecimal digits, in either case, is a checksum.
  // Otherwise the star stays in the body and checksumOk stays true.
  if (star != std::string_view::npos && star + 3 == line.size()) {
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    int hi = hex(line[star + 1]), lo = hex(line[star + 2]);
    if (hi >= 0 && lo >= 0) {
      *hasChecksum = true;
      *checksumOk = NmeaChecksum(line.substr(0, star)) == static_cast<uint8_t>(hi * 16 + lo);
      line = line.substr(0, star);
    }
  }
  *body = std::string(line);
  return true;
}

namespace {
std::string Angle(double degrees, int degreeDigits, int decimals, char positive, char negative) {
  double a = std::fabs(degrees);
  double scale = std::pow(10.0, decimals);
  // Round the minutes first so that 59.9999995 becomes the next whole degree.
  long long totalMinutesScaled = std::llround(a * 60.0 * scale);
  // With 4 decimals, 47.99999999999 degrees rounds to 28800000 units of 0.0001 minute, which
  // splits into 48 degrees and 0 minutes. The field width of decimals + 3 covers two minute digits
  // and the point.
  long long whole = totalMinutesScaled / static_cast<long long>(60 * scale);
  double minutes =
      static_cast<double>(totalMinutesScaled - whole * static_cast<long long>(60 * scale)) / scale;
  return Format("%0*lld%0*.*f,%c", degreeDigits, whole, decimals + 3, decimals, minutes,
                degrees < 0 ? negative : positive);
}
}  // namespace

std::string NmeaLatitude(double degrees, int decimals) { return Angle(degrees, 2, decimals, 'N', 'S'); }
std::string NmeaLongitude(double degrees, int decimals) { return Angle(degrees, 3, decimals, 'E', 'W'); }

std::string NmeaTime(double secondsOfDay, int decimals) {
  double scale = std::pow(10.0, decimals);
  long long t = std::llround(secondsOfDay * scale);
  long long day = static_cast<long long>(86400 * scale);
  // Wrapping after the rounding makes 86399.999 with 2 decimals print as 000000.00 and not as hour
  // 24.
  t %= day;
  long long whole = t / static_cast<long long>(scale);
  double seconds =
      static_cast<double>(whole % 60) + static_cast<double>(t % static_cast<long long>(scale)) / scale;
  return Format("%02lld%02lld%0*.*f", whole / 3600, (whole / 60) % 60, decimals ? decimals + 3 : 2, decimals,
                seconds);
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char small[512];
  va_list copy;
  // The first pass uses up the copy, so args is still fresh if a second pass is needed.
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  std::string out;
  if (n < 0) {
    va_end(args);
    return out;
  }
  // n leaves out the final NUL, so 511 characters are the most that fit in the buffer. Longer text
  // is printed again into a string with one extra byte for the NUL, which is then cut off.
  if (static_cast<size_t>(n) < sizeof small) {
    out.assign(small, static_cast<size_t>(n));
  } else {
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
  }
  va_end(args);
  return out;
}

}  // namespace sim
