#pragma once
// The simulated sky: GPS, GLONASS and SBAS satellites whose elevation and azimuth
// move as real orbits do (a GPS satellite crosses the sky in hours; SBAS satellites
// stand still), with signal levels that follow elevation, and tracking that builds
// up after a (re)start.
#include <cstdint>
#include <random>
#include <vector>

namespace sim::board {

struct SatelliteView {
  int id = 0;  // GPS 1-32, GLONASS 65-96, SBAS 120-151
  double elevation = 0;
  double azimuth = 0;
  int snr = 0;  // dB-Hz, 0 while not tracked
  bool used = false;
};

inline bool IsGps(int id) { return id >= 1 && id <= 32; }
inline bool IsGlonass(int id) { return id >= 65 && id <= 96; }
inline bool IsSbas(int id) { return id >= 120 && id <= 151; }

struct Dops {
  double pdop = 99.9, hdop = 99.9, vdop = 99.9;
};

class SkyModel {
 public:
  explicit SkyModel(uint32_t seed);

  // Satellites above the horizon `seconds` after the simulator started;
  // trackingSeconds is the simulated time since the last (re)start of tracking.
  // "used" is set for tracked satellites above the mask when solving is true.
  std::vector<SatelliteView> InView(double seconds, double trackingSeconds, bool glonass, bool sbas,
                                    int elevationMask, bool solving);

  static Dops DopsOf(const std::vector<SatelliteView>& satellites);

 private:
  struct Orbit {
    int id;
    double phase;        // radians
    double azimuth0;     // degrees
    double azimuthRate;  // degrees per second
    double acquireSeconds;
    double snrOffset;
  };
  std::vector<Orbit> orbits_;
  std::mt19937 random_;
};

}  // namespace sim::board
