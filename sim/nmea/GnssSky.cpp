/*
 * Models which satellites stand in the sky and how strongly they are received. The constructor
 * draws one orbit per table entry from the seed; InView then computes positions from the elapsed
 * time, adds signal levels with fresh jitter and marks the satellites a solution may use.
 * Positions depend on time alone, but the jitter advances the shared generator, so levels also
 * depend on the calls made before.
 */
#include "sim/nmea/GnssSky.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace sim::nmea {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

struct Constellation {
  System system;
  std::vector<int> numbers;
  int risenAtStart;    // how many of them start above the horizon
  double passSeconds;  // time for a pass over the sky
};

const std::vector<Constellation>& Constellations() {
  static const std::vector<Constellation> all = {
      {System::kGps, {2, 5, 7, 9, 13, 15, 18, 20, 24, 27, 29, 30}, 9, 6 * 3600.0},
      {System::kGlonass, {1, 2, 3, 9, 10, 17, 18, 24}, 6, 5 * 3600.0},
      {System::kGalileo, {2, 4, 11, 12, 19, 24, 26, 33}, 6, 7 * 3600.0},
      {System::kBeidou, {6, 9, 16, 19, 20, 29, 35, 46}, 6, 6.5 * 3600.0},
  };
  return all;
}

struct Geostationary {
  int prn;
  double elevation, azimuth;
};
constexpr Geostationary kSbas[] = {{123, 30.0, 160.5}, {136, 24.5, 205.0}};

}  // namespace

GnssSky::GnssSky(uint32_t seed) : random_(seed) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (const auto& c : Constellations()) {
    int n = 0;
    for (int number : c.numbers) {
      // The sine of the phase decides visibility. Satellites risen at the start get 0.12 to 0.92
      // pi, where it is positive; the rest get 1.05 to 1.95 pi, where it is negative.
      double phase = n++ < c.risenAtStart ? 0.12 * kPi + 0.8 * kPi * unit(random_)
                                          : 1.05 * kPi + 0.9 * kPi * unit(random_);
      // Braced initialisers are evaluated left to right, so the draws keep a fixed order;
      // reordering the fields would change the sky a seed gives.
      orbits_.push_back({c.system, number, phase, unit(random_) * 360.0, (unit(random_) - 0.5) * 0.02,
                         0.5 + unit(random_) * 5.0, (unit(random_) - 0.5) * 4.0, unit(random_) < 0.85});
    }
  }
}

std::vector<SkySatellite> GnssSky::InView(double seconds, double trackingSeconds, bool solving, bool sbas,
                                          int elevationMask) {
  std::normal_distribution<double> jitter(0.0, 0.7);
  auto signal = [&](double elevation, double offset) {
    double snr = 30.0 + 18.0 * std::sin(elevation * kDeg) + offset + jitter(random_);
    return static_cast<int>(std::lround(std::clamp(snr, 20.0, 54.0)));
  };
  std::vector<SkySatellite> out;
  for (const auto& o : orbits_) {
    double pass = 6 * 3600.0;
    for (const auto& c : Constellations())
      if (c.system == o.system) pass = c.passSeconds;
    // The phase moves by pi in one pass time, so a satellite is up for that long and then down for
    // as long.
    double s = std::sin(o.phase + kPi / pass * seconds);
    if (s <= 0) continue;
    SkySatellite v;
    v.system = o.system;
    v.number = o.number;
    // The arcsine undoes the sine: a phase of pi/4 gives half of 86 plus 1, so 44 degrees, and the
    // highest point is 87.
    v.elevation = std::asin(s) / (kPi / 2) * 86.0 + 1.0;  // rises and sets at an even pace
    // A negative rate can take the sum below zero, and fmod keeps the sign; ten added turns shift
    // it without changing the direction.
    v.azimuth = std::fmod(o.azimuth0 + o.azimuthRate * seconds + 3600.0, 360.0);
    if (trackingSeconds >= o.acquireSeconds) {
      v.snr[0] = signal(v.elevation, o.snrOffset);
      // The second band is weaker and comes a little later.
      if (o.secondBand && trackingSeconds >= o.acquireSeconds + 2)
        v.snr[1] = std::max(20, signal(v.elevation, o.snrOffset) - 4);
    }
    out.push_back(v);
  }
  for (const auto& g : kSbas) {
    if (!sbas) break;
    SkySatellite v;
    v.system = System::kSbas;
    v.number = g.prn;
    v.elevation = g.elevation;
    v.azimuth = g.azimuth;
    if (trackingSeconds >= 3.0) v.snr[0] = signal(g.elevation, -3.0);
    out.push_back(v);
  }
  std::map<System, int> usedPerSystem;
  for (auto& v : out) {
    if (!solving || v.snr[0] < 30 || v.elevation < elevationMask || v.system == System::kSbas) continue;
    int& count = usedPerSystem[v.system];
    if (count >= 12) continue;
    v.used = true;
    ++count;
  }
  return out;
}

}  // namespace sim::nmea
