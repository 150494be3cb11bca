/*
 * Turns one epoch's report into NMEA sentences in either of two styles. EpochSentences converts
 * the time once and calls one builder per sentence type; the builders share the report, the talker
 * choice and the helpers for position and mode. NmeaSatelliteNumber decides how a satellite is
 * numbered, and its zero result keeps satellites the old style cannot name out of counts and
 * lists. Missing values become empty fields, so the positions of later fields do not move.
 */
#include "sim/nmea/ReceiverSentences.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "sim/board/EpochSentences.h"
#include "sim/common/Nmea.h"

namespace sim::nmea {
namespace {

using board::FixMode;

struct Utc {
  int year, month, day;
  double secondsOfDay;
};

// Works in whole milliseconds, splitting off the seconds for the calendar and adding the rest
// back: 01:02:03.250 becomes 3723.25 seconds of the day.
Utc UtcOf(std::chrono::system_clock::time_point t) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
          tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + static_cast<double>(ms % 1000) / 1000.0};
}

// How each system is named in sentences of the modern style: its GSV talker, its GSA
// system id and the signal ids of its two bands.
struct SystemNames {
  System system;
  const char* talker;
  int systemId;
  char signals[2];
};
constexpr SystemNames kSystems[] = {
    {System::kGps, "GP", 1, {'1', '6'}},      // L1 C/A, L2C (L)
    {System::kGlonass, "GL", 2, {'1', '3'}},  // G1 C/A, G2 C/A
    {System::kGalileo, "GA", 3, {'7', '2'}},  // E1 B/C, E5b
    {System::kBeidou, "GB", 4, {'1', 'B'}},   // B1I, B2I
};
// SBAS is reported with GPS, on L1 C/A only.
const SystemNames& NamesOf(System s) {
  // Returns a reference into the table itself, so callers can compare addresses to see whether a
  // satellite belongs to a row. SBAS satellites land in the GPS row.
  for (const auto& n : kSystems)
    if (n.system == (s == System::kSbas ? System::kGps : s)) return n;
  return kSystems[0];
}

bool HasFix(const EpochReport& r) { return r.solution.mode != FixMode::kNone; }
// Depends on the declaration order of FixMode: kDifferential and the modes after it count as
// differential.
bool Differential(FixMode mode) { return mode >= FixMode::kDifferential; }

// SBAS and DGNSS share one letter here, while float and fixed have their own.
char ModeIndicator(FixMode mode) {
  switch (mode) {
    case FixMode::kNone:
      return 'N';
    case FixMode::kAutonomous:
      return 'A';
    case FixMode::kSbas:
    case FixMode::kDifferential:
      return 'D';
    case FixMode::kRtkFloat:
      return 'F';
    case FixMode::kRtkFixed:
      return 'R';
  }
  return 'N';
}

bool Reported(const SkySatellite& s, TalkerStyle style) { return NmeaSatelliteNumber(s, style) != 0; }

std::string Position(const EpochReport& r) {
  // Three commas are four empty fields, as many as latitude and longitude with their hemispheres
  // take.
  if (!HasFix(r)) return ",,,";
  return NmeaLatitude(r.solution.point.latitude, 7) + "," + NmeaLongitude(r.solution.point.longitude, 7);
}

std::string Talker(TalkerStyle style) { return style == TalkerStyle::kModern ? "GN" : "GP"; }

std::string Gga(const EpochReport& r, TalkerStyle style, const Utc& u) {
  int used = 0;
  for (const auto& s : r.sky) used += s.used && Reported(s, style);
  // The old style names at most twelve satellites in its single GSA, so the count is held to the
  // same number.
  if (style == TalkerStyle::kLegacy) used = std::min(used, 12);
  bool fix = HasFix(r);
  std::string body = Talker(style) + "GGA," + NmeaTime(u.secondsOfDay, 2) + "," + Position(r);
  body +=
      Format(",%d,%02d,%.2f,", board::GgaQuality(r.solution.mode), fix ? used : 0, fix ? r.dops.hdop : 99.99);
  // The solution's height minus the geoid separation gives the height above sea level: 520 m with
  // a separation of 48 m is written as 472.000.
  if (fix)
    body += Format("%.3f,M,%.3f,M,", r.solution.point.height - r.geoidSeparation, r.geoidSeparation);
  else
    body += ",M,,M,";
  // Age and station are filled only while corrections shape the solution; otherwise both stay
  // empty. The age is capped at 999.9 to bound the field's width.
  if (fix && Differential(r.solution.mode))
    body += Format("%.1f,%04d", std::min(r.correctionAge, 999.9), r.stationId);
  else
    body += ",";
  return NmeaSentence(body);
}

std::string Rmc(const EpochReport& r, TalkerStyle style, const Utc& u) {
  bool fix = HasFix(r);
  std::string body =
      Talker(style) + "RMC," + NmeaTime(u.secondsOfDay, 2) + (fix ? ",A," : ",V,") + Position(r);
  // Metres per second divided by 0.514444 gives knots, so 10 m/s is written as 19.438. At 0.1 m/s
  // or less the course stays empty, as a direction means little at standstill. The inner string
  // lives until the whole expression ends, which keeps its c_str() valid.
  if (fix)
    body += Format(",%.3f,%s", r.motion.speedMetresPerSecond / 0.514444,
                   r.motion.speedMetresPerSecond > 0.1 ? Format("%.2f", r.motion.courseDegrees).c_str() : "");
  else
    body += ",,";
  // The date is day, month and two-digit year, so 5 January 2027 reads 050127. The empty fields
  // after it are the magnetic variation and its direction.
  body += Format(",%02d%02d%02d,,,%c", u.day, u.month, u.year % 100, ModeIndicator(r.solution.mode));
  if (style == TalkerStyle::kModern) body += ",V";  // navigational status: not given
  return NmeaSentence(body);
}

std::string Vtg(const EpochReport& r, TalkerStyle style) {
  double knots = r.motion.speedMetresPerSecond / 0.514444;
  std::string course =
      HasFix(r) && r.motion.speedMetresPerSecond > 0.1 ? Format("%.2f", r.motion.courseDegrees) : "";
  // The magnetic course stays empty; only the true course is given.
  std::string body = Talker(style) + "VTG," + course + ",T,,M,";
  if (HasFix(r))
    body += Format("%.3f,N,%.3f,K", knots, r.motion.speedMetresPerSecond * 3.6);
  else
    body += ",N,,K";
  body += Format(",%c", ModeIndicator(r.solution.mode));
  return NmeaSentence(body);
}

std::string Gll(const EpochReport& r, TalkerStyle style, const Utc& u) {
  return NmeaSentence(Talker(style) + "GLL," + Position(r) + "," + NmeaTime(u.secondsOfDay, 2) +
                      Format(",%c,%c", HasFix(r) ? 'A' : 'V', ModeIndicator(r.solution.mode)));
}

std::string Gst(const EpochReport& r, TalkerStyle style, const Utc& u) {
  std::string body = Talker(style) + "GST," + NmeaTime(u.secondsOfDay, 2);
  // Seven commas keep the seven error fields present but empty.
  if (!HasFix(r)) return NmeaSentence(body + ",,,,,,,");
  const auto& s = r.solution;
  // Root of the summed squares over three axes: 0.003, 0.004 and 0.012 m give 0.013.
  double rms = std::sqrt(s.sigmaNorth * s.sigmaNorth + s.sigmaEast * s.sigmaEast + s.sigmaUp * s.sigmaUp);
  double major = std::max(s.sigmaNorth, s.sigmaEast), minor = std::min(s.sigmaNorth, s.sigmaEast);
  return NmeaSentence(body + Format(",%.3f,%.3f,%.3f,0.0,%.3f,%.3f,%.3f", rms, major, minor, s.sigmaNorth,
                                    s.sigmaEast, s.sigmaUp));
}

std::string Zda(const EpochReport&, TalkerStyle style, const Utc& u) {
  // The two closing zeros are the local zone's hours and minutes, as the time given is UTC.
  return NmeaSentence(Talker(style) + "ZDA," + NmeaTime(u.secondsOfDay, 2) +
                      Format(",%02d,%02d,%04d,00,00", u.day, u.month, u.year));
}

// Returns the body without a checksum, so that a caller can still append the system id before
// closing the sentence.
std::string GsaBody(const std::string& talker, bool fix, const std::vector<int>& ids, const board::Dops& d) {
  std::string body = talker + "GSA,A," + (fix ? "3" : "1");
  // Writes twelve slots whatever the number of ids: three ids give three numbers and nine empty
  // fields. Callers limit the list to twelve, as anything beyond would not be written.
  for (size_t i = 0; i < 12; ++i) body += i < ids.size() ? Format(",%02d", ids[i]) : std::string(",");
  if (fix)
    body += Format(",%.2f,%.2f,%.2f", d.pdop, d.hdop, d.vdop);
  else
    body += ",99.99,99.99,99.99";
  return body;
}

std::vector<std::string> Gsa(const EpochReport& r, TalkerStyle style) {
  std::vector<std::string> out;
  bool fix = HasFix(r);
  if (style == TalkerStyle::kLegacy) {
    std::vector<int> ids;
    for (const auto& s : r.sky)
      if (s.used && Reported(s, style) && ids.size() < 12) ids.push_back(NmeaSatelliteNumber(s, style));
    out.push_back(NmeaSentence(GsaBody("GP", fix, ids, r.dops)));
    return out;
  }
  // One sentence per system even when none of its satellites is used. The DOPs belong to the whole
  // solution and repeat in each.
  for (const auto& names : kSystems) {
    std::vector<int> ids;
    for (const auto& s : r.sky)
      if (s.used && &NamesOf(s.system) == &names && ids.size() < 12)
        ids.push_back(NmeaSatelliteNumber(s, style));
    out.push_back(NmeaSentence(GsaBody("GN", fix, ids, r.dops) + Format(",%d", names.systemId)));
  }
  return out;
}

// Borrows the satellite from the report's sky, so entries must not outlive the report.
struct GsvEntry {
  int number;
  const SkySatellite* satellite;
  int snr;
};

// One GSV sequence: four satellites a sentence; the signal id closes each sentence
// when given.
void GsvSequence(const std::string& talker, const std::vector<GsvEntry>& entries, char signal,
                 std::vector<std::string>* out) {
  // Rounds up to groups of four: 9 entries give 3 sentences, the last with one satellite. An empty
  // list still gives one sentence with a count of 00.
  size_t total = std::max<size_t>(1, (entries.size() + 3) / 4);
  for (size_t m = 0; m < total; ++m) {
    std::string body = Format("%sGSV,%zu,%zu,%02zu", talker.c_str(), total, m + 1, entries.size());
    for (size_t i = m * 4; i < std::min(entries.size(), m * 4 + 4); ++i) {
      const auto& e = entries[i];
      // Rounding can turn 359.6 into 360, which the remainder brings back to 000.
      body += Format(",%02d,%02d,%03d,", e.number, static_cast<int>(std::lround(e.satellite->elevation)),
                     static_cast<int>(std::lround(e.satellite->azimuth)) % 360);
      // An untracked satellite keeps its place with an empty level, since the comma is already
      // written.
      if (e.snr > 0) body += Format("%02d", e.snr);
    }
    if (signal) body += Format(",%c", signal);
    out->push_back(NmeaSentence(body));
  }
}

std::vector<std::string> Gsv(const EpochReport& r, TalkerStyle style) {
  std::vector<std::string> out;
  if (style == TalkerStyle::kLegacy) {
    std::vector<GsvEntry> entries;
    for (const auto& s : r.sky)
      if (Reported(s, style)) entries.push_back({NmeaSatelliteNumber(s, style), &s, s.snr[0]});
    // The sky lists SBAS last; sorting by number puts it, as 33-64, between GPS and GLONASS.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const GsvEntry& a, const GsvEntry& b) { return a.number < b.number; });
    GsvSequence("GP", entries, 0, &out);
    return out;
  }
  for (const auto& names : kSystems) {
    for (int band = 0; band < 2; ++band) {
      std::vector<GsvEntry> entries;
      for (const auto& s : r.sky) {
        if (&NamesOf(s.system) != &names) continue;
        // The first band lists every satellite in view, tracked or not; the second
        // only those tracked on it.
        if (band == 1 && s.snr[1] == 0) continue;
        entries.push_back({NmeaSatelliteNumber(s, style), &s, s.snr[band]});
      }
      // A band without satellites produces no sequence here, unlike in the old style.
      if (entries.empty()) continue;
      GsvSequence(names.talker, entries, names.signals[band], &out);
    }
  }
  return out;
}

}  // namespace

int NmeaSatelliteNumber(const SkySatellite& s, TalkerStyle style) {
  switch (s.system) {
    case System::kGps:
      return s.number;
    case System::kSbas:
      // PRN 123 becomes 36 and PRN 136 becomes 49.
      return s.number - 87;  // 120-151 as 33-64 in both styles
    case System::kGlonass:
      return s.number + 64;  // 65-96 in both styles
    case System::kGalileo:
    case System::kBeidou:
      // Zero means the style has no number for this satellite; callers treat it as not reported.
      return style == TalkerStyle::kModern ? s.number : 0;
  }
  return 0;
}

std::vector<std::string> EpochSentences(const EpochReport& r, TalkerStyle style) {
  // Converted once, so the sentences of an epoch that carry a time agree on it.
  Utc u = UtcOf(r.utc);
  std::vector<std::string> out;
  out.push_back(Rmc(r, style, u));
  out.push_back(Vtg(r, style));
  out.push_back(Gga(r, style, u));
  for (auto& s : Gsa(r, style)) out.push_back(std::move(s));
  for (auto& s : Gsv(r, style)) out.push_back(std::move(s));
  out.push_back(Gll(r, style, u));
  out.push_back(Gst(r, style, u));
  out.push_back(Zda(r, style, u));
  return out;
}

}  // namespace sim::nmea
