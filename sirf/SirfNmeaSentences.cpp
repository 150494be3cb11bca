/*
 * Formats decoded fixes and satellite lists as NMEA text. Each builder assembles the sentence body
 * without "$" and checksum and hands it to NmeaSentence, which completes it. A fix without a valid
 * position still yields all three sentences, with time and, in RMC, date filled in but the
 * position fields empty. Values are clamped or wrapped where a field has a fixed width. No state
 * is kept between calls.
 */
#include "sirf/SirfNmeaSentences.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "sirf/SirfCommands.h"

namespace sirf {
namespace {

constexpr double kKnotsPerKmh = 1.0 / 1.852;
constexpr size_t kSatellitesPerGsv = 4;
constexpr size_t kUsedSlotsPerGsa = 12;
constexpr int64_t kMicroMinutesPerDegree = 60'000'000;

// ddmm.mmmmmm,N or dddmm.mmmmmm,E: six decimals of a minute are 2 mm, finer than the
// chip's 1e-7 degree. Rounded once in micro-minutes, so 59.9999996' carries into the degree.
std::string Angle(double degrees, int degreeDigits, char positive, char negative) {
  // Works on the magnitude; the sign shows only in the letter. -33.8568120 gives 2031408720
  // micro-minutes: 33 degrees, remainder 51408720, so "3351.408720,S".
  const int64_t total = std::llround(std::fabs(degrees) * kMicroMinutesPerDegree);
  char text[32];
  std::snprintf(text, sizeof text, "%0*lld%02lld.%06lld,%c", degreeDigits,
                static_cast<long long>(total / kMicroMinutesPerDegree),
                static_cast<long long>(total % kMicroMinutesPerDegree / 1'000'000),
                static_cast<long long>(total % 1'000'000), degrees < 0 ? negative : positive);
  return text;
}

// The remainders keep each field at its fixed width, whatever the record holds, so the text fits
// the buffer. Seconds use 61 to let a leap second, 60, through.
std::string Time(const PositionRecord& p) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u%02u%02u.%03u", p.utcHour % 24u, p.utcMinute % 60u, p.utcSecond % 61u,
                p.utcMillisecond % 1000u);
  return text;
}

std::string Date(const PositionRecord& p) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u%02u%02u", p.utcDay % 100u, p.utcMonth % 100u, p.utcYear % 100u);
  return text;
}

// The format must contain exactly one conversion for a double; text beyond 31 characters is cut.
std::string Number(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string TwoDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

std::string Gga(const RelayFix& f) {
  const PositionRecord& p = f.position;
  std::string body = "GPGGA," + Time(p) + ",";
  // The record may still hold old coordinates, so they are left out entirely, with quality 0 and
  // count 00.
  if (!f.valid) return NmeaSentence(body + ",,,,0,00,,,M,,M,,");
  const char quality = f.sbas ? '2' : '1';
  char count[8];
  std::snprintf(count, sizeof count, "%02d", std::clamp(p.satellitesUsed, 0, 99));
  // The second height is the geoid separation, ellipsoid height minus altitude: 64.75 - 42.5 =
  // 22.25.
  body += Angle(p.latitude, 2, 'N', 'S') + "," + Angle(p.longitude, 3, 'E', 'W') + "," + quality + "," +
          count + "," + Number("%.1f", p.hdop) + "," + Number("%.2f", p.altitude) + ",M," +
          Number("%.2f", p.ellipsoidHeight - p.altitude) + ",M,,";
  return NmeaSentence(body);
}

std::string Gsa(const RelayFix& f) {
  const PositionRecord& p = f.position;
  std::string body = "GPGSA,A,";
  body += !f.valid ? '1' : f.threeD ? '3' : '2';
  // Writes all twelve commas even when there are fewer satellites, because later fields are found
  // by position. Satellites past the twelfth are left out.
  for (size_t i = 0; i < kUsedSlotsPerGsa; ++i) {
    body += ',';
    if (f.valid && i < f.usedPrns.size()) body += TwoDigits(f.usedPrns[i]);
  }
  if (!f.valid) return NmeaSentence(body + ",,,");
  // From PDOP² = HDOP² + VDOP²: 2.0 and 1.2 give the root of 2.56, 1.6. The lower bound of zero
  // keeps rounded inputs with HDOP above PDOP from producing a NaN.
  const double vdop = std::sqrt(std::max(0.0, double(p.pdop) * p.pdop - double(p.hdop) * p.hdop));
  body += "," + Number("%.1f", p.pdop) + "," + Number("%.1f", p.hdop) + "," + Number("%.1f", vdop);
  return NmeaSentence(body);
}

std::string Rmc(const RelayFix& f) {
  const PositionRecord& p = f.position;
  std::string body = "GPRMC," + Time(p) + ",";
  if (!f.valid) return NmeaSentence(body + "V,,,,,,," + Date(p) + ",,,N");
  body += "A," + Angle(p.latitude, 2, 'N', 'S') + "," + Angle(p.longitude, 3, 'E', 'W') + "," +
          Number("%.2f", p.speed * kKnotsPerKmh) + "," + Number("%.2f", p.course) + "," + Date(p) + ",,," +
          (f.sbas ? "D" : "A");
  return NmeaSentence(body);
}

// SBAS 138 becomes 51; other numbers pass unchanged.
int NmeaSatelliteNumber(int id) { return id >= 120 && id <= 151 ? id - 87 : id; }

}  // namespace

std::vector<std::string> FixSentences(const RelayFix& fix) { return {Gga(fix), Gsa(fix), Rmc(fix)}; }

std::vector<std::string> SkySentences(std::span<const SatelliteRecord> satellites) {
  std::vector<std::string> out;
  // Rounds up: 5 satellites give 8 / 4 = 2 sentences, and none give 3 / 4 = 0, so the loop is
  // skipped.
  const size_t total = (satellites.size() + kSatellitesPerGsv - 1) / kSatellitesPerGsv;
  for (size_t n = 0; n < total; ++n) {
    std::string body = "GPGSV," + std::to_string(total) + "," + std::to_string(n + 1) + "," +
                       std::to_string(satellites.size());
    for (size_t i = n * kSatellitesPerGsv; i < std::min(satellites.size(), (n + 1) * kSatellitesPerGsv);
         ++i) {
      const SatelliteRecord& s = satellites[i];
      char fields[40];
      // The remainder in C++ keeps the sign, hence the added 360: -10 becomes 350, and 360 becomes
      // 0.
      std::snprintf(fields, sizeof fields, ",%02d,%02d,%03d,", NmeaSatelliteNumber(s.id),
                    std::clamp(s.elevation, -90, 90), ((s.azimuth % 360) + 360) % 360);
      body += fields;
      // Without a signal the field stays empty but its comma remains, which is how NMEA marks a
      // satellite that is not tracked.
      if (s.snr > 0) body += std::to_string(std::min(s.snr, 99));
    }
    out.push_back(NmeaSentence(body));
  }
  return out;
}

}  // namespace sirf
