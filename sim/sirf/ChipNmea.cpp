/*
 * Formats one solved epoch as NMEA sentences, each builder making the body and leaving the framing
 * to NmeaSentence. Without a fix the position fields stay empty but their commas remain, because
 * readers find fields by counting commas. The final mode letter is N without a fix, D with SBAS
 * corrections and A otherwise, in the sentences that carry one.
 */
#include "sim/sirf/ChipNmea.h"

#include <cmath>
#include <cstdio>

#include "sim/common/Nmea.h"

namespace sim::sirf {

namespace {
std::string Time(const EpochSolution& s) { return Format("%02d%02d%02d.000", s.hour, s.minute, s.second); }
std::string Position(const EpochSolution& s) {
  return NmeaLatitude(s.motion.point.latitude, 4) + "," + NmeaLongitude(s.motion.point.longitude, 4);
}
// Knots and course; a knot is 1852 metres an hour, so 10 m/s prints as 19.4.
std::string Speed(const EpochSolution& s) {
  return Format("%.1f,%.1f", s.motion.speedMetresPerSecond * 3600.0 / 1852.0, s.motion.courseDegrees);
}
}  // namespace

// A sentence without a checksum is refused just like one with a wrong checksum, and *body is
// written only on success.
bool CheckNmeaSentence(const std::string& sentence, std::string* body) {
  bool hasChecksum = false, checksumOk = false;
  std::string inner;
  if (!SplitNmeaLine(sentence, &inner, &hasChecksum, &checksumOk) || !hasChecksum || !checksumOk)
    return false;
  *body = inner;
  return true;
}

std::string Gga(const EpochSolution& s, const ChipScenario& sc) {
  if (!s.fix) return NmeaSentence("GPGGA," + Time(s) + ",,,,,0,00,,,M,,M,,0000");
  // The altitude field is the height less the geoid separation, and the separation follows in its
  // own field, so the two add up to the height again.
  return NmeaSentence("GPGGA," + Time(s) + "," + Position(s) +
                      Format(",%d,%02zu,%.1f,%.1f,M,%.1f,M,,0000", s.sbasDifferential ? 2 : 1, s.used.size(),
                             s.hdop, s.motion.point.height - sc.geoidSeparation, sc.geoidSeparation));
}

std::string Gll(const EpochSolution& s, const ChipScenario&) {
  if (!s.fix) return NmeaSentence("GPGLL,,,,," + Time(s) + ",V,N");
  return NmeaSentence("GPGLL," + Position(s) + "," + Time(s) + ",A," + (s.sbasDifferential ? "D" : "A"));
}

std::string Gsa(const EpochSolution& s) {
  std::string body = s.fix ? "GPGSA,A,3" : "GPGSA,A,1";
  // There are twelve satellite fields whatever the number used, which keeps the DOPs at fixed
  // positions.
  for (size_t i = 0; i < 12; ++i) body += i < s.used.size() ? Format(",%02d", s.used[i]) : ",";
  if (s.fix)
    body += Format(",%.1f,%.1f,%.1f", s.pdop, s.hdop, s.vdop);
  else
    body += ",,,";
  return NmeaSentence(body);
}

std::vector<std::string> Gsv(const EpochSolution& s) {
  std::vector<std::string> out;
  size_t total = s.visible.size();
  // Four satellites to a sentence, rounded up: 11 give three sentences holding 4, 4 and 3. An
  // empty sky still gives one sentence, with a total of 00.
  size_t sentences = total == 0 ? 1 : (total + 3) / 4;
  for (size_t k = 0; k < sentences; ++k) {
    std::string body = Format("GPGSV,%zu,%zu,%02zu", sentences, k + 1, total);
    for (size_t i = k * 4; i < std::min(total, k * 4 + 4); ++i) {
      const auto& sat = s.visible[i];
      int nmeaId = sat.prn >= 120 ? sat.prn - 87 : sat.prn;  // SBAS 120-151 as NMEA 33-64
      // The modulo follows the rounding because 359.6 rounds to 360, which must print as 000.
      body += Format(",%02d,%02d,%03d,", nmeaId, static_cast<int>(std::lround(sat.elevation)),
                     static_cast<int>(std::lround(sat.azimuth)) % 360);
      // A satellite without signal keeps an empty last field instead of a zero.
      if (sat.snr > 0) body += Format("%02d", sat.snr);
    }
    out.push_back(NmeaSentence(body));
  }
  return out;
}

std::string Rmc(const EpochSolution& s, const ChipScenario&) {
  std::string date = Format("%02d%02d%02d", s.day, s.month, s.year % 100);
  if (!s.fix) return NmeaSentence("GPRMC," + Time(s) + ",V,,,,,,," + date + ",,,N");
  return NmeaSentence("GPRMC," + Time(s) + ",A," + Position(s) + "," + Speed(s) + "," + date + ",,," +
                      (s.sbasDifferential ? "D" : "A"));
}

std::string Vtg(const EpochSolution& s) {
  double knots = s.motion.speedMetresPerSecond * 3600.0 / 1852.0;
  return NmeaSentence(Format("GPVTG,%.1f,T,,M,%.1f,N,%.1f,K,", s.motion.courseDegrees, knots,
                             s.motion.speedMetresPerSecond * 3.6) +
                      (s.fix ? (s.sbasDifferential ? "D" : "A") : "N"));
}

}  // namespace sim::sirf
