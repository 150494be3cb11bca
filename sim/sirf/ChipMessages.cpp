#include "sim/sirf/ChipMessages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sim::sirf {

namespace {
constexpr size_t kChannels = 12;

uint8_t Pmode(const EpochSolution& s) { return s.fix ? 4 : 0; }  // 4: solution from four or more satellites

bool Tracked(const SkySatellite& sat, int trackingMaskTenths) {
  return sat.snr > 0 && sat.elevation * 10 >= trackingMaskTenths;
}

void PutDouble(Bytes& out, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  PutU32(out, static_cast<uint32_t>(bits >> 32));
  PutU32(out, static_cast<uint32_t>(bits));
}

void PutFloat(Bytes& out, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  PutU32(out, bits);
}

int32_t Round(double v) { return static_cast<int32_t>(std::lround(v)); }
uint8_t DopByte(double dop) { return static_cast<uint8_t>(std::clamp(Round(dop * 5), 0, 255)); }
}  // namespace

Bytes MeasuredNavigation(const EpochSolution& s, const ChipScenario& sc) {
  Bytes p{2};
  (void)sc;
  Ecef e = s.fix ? ToEcef(s.motion.point) : Ecef{};
  PutS32(p, Round(e.x));
  PutS32(p, Round(e.y));
  PutS32(p, Round(e.z));
  // Velocity in ECEF, m/s x 8: the horizontal motion turned from east/north.
  Ecef v{};
  if (s.fix) {
    constexpr double kDeg = 3.14159265358979323846 / 180.0;
    double lat = s.motion.point.latitude * kDeg, lon = s.motion.point.longitude * kDeg;
    double east = s.motion.speedMetresPerSecond * std::sin(s.motion.courseDegrees * kDeg);
    double north = s.motion.speedMetresPerSecond * std::cos(s.motion.courseDegrees * kDeg);
    v = {-std::sin(lon) * east - std::sin(lat) * std::cos(lon) * north,
         std::cos(lon) * east - std::sin(lat) * std::sin(lon) * north, std::cos(lat) * north};
  }
  PutS16(p, Round(v.x * 8));
  PutS16(p, Round(v.y * 8));
  PutS16(p, Round(v.z * 8));
  p.push_back(static_cast<uint8_t>(Pmode(s) | (s.sbasDifferential ? 0x80 : 0)));  // mode 1
  p.push_back(DopByte(s.hdop));
  p.push_back(0);  // mode 2
  PutU16(p, s.gpsWeek % 1024);
  PutU32(p, s.gpsTimeOfWeekMs / 10);  // seconds x 100
  p.push_back(static_cast<uint8_t>(s.used.size()));
  for (size_t i = 0; i < kChannels; ++i) p.push_back(i < s.used.size() ? static_cast<uint8_t>(s.used[i]) : 0);
  return p;
}

Bytes MeasuredTracker(const EpochSolution& s, int trackingMaskTenths) {
  Bytes p{4};
  PutU16(p, s.gpsWeek % 1024);
  PutU32(p, s.gpsTimeOfWeekMs / 10);
  p.push_back(static_cast<uint8_t>(kChannels));
  for (size_t i = 0; i < kChannels; ++i) {
    if (i >= s.visible.size()) {
      p.insert(p.end(), 15, 0);
      continue;
    }
    const auto& sat = s.visible[i];
    bool tracked = Tracked(sat, trackingMaskTenths);
    p.push_back(static_cast<uint8_t>(sat.prn));
    p.push_back(static_cast<uint8_t>(std::clamp(Round(sat.azimuth / 1.5), 0, 239)));
    p.push_back(static_cast<uint8_t>(std::clamp(Round(sat.elevation * 2), 0, 180)));
    PutU16(p, tracked ? 0xBF : 0);  // acquired, carrier and code locked, bit and subframe sync, ephemeris
    for (int k = 0; k < 10; ++k) p.push_back(static_cast<uint8_t>(tracked ? sat.snr : 0));
  }
  return p;
}

Bytes SoftwareVersion(const std::string& version) {
  Bytes p{6};
  p.insert(p.end(), version.begin(), version.end());
  p.push_back(0);
  return p;
}

Bytes ClockStatus(const EpochSolution& s) {
  Bytes p{7};
  PutU16(p, s.gpsWeek % 1024);
  PutU32(p, s.gpsTimeOfWeekMs / 10);
  p.push_back(static_cast<uint8_t>(s.used.size()));
  PutU32(p, 94800);              // clock drift, Hz
  PutU32(p, 123456);             // clock bias, ns
  PutU32(p, s.gpsTimeOfWeekMs);  // estimated GPS time, ms
  return p;
}

Bytes CpuThroughput() {
  Bytes p{9};
  PutU16(p, 96);   // segment statistics maximum
  PutU16(p, 32);   // segment statistics latency
  PutU16(p, 40);   // average tracking time
  PutU16(p, 120);  // last millisecond
  return p;
}

Bytes CommandAck(uint8_t message) { return {11, message}; }
Bytes CommandNak(uint8_t message) { return {12, message}; }

Bytes VisibleList(const EpochSolution& s) {
  Bytes p{13, static_cast<uint8_t>(s.visible.size())};
  for (const auto& sat : s.visible) {
    p.push_back(static_cast<uint8_t>(sat.prn));
    PutS16(p, Round(sat.azimuth));
    PutS16(p, Round(sat.elevation));
  }
  return p;
}

Bytes EphemerisData(int prn) {
  Bytes p{15, static_cast<uint8_t>(prn)};
  // Three subframes of fifteen 16-bit words; the first word of each carries the PRN.
  for (int subframe = 0; subframe < 3; ++subframe) {
    PutU16(p, static_cast<uint32_t>(prn << 8 | (subframe + 1)));
    for (int word = 1; word < 15; ++word)
      PutU16(p, static_cast<uint32_t>((prn * 97 + subframe * 31 + word * 7) & 0xFFFF));
  }
  return p;
}

Bytes OkToSend(bool ok) { return {18, static_cast<uint8_t>(ok ? 1 : 0)}; }

Bytes NavigationParameters(const ChipSettings& st) {
  Bytes p(65, 0);
  p[0] = 19;
  p[4] = 0;    // altitude hold mode: automatic
  p[5] = 0;    // altitude hold source: last computed
  p[9] = 0;    // degraded mode
  p[10] = 30;  // degraded time-out
  p[11] = 15;  // dead-reckoning time-out
  p[12] = 1;   // track smoothing
  p[13] = static_cast<uint8_t>(st.staticNavigation);
  p[19] = 4;  // DOP mask mode: never use the mask
  p[20] = static_cast<uint8_t>(static_cast<uint16_t>(st.navigationMaskTenths) >> 8);
  p[21] = static_cast<uint8_t>(st.navigationMaskTenths);
  p[22] = 28;  // navigation power mask, dB-Hz
  p[27] = static_cast<uint8_t>(st.dgpsSource);
  p[28] = static_cast<uint8_t>(st.dgpsMode);
  p[29] = static_cast<uint8_t>(st.dgpsTimeout);
  p[36] = 0x03, p[37] = 0xE8;  // low-power on time 1000 ms (4-byte field at 35)
  p[41] = 0x03, p[42] = 0xE8;  // low-power interval 1000 ms (4-byte field at 39)
  p[59] = 1;                   // number of fixes (2-byte field at 58)
  p[61] = 1;                   // time between fixes (2-byte field at 60)
  return p;
}

Bytes DgpsStatus(const ChipSettings& st) {
  Bytes p{27, static_cast<uint8_t>(st.dgpsSource)};
  p.insert(p.end(), 14, 0);  // correction ages of 14 channels, seconds
  p.insert(p.end(), 2, 0);   // reserved
  for (size_t i = 0; i < kChannels; ++i) {
    p.push_back(0);  // satellite with corrections: none
    PutS16(p, 0);    // pseudo-range correction
  }
  return p;
}

Bytes NavigationLibraryMeasurement(const EpochSolution& s, size_t channel) {
  const auto& sat = s.visible.at(channel);
  Bytes p{28, static_cast<uint8_t>(channel)};
  PutU32(p, s.gpsTimeOfWeekMs);  // time tag
  p.push_back(static_cast<uint8_t>(sat.prn));
  PutDouble(p, s.gpsTimeOfWeekMs / 1000.0);                         // GPS software time
  PutDouble(p, 20200000.0 + (90.0 - sat.elevation) * 50000.0);      // pseudo-range, m
  PutFloat(p, static_cast<float>(std::sin(sat.azimuth) * 3000.0));  // carrier frequency, m/s
  PutDouble(p, 0.0);                                                // carrier phase
  PutU16(p, 600);                                                   // time in track, ms
  p.push_back(0x17);                                                // sync flags
  for (int k = 0; k < 10; ++k) p.push_back(static_cast<uint8_t>(sat.snr));
  PutU16(p, 1000);  // delta range interval
  PutU16(p, 500);   // mean delta range time
  PutS16(p, 0);     // extrapolation time
  p.push_back(0);   // phase error count
  p.push_back(0);   // low power count
  return p;
}

Bytes NavigationLibraryDgps(int prn) {
  Bytes p{29, static_cast<uint8_t>(prn)};
  p.insert(p.end(), 25, 0);
  return p;
}

Bytes NavigationLibrarySvState(const EpochSolution& s, int prn) {
  Bytes p{30, static_cast<uint8_t>(prn)};
  PutDouble(p, s.gpsTimeOfWeekMs / 1000.0);
  p.insert(p.end(), 73, 0);  // position, velocity, clock and ionosphere terms
  return p;
}

Bytes NavigationLibraryInitialization(const EpochSolution& s) {
  Bytes p{31};
  p.insert(p.end(), 84, 0);
  PutU16(p, s.gpsWeek);
  return p;
}

Bytes GeodeticNavigation(const EpochSolution& s, const ChipScenario& sc) {
  Bytes p{41};
  PutU16(p, s.fix ? 0 : 1);  // navigation valid: 0 when the fix is valid
  uint16_t navType = Pmode(s);
  if (s.sbasDifferential) navType |= 0x80;
  PutU16(p, navType);
  PutU16(p, s.gpsWeek);
  PutU32(p, s.gpsTimeOfWeekMs);
  PutU16(p, static_cast<uint32_t>(s.year));
  p.push_back(static_cast<uint8_t>(s.month));
  p.push_back(static_cast<uint8_t>(s.day));
  p.push_back(static_cast<uint8_t>(s.hour));
  p.push_back(static_cast<uint8_t>(s.minute));
  PutU16(p, static_cast<uint32_t>(s.second * 1000));
  uint32_t mask = 0;
  for (int prn : s.used)
    if (prn >= 1 && prn <= 32) mask |= 1u << (prn - 1);
  PutU32(p, mask);
  const GeoPoint& at = s.motion.point;
  PutS32(p, s.fix ? Round(at.latitude * 1e7) : 0);
  PutS32(p, s.fix ? Round(at.longitude * 1e7) : 0);
  PutS32(p, s.fix ? Round(at.height * 100) : 0);
  PutS32(p, s.fix ? Round((at.height - sc.geoidSeparation) * 100) : 0);
  p.push_back(21);  // map datum WGS 84
  PutU16(p, s.fix ? static_cast<uint32_t>(Round(s.motion.speedMetresPerSecond * 100)) : 0);   // cm/s
  PutU16(p, s.fix ? static_cast<uint32_t>(Round(s.motion.courseDegrees * 100)) % 36000 : 0);  // 0.01 degrees
  PutS16(p, 0);                                                      // magnetic variation (not reported)
  PutS16(p, 0);                                                      // climb rate, cm/s
  PutS16(p, 0);                                                      // heading rate
  PutU32(p, static_cast<uint32_t>(Round(s.horizontalError * 100)));  // horizontal position error, cm
  PutU32(p, static_cast<uint32_t>(Round(s.verticalError * 100)));    // vertical position error, cm
  PutU32(p, 0);                                                      // time error
  PutU16(p, 10);                                                     // horizontal velocity error, cm/s
  PutS32(p, 123456);                                                 // clock bias, cm
  PutU32(p, 300);                                                    // clock bias error
  PutS32(p, 94800);                                                  // clock drift, cm/s
  PutU32(p, 20);                                                     // clock drift error
  PutU32(p, 0);                                                      // distance travelled since reset, m
  PutU16(p, 0);                                                      // distance error
  PutU16(p, 0);                                                      // heading error
  p.push_back(static_cast<uint8_t>(s.used.size()));
  p.push_back(DopByte(s.hdop));
  p.push_back(0);  // additional mode information
  return p;
}

Bytes DevelopmentText(const std::string& text) {
  Bytes p{255};
  p.insert(p.end(), text.begin(), text.end());
  return p;
}

}  // namespace sim::sirf
