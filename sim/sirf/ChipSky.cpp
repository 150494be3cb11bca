/*
 * Simulates the sky over the receiver and works out what it would report at a given second. The
 * constructor settles the satellites and the start time; Solve then derives the date, the visible
 * satellites, the fix and its error estimates from the seconds elapsed, keeping nothing between
 * calls. ParseSatellites turns the user's list into the satellites that a scenario can carry.
 */
#include "sim/sirf/ChipSky.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <sstream>

namespace sim::sirf {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr int64_t kGpsEpochUnix = 315964800;  // 1980-01-06 00:00:00 UTC
constexpr size_t kChannels = 12;
constexpr double kRangeErrorMetres = 3.0;  // user range error behind the error estimates

bool ParseDouble(const std::string& text, double* out) {
  char* end = nullptr;
  *out = std::strtod(text.c_str(), &end);
  // The whole text must be a number: "12x", an empty field, "nan" and "inf" are all refused.
  return !text.empty() && end && *end == '\0' && std::isfinite(*out);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) parts.push_back(part);
  // getline yields no part after a final separator, so it is added here. Thus "2:63:41:" has four
  // fields, the last one empty, and a list ending in a comma has an empty last item;
  // ParseSatellites rejects both.
  if (!text.empty() && text.back() == separator) parts.push_back("");
  return parts;
}

// Inverts a symmetric 4x4 matrix by Gauss-Jordan elimination; false when singular.
bool Invert4(std::array<std::array<double, 4>, 4> m, std::array<std::array<double, 4>, 4>* inv) {
  std::array<std::array<double, 4>, 4> r{};
  for (int i = 0; i < 4; ++i) r[i][i] = 1;
  for (int col = 0; col < 4; ++col) {
    // Choosing the largest remaining entry as pivot avoids dividing by a tiny one. The row swaps
    // and operations are repeated on r, which starts as the identity and ends as the inverse.
    int pivot = col;
    for (int row = col + 1; row < 4; ++row)
      if (std::fabs(m[row][col]) > std::fabs(m[pivot][col])) pivot = row;
    if (std::fabs(m[pivot][col]) < 1e-12) return false;
    std::swap(m[col], m[pivot]);
    std::swap(r[col], r[pivot]);
    double d = m[col][col];
    for (int k = 0; k < 4; ++k) {
      m[col][k] /= d;
      r[col][k] /= d;
    }
    for (int row = 0; row < 4; ++row) {
      if (row == col) continue;
      double f = m[row][col];
      for (int k = 0; k < 4; ++k) {
        m[row][k] -= f * m[col][k];
        r[row][k] -= f * r[col][k];
      }
    }
  }
  *inv = r;
  return true;
}
}  // namespace

// On failure *out may already hold the items before the bad one, so it is of use only when the
// result is true.
bool ParseSatellites(const std::string& text, std::vector<SkySatellite>* out, std::string* error) {
  out->clear();
  for (const auto& item : Split(text, ',')) {
    auto f = Split(item, ':');
    double prn, el, az, snr;
    if (f.size() != 4 || !ParseDouble(f[0], &prn) || !ParseDouble(f[1], &el) || !ParseDouble(f[2], &az) ||
        !ParseDouble(f[3], &snr) || prn < 1 || prn > 255 || el < -90 || el > 90 || az < 0 || az >= 360 ||
        snr < 0 || snr > 99) {
      *error = "--satellites: '" + item + "' is not PRN:ELEVATION:AZIMUTH:SNR";
      return false;
    }
    out->push_back({static_cast<int>(prn), el, az, static_cast<int>(snr)});
  }
  if (out->empty() || out->size() > kChannels) {
    *error = "--satellites: give 1 to 12 satellites";
    return false;
  }
  return true;
}

std::vector<SkySatellite> BuiltInConstellation() {
  return {{2, 63.0, 41.0, 46},   {5, 44.5, 112.5, 44},   {12, 28.0, 171.0, 40}, {15, 12.5, 229.5, 33},
          {21, 55.0, 281.0, 45}, {24, 8.0, 330.0, 28},   {25, 33.5, 78.0, 41},  {29, 19.0, 136.5, 37},
          {31, 71.5, 199.5, 47}, {135, 36.5, 196.5, 38}, {6, 3.0, 12.0, 0}};
}

ChipSky::ChipSky(ChipScenario scenario) : scenario_(std::move(scenario)) {
  // A list given by the user stays where it was put; only the built-in sky drifts.
  if (scenario_.satellites.empty())
    scenario_.satellites = BuiltInConstellation();
  else
    scenario_.skyMoves = false;
  if (scenario_.startUnixSeconds == 0) scenario_.startUnixSeconds = std::time(nullptr);
}

// elevationMask is in degrees, not in the tenths that ChipSettings holds.
EpochSolution ChipSky::Solve(int64_t secondsSinceStart, double elevationMask, bool sbas) const {
  EpochSolution s;
  s.unixSeconds = scenario_.startUnixSeconds + secondsSinceStart;
  // GPS time does not pause for leap seconds, so they are added back to the UTC count. It is then
  // split into weeks of 604800 seconds: a count of 604801 is week 1, 1000 ms.
  int64_t gps = s.unixSeconds - kGpsEpochUnix + kGpsLeapSeconds;
  s.gpsWeek = static_cast<uint32_t>(gps / 604800);
  s.gpsTimeOfWeekMs = static_cast<uint32_t>((gps % 604800) * 1000);
  std::time_t t = static_cast<std::time_t>(s.unixSeconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  s.year = utc.tm_year + 1900;
  s.month = utc.tm_mon + 1;
  s.day = utc.tm_mday;
  s.hour = utc.tm_hour;
  s.minute = utc.tm_min;
  s.second = utc.tm_sec;
  s.motion = scenario_.trajectory.At(static_cast<double>(secondsSinceStart));

  // Each satellite is a copy, so the drift is computed afresh from the starting sky and does not
  // build up from call to call.
  for (auto sat : scenario_.satellites) {
    if (scenario_.skyMoves) {
      // A slow pass across the sky: about a quarter of a degree of azimuth a minute.
      double drift = secondsSinceStart / 240.0;
      sat.azimuth = std::fmod(sat.azimuth + drift + 360.0, 360.0);
      sat.elevation =
          std::clamp(sat.elevation + 2.0 * std::sin(secondsSinceStart / 600.0 + sat.prn), -5.0, 89.5);
      // The wobble has a floor of 20, so a satellite with signal never fades out, and one listed
      // with 0 stays silent.
      if (sat.snr > 0)
        sat.snr = std::max(
            20, sat.snr + static_cast<int>(std::lround(std::sin(secondsSinceStart / 7.0 + sat.prn))));
    }
    // Satellites below the horizon are dropped, and so are those beyond the twelve channels, in
    // list order.
    if (sat.elevation < 0 || s.visible.size() == kChannels) continue;
    s.visible.push_back(sat);
  }

  bool fixAllowed = secondsSinceStart >= scenario_.fixAfterSeconds;
  // These point into s.visible, which must not grow or be reordered from here on.
  std::vector<const SkySatellite*> used;
  bool sbasInView = false;
  for (const auto& sat : s.visible) {
    bool isSbas = sat.prn >= 120 && sat.prn <= 151;
    if (isSbas && sat.snr > 0) sbasInView = true;
    // SBAS satellites bring corrections only: they are not counted for the fix, and the elevation
    // mask does not apply to them.
    if (!isSbas && sat.prn <= 32 && sat.snr > 0 && sat.elevation >= elevationMask) used.push_back(&sat);
  }
  // Position and clock are four unknowns, so four satellites are the minimum. The early return
  // still carries time, motion and visible satellites.
  if (!fixAllowed || used.size() < 4) return s;

  // DOPs from the geometry of the used satellites: (G^T G)^-1 with G rows of
  // line-of-sight unit vectors (east, north, up) and 1 for the clock.
  std::array<std::array<double, 4>, 4> n{};
  for (const auto* sat : used) {
    double el = sat->elevation * kDeg, az = sat->azimuth * kDeg;
    std::array<double, 4> g{std::cos(el) * std::sin(az), std::cos(el) * std::cos(az), std::sin(el), 1.0};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) n[i][j] += g[i] * g[j];
  }
  std::array<std::array<double, 4>, 4> q{};
  // Four satellites can still fail to give a fix: if all stand at the same elevation, the up
  // column is a multiple of the clock column and the matrix has no inverse.
  if (!Invert4(n, &q)) return s;
  s.fix = true;
  for (const auto* sat : used) s.used.push_back(sat->prn);
  // The diagonal of q holds the east, north, up and clock terms in that order; the clock term
  // enters none of these DOPs.
  s.hdop = std::sqrt(q[0][0] + q[1][1]);
  s.vdop = std::sqrt(q[2][2]);
  s.pdop = std::sqrt(q[0][0] + q[1][1] + q[2][2]);
  s.sbasDifferential = sbas && sbasInView;
  // Corrections halve the range error, so an HDOP of 1.2 gives 1.8 m instead of 3.6 m.
  double rangeError = s.sbasDifferential ? kRangeErrorMetres / 2 : kRangeErrorMetres;
  s.horizontalError = s.hdop * rangeError;
  s.verticalError = s.vdop * rangeError;
  return s;
}

}  // namespace sim::sirf
