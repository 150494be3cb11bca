#include "sim/board/SkyModel.h"

#include <algorithm>
#include <cmath>

namespace sim::board {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
// A pass over the sky takes about six hours for GPS, a little less for GLONASS.
constexpr double kGpsRate = kPi / (6 * 3600.0);
constexpr double kGlonassRate = kPi / (5 * 3600.0);

struct Geostationary {
  int id;
  double elevation, azimuth;
};
constexpr Geostationary kSbas[] = {{124, 31.5, 152.0}, {126, 29.0, 168.5}, {136, 24.5, 205.0}};
constexpr int kGpsIds[] = {2, 5, 7, 9, 13, 15, 18, 20, 24, 27, 29, 30};
constexpr int kGlonassIds[] = {66, 67, 74, 75, 81, 82, 83, 88};
}  // namespace

SkyModel::SkyModel(uint32_t seed) : random_(seed) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto add = [&](int id, double phase) {
    orbits_.push_back({id, phase, unit(random_) * 360.0, (unit(random_) - 0.5) * 0.02,
                       0.5 + unit(random_) * 5.0, (unit(random_) - 0.5) * 4.0});
  };
  // Most satellites of each constellation start above the horizon, spread from low
  // to high, so that a fix is possible at once; the rest rise and set over time.
  int n = 0;
  for (int id : kGpsIds)
    add(id, n++ < 9 ? 0.12 * kPi + 0.8 * kPi * unit(random_) : 1.05 * kPi + 0.9 * kPi * unit(random_));
  n = 0;
  for (int id : kGlonassIds)
    add(id, n++ < 6 ? 0.1 * kPi + 0.8 * kPi * unit(random_) : 1.1 * kPi + 0.8 * kPi * unit(random_));
}

std::vector<SatelliteView> SkyModel::InView(double seconds, double trackingSeconds, bool glonass, bool sbas,
                                            int elevationMask, bool solving) {
  std::normal_distribution<double> jitter(0.0, 0.7);
  std::vector<SatelliteView> out;
  auto signal = [&](double elevation, double offset) {
    double snr = 30.0 + 18.0 * std::sin(elevation * kDeg) + offset + jitter(random_);
    return static_cast<int>(std::lround(std::clamp(snr, 20.0, 54.0)));
  };
  for (const auto& o : orbits_) {
    if (IsGlonass(o.id) && !glonass) continue;
    double rate = IsGlonass(o.id) ? kGlonassRate : kGpsRate;
    double s = std::sin(o.phase + rate * seconds);
    if (s <= 0) continue;
    SatelliteView v;
    v.id = o.id;
    // Rises and sets at an even pace (asin of sin is a triangle wave).
    v.elevation = std::asin(s) / (kPi / 2) * 86.0 + 1.0;
    v.azimuth = std::fmod(o.azimuth0 + o.azimuthRate * seconds + 360.0 * 10, 360.0);
    if (trackingSeconds >= o.acquireSeconds) v.snr = signal(v.elevation, o.snrOffset);
    out.push_back(v);
  }
  if (sbas) {
    for (const auto& g : kSbas) {
      SatelliteView v;
      v.id = g.id;
      v.elevation = g.elevation;
      v.azimuth = g.azimuth;
      if (trackingSeconds >= 3.0) v.snr = signal(g.elevation, -3.0);
      out.push_back(v);
    }
  }
  // GPS first (SBAS with them, as NMEA lists them), then GLONASS.
  std::stable_sort(out.begin(), out.end(), [](const SatelliteView& a, const SatelliteView& b) {
    return IsGlonass(a.id) < IsGlonass(b.id);
  });
  int gpsUsed = 0, glonassUsed = 0;
  for (auto& v : out) {
    if (!solving || v.snr < 30 || v.elevation < elevationMask) continue;
    int& count = IsGlonass(v.id) ? glonassUsed : gpsUsed;
    if (count >= 12) continue;  // one GSA sentence holds twelve
    v.used = true;
    ++count;
  }
  return out;
}

Dops SkyModel::DopsOf(const std::vector<SatelliteView>& satellites) {
  // Least-squares geometry: rows (east, north, up, 1) of the used satellites.
  double n[4][4] = {};
  int used = 0;
  for (const auto& v : satellites) {
    if (!v.used) continue;
    double el = v.elevation * kDeg, az = v.azimuth * kDeg;
    double row[4] = {std::cos(el) * std::sin(az), std::cos(el) * std::cos(az), std::sin(el), 1.0};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) n[i][j] += row[i] * row[j];
    ++used;
  }
  Dops d;
  if (used < 4) return d;
  // Invert the 4x4 normal matrix by Gauss-Jordan elimination.
  double a[4][8] = {};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) a[i][j] = n[i][j];
    a[i][4 + i] = 1;
  }
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    if (std::fabs(a[pivot][c]) < 1e-12) return d;
    for (int j = 0; j < 8; ++j) std::swap(a[c][j], a[pivot][j]);
    double p = a[c][c];
    for (int j = 0; j < 8; ++j) a[c][j] /= p;
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      double f = a[r][c];
      for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
    }
  }
  double qe = a[0][4], qn = a[1][5], qu = a[2][6];
  d.hdop = std::min(99.9, std::sqrt(qe + qn));
  d.vdop = std::min(99.9, std::sqrt(qu));
  d.pdop = std::min(99.9, std::sqrt(qe + qn + qu));
  return d;
}

}  // namespace sim::board
