/*
 * Turns the snapshot of one epoch into the text of the periodic sentences. EpochBodies picks a
 * builder by message kind; the builders read only the EpochInput and keep nothing between calls,
 * so they can be called in any order. GSA can give two bodies and GSV from none to eight, while
 * the other messages give one. The fix mode decides which fields stay empty and which quality
 * codes appear. Tests such as mode >= kSbas depend on the order of the FixMode values, so a new
 * mode must be placed with care.
 */
#include "sim/board/EpochSentences.h"

#include <cmath>
#include <ctime>

#include "sim/common/Nmea.h"

namespace sim::board {
namespace {

struct Utc {
  int year, month, day;
  double secondsOfDay;
};

Utc UtcOf(std::chrono::system_clock::time_point t) {
  // Whole seconds go through gmtime_r and the remaining milliseconds are added back as a fraction:
  // 01:02:03.250 becomes 3723.25 seconds of the day.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
          tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + static_cast<double>(ms % 1000) / 1000.0};
}

bool HasFix(const EpochInput& in) { return in.solution.mode != FixMode::kNone; }

int UsedCount(const EpochInput& in) {
  int n = 0;
  for (const auto& v : in.sky) n += v.used;
  return n;
}

bool GlonassTracked(const EpochInput& in) {
  for (const auto& v : in.sky)
    if (IsGlonass(v.id)) return true;
  return false;
}

// NMEA numbers SBAS satellites from 33 up, so 124 becomes 37 and 136 becomes 49.
int NmeaId(int id) { return IsSbas(id) ? id - 87 : id; }

std::string Position(const EpochInput& in, int decimals) {
  // Stands for four empty fields, value and hemisphere twice, so that the fields after them keep
  // their places.
  if (!HasFix(in)) return ",,,";
  return NmeaLatitude(in.solution.point.latitude, decimals) + "," +
         NmeaLongitude(in.solution.point.longitude, decimals);
}

std::string Gga(const EpochInput& in) {
  const Utc u = UtcOf(in.utc);
  std::string body = "GPGGA," + NmeaTime(u.secondsOfDay, 2) + "," + Position(in, 6);
  const bool fix = HasFix(in);
  body += Format(",%d,%02d,%.1f,", GgaQuality(in.solution.mode), fix ? UsedCount(in) : 0,
                 fix ? in.dops.hdop : 99.9);
  if (fix) {
    // The solution height is above the ellipsoid, while GGA wants height above the geoid first. A
    // height of 147 with a separation of 47 gives 100.000 and 47.000.
    body += Format("%.3f,M,%.3f,M,", in.solution.point.height - in.geoidSeparation, in.geoidSeparation);
  } else {
    body += ",M,,M,";
  }
  // SBAS counts as differential here. The age is capped at 999 seconds; without corrections a
  // single comma keeps both fields present but empty.
  bool differential = fix && in.solution.mode >= FixMode::kSbas;
  if (differential)
    body += Format("%.1f,%04d", std::min(in.correctionAge, 999.0), in.correctionStation);
  else
    body += ",";
  return body;
}

std::string Gll(const EpochInput& in) {
  const Utc u = UtcOf(in.utc);
  char mode = HasFix(in) ? (in.solution.mode >= FixMode::kSbas ? 'D' : 'A') : 'N';
  return "GPGLL," + Position(in, 6) + "," + NmeaTime(u.secondsOfDay, 2) +
         Format(",%c,%c", HasFix(in) ? 'A' : 'V', mode);
}

std::vector<std::string> Gsa(const EpochInput& in) {
  auto list = [&](bool glonass) {
    std::vector<int> ids;
    // SBAS satellites go into the list with GPS. The limit of 12 matches the fixed number of id
    // fields in the sentence.
    for (const auto& v : in.sky)
      if (v.used && IsGlonass(v.id) == glonass && ids.size() < 12) ids.push_back(NmeaId(v.id));
    return ids;
  };
  auto body = [&](const char* talker, const std::vector<int>& ids) {
    std::string b = Format("%sGSA,A,%d", talker, HasFix(in) ? 3 : 1);
    // All 12 fields are written: eight used satellites are followed by four bare commas, which
    // keeps the DOP values in their place.
    for (size_t i = 0; i < 12; ++i) b += i < ids.size() ? Format(",%02d", ids[i]) : std::string(",");
    b += Format(",%.1f,%.1f,%.1f", in.dops.pdop, in.dops.hdop, in.dops.vdop);
    return b;
  };
  // Tracking one GLONASS satellite is enough for the second sentence, even when none is used and
  // its id fields are all empty.
  if (!GlonassTracked(in)) return {body("GP", list(false))};
  if (in.gsaStyle == GsaStyle::kSplit) return {body("GP", list(false)), body("GL", list(true))};
  return {body("GN", list(false)), body("GN", list(true))};
}

std::vector<std::string> Gsv(const EpochInput& in) {
  std::vector<std::string> out;
  auto group = [&](const char* talker, bool glonass) {
    std::vector<const SatelliteView*> sats;
    for (const auto& v : in.sky)
      if (IsGlonass(v.id) == glonass && sats.size() < 16) sats.push_back(&v);
    if (sats.empty()) return;
    // Rounds up to four satellites per sentence: 10 satellites give (10 + 3) / 4 = 3 sentences
    // with 4, 4 and 2. The limit of 16 keeps each talker to four sentences.
    size_t total = (sats.size() + 3) / 4;
    for (size_t n = 0; n < total; ++n) {
      std::string b = Format("%sGSV,%zu,%zu,%02zu", talker, total, n + 1, sats.size());
      for (size_t i = n * 4; i < std::min(sats.size(), n * 4 + 4); ++i) {
        const auto& v = *sats[i];
        // The azimuth is wrapped after rounding, because 359.6 rounds to 360 and must be shown as
        // 000.
        b += Format(",%02d,%02d,%03d,", NmeaId(v.id), static_cast<int>(std::lround(v.elevation)),
                    static_cast<int>(std::lround(v.azimuth)) % 360);
        // A strength of 0 means no signal yet, which is sent as an empty field.
        if (v.snr > 0) b += Format("%02d", v.snr);
      }
      out.push_back(b);
    }
  };
  group("GP", false);
  group("GL", true);
  return out;
}

std::string Gst(const EpochInput& in) {
  const Utc u = UtcOf(in.utc);
  const Solution& s = in.solution;
  double major = std::max(s.sigmaNorth, s.sigmaEast);
  double rms = std::sqrt(s.sigmaNorth * s.sigmaNorth + s.sigmaEast * s.sigmaEast + s.sigmaUp * s.sigmaUp);
  const char* talker = GlonassTracked(in) ? "GN" : "GP";
  if (!HasFix(in)) return Format("%sGST,%s,,,,,,,", talker, NmeaTime(u.secondsOfDay, 2).c_str());
  // The error ellipse is simplified: its axes are the larger and the smaller of the north and east
  // sigmas, and its orientation is fixed at 0.0.
  return Format("%sGST,%s,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f", talker, NmeaTime(u.secondsOfDay, 2).c_str(),
                rms, major, std::min(s.sigmaNorth, s.sigmaEast), 0.0, s.sigmaNorth, s.sigmaEast, s.sigmaUp);
}

// A nautical mile is 1852 metres, so 10 m/s gives 19.44 knots.
double Knots(double metresPerSecond) { return metresPerSecond * 3600.0 / 1852.0; }

std::string Vtg(const EpochInput& in) {
  if (!HasFix(in)) return "GPVTG,,T,,M,,N,,K,N";
  double course = in.motion.courseDegrees;
  double magnetic = std::fmod(course - 3.0 + 360.0, 360.0);  // a few degrees of declination
  return Format("GPVTG,%.1f,T,%.1f,M,%.2f,N,%.2f,K,%c", course, magnetic,
                Knots(in.motion.speedMetresPerSecond), in.motion.speedMetresPerSecond * 3.6,
                in.solution.mode >= FixMode::kSbas ? 'D' : 'A');
}

std::string Zda(const EpochInput& in) {
  const Utc u = UtcOf(in.utc);
  // The two closing zeros are the local zone offset in hours and minutes, so the time is plain
  // UTC.
  return Format("GPZDA,%s,%02d,%02d,%04d,00,00", NmeaTime(u.secondsOfDay, 2).c_str(), u.day, u.month, u.year);
}

std::string Rmc(const EpochInput& in) {
  const Utc u = UtcOf(in.utc);
  // Time and date are still sent without a fix; the six position, speed and course fields between
  // them stay empty.
  if (!HasFix(in))
    return Format("GPRMC,%s,V,,,,,,,%02d%02d%02d,,,N", NmeaTime(u.secondsOfDay, 2).c_str(), u.day, u.month,
                  u.year % 100);
  return Format("GPRMC,%s,A,%s,%.2f,%.1f,%02d%02d%02d,3.0,W,%c", NmeaTime(u.secondsOfDay, 2).c_str(),
                Position(in, 6).c_str(), Knots(in.motion.speedMetresPerSecond), in.motion.courseDegrees,
                u.day, u.month, u.year % 100, in.solution.mode >= FixMode::kSbas ? 'D' : 'A');
}

std::string Rre(const EpochInput& in) {
  // Range residuals of the used satellites, then horizontal and vertical error.
  std::string b = Format("GPRRE,%02d", UsedCount(in));
  int k = 0;
  for (const auto& v : in.sky) {
    if (!v.used) continue;
    // The residuals are made up but repeatable. The counter k gives factors from -1.0 to 1.0,
    // starting with -1.0, 0.6 and 0.1, and each is scaled by the north sigma.
    b += Format(",%02d,%.1f", NmeaId(v.id), ((k++ * 37) % 21 - 10) / 10.0 * in.solution.sigmaNorth);
  }
  b += Format(",%.2f,%.2f", std::hypot(in.solution.sigmaNorth, in.solution.sigmaEast), in.solution.sigmaUp);
  return b;
}

std::string Pos(const EpochInput& in) {
  const Utc u = UtcOf(in.utc);
  std::string b = "PQVRR,POS," + NmeaTime(u.secondsOfDay, 2) + "," + Position(in, 7);
  b += HasFix(in) ? Format(",%.4f", in.solution.point.height) : std::string(",");
  b += Format(",%02d,%.1f,%.1f,%.1f,%.1f,%.3f,%d", UsedCount(in), in.dops.pdop, in.dops.hdop, in.dops.vdop,
              in.motion.courseDegrees, in.motion.speedMetresPerSecond * 3.6, VecModeCode(in.solution.mode));
  return b;
}

std::string Sat(const EpochInput& in) {
  std::string b = Format("PQVRR,SAT,%02zu", in.sky.size());
  // Lists every satellite in view under its own id, without NmeaId: SBAS 124 appears as 124 here
  // but as 37 in GSV.
  for (const auto& v : in.sky)
    b += Format(",%d,%03d,%02d,%02d,%c", v.id, static_cast<int>(std::lround(v.azimuth)) % 360,
                static_cast<int>(std::lround(v.elevation)), v.snr, v.used ? 'U' : '-');
  return b;
}

std::string Vec(const EpochInput& in) {
  double x = 0, y = 0, z = 0;
  // A vector needs both a base and a differential or RTK solution. Otherwise, with SBAS too, the
  // vector, age and station are all sent as zero.
  bool relative = in.base && in.solution.mode >= FixMode::kDifferential;
  if (relative) {
    Ecef rover = ToEcef(in.solution.point);
    x = rover.x - in.base->x;
    y = rover.y - in.base->y;
    z = rover.z - in.base->z;
  }
  const Solution& s = in.solution;
  return Format("PQVRR,VEC,%d,%02d,%.1f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,0.0000,0.0000,0.0000,%d",
                VecModeCode(s.mode), UsedCount(in), relative ? in.correctionAge : 0.0, x, y, z, s.sigmaEast,
                s.sigmaNorth, s.sigmaUp, relative ? in.correctionStation : 0);
}

std::string Obi(const EpochInput& in) {
  const Utc u = UtcOf(in.utc);
  // Needs in.state to be set, although it is null by default. Seconds become minutes, so 90 gives
  // 1.50, capped at 999.99; the epoch count wraps instead, and 100005 shows as 5.
  return Format("PQVRR,OBI,%s,%.2f,%u", NmeaTime(u.secondsOfDay, 2).c_str(),
                std::min(in.state->observationSeconds / 60.0, 999.99), in.state->observationEpochs % 100000);
}

std::string A2d(const EpochInput& in) { return in.externalAntenna ? "PQVRR,A2D,1,1" : "PQVRR,A2D,0,0"; }

std::string Wti(const EpochInput& in) {
  return Format("PQVRR,WTI,%d,%d", std::min(in.timeToFixSeconds, 9999), in.solution.fixed ? 1 : 0);
}

}  // namespace

// The codes do not rise with accuracy: RTK fixed is 4 and float is 5. Compare FixMode values, not
// these codes.
int GgaQuality(FixMode mode) {
  switch (mode) {
    case FixMode::kNone:
      return 0;
    case FixMode::kAutonomous:
      return 1;
    case FixMode::kSbas:
    case FixMode::kDifferential:
      return 2;
    case FixMode::kRtkFloat:
      return 5;
    case FixMode::kRtkFixed:
      return 4;
  }
  return 0;
}

// A numbering separate from GGA. Code 0 covers both no fix and an autonomous one, so it cannot
// tell whether there is a position.
int VecModeCode(FixMode mode) {
  switch (mode) {
    case FixMode::kNone:
    case FixMode::kAutonomous:
      return 0;
    case FixMode::kSbas:
      return 9;
    case FixMode::kDifferential:
      return 1;
    case FixMode::kRtkFloat:
      return 2;
    case FixMode::kRtkFixed:
      return 3;
  }
  return 0;
}

std::vector<std::string> EpochBodies(NmeaMessage message, const EpochInput& in) {
  switch (message) {
    case kPos:
      return {Pos(in)};
    case kSat:
      return {Sat(in)};
    case kGga:
      return {Gga(in)};
    case kGll:
      return {Gll(in)};
    case kGsa:
      return Gsa(in);
    case kGst:
      return {Gst(in)};
    case kGsv:
      return Gsv(in);
    case kRmc:
      return {Rmc(in)};
    case kRre:
      return {Rre(in)};
    case kVtg:
      return {Vtg(in)};
    case kZda:
      return {Zda(in)};
    case kVec:
      return {Vec(in)};
    case kA2d:
      return {A2d(in)};
    case kObi:
      return {Obi(in)};
    case kWti:
      return {Wti(in)};
    // A count, not a message; it gives an empty list. GSV can be empty too, so callers must accept
    // a result without bodies.
    case kNmeaCount:
      break;
  }
  return {};
}

}  // namespace sim::board
