#pragma once
// The sky of a multi-constellation, dual-band receiver: GPS, GLONASS, Galileo, BeiDou
// and SBAS satellites that rise and set as real orbits do (SBAS stand still), each
// with a signal level per band that follows elevation, and tracking that builds up
// after the start. Satellites are named by system and the system's own number; how a
// sentence numbers them is the sentence writer's business.
#include <cstdint>
#include <random>
#include <vector>

namespace sim::nmea {

enum class System { kGps, kGlonass, kGalileo, kBeidou, kSbas };

struct SkySatellite {
  System system = System::kGps;
  int number = 0;  // GPS 1-32, GLONASS slot 1-24, Galileo 1-36, BeiDou 1-63, SBAS PRN 120-158
  double elevation = 0;
  double azimuth = 0;
  int snr[2] = {0, 0};  // dB-Hz on the first and the second band, 0 while not tracked
  bool used = false;
};

class GnssSky {
 public:
  explicit GnssSky(uint32_t seed);

  // Satellites above the horizon `seconds` after the start; trackingSeconds is the time
  // since tracking began (signals are acquired one by one in the first seconds); "used"
  // is set for tracked satellites above the mask when solving is true (at most 12 per
  // system, as one GSA sentence holds). Without sbas no SBAS satellite is in the list.
  std::vector<SkySatellite> InView(double seconds, double trackingSeconds, bool solving, bool sbas,
                                   int elevationMask = 10);

 private:
  struct Orbit {
    System system;
    int number;
    double phase;        // radians
    double azimuth0;     // degrees
    double azimuthRate;  // degrees per second
    double acquireSeconds;
    double snrOffset;
    bool secondBand;  // tracked on the second band too
  };
  std::vector<Orbit> orbits_;
  std::mt19937 random_;
};

}  // namespace sim::nmea
