#pragma once
// Payloads of the chip's SiRF binary output messages, laid out as the public
// protocol defines them (message number first, big-endian fields).
#include <string>

#include "sim/sirf/ChipFraming.h"
#include "sim/sirf/ChipSky.h"

namespace sim::sirf {

// Settings the host can change with input messages, reported in message 19.
struct ChipSettings {
  int dgpsSource = 0;           // 133: 0 none, 1 SBAS, ...
  int dgpsMode = 0;             // 138: 0 automatic, 1 exclusive, 2 never, 3 mixed
  int dgpsTimeout = 0;          // 138: seconds
  int trackingMaskTenths = 50;  // 139: degrees x 10
  int navigationMaskTenths = 75;
  int staticNavigation = 1;  // 143
};

Bytes MeasuredNavigation(const EpochSolution& s, const ChipScenario& scenario);  // 2
Bytes MeasuredTracker(const EpochSolution& s, int trackingMaskTenths);           // 4
Bytes SoftwareVersion(const std::string& version);                               // 6
Bytes ClockStatus(const EpochSolution& s);                                       // 7
Bytes CpuThroughput();                                                           // 9
Bytes CommandAck(uint8_t message);                                               // 11
Bytes CommandNak(uint8_t message);                                               // 12
Bytes VisibleList(const EpochSolution& s);                                       // 13
Bytes EphemerisData(int prn);                                                    // 15
Bytes OkToSend(bool ok);                                                         // 18
Bytes NavigationParameters(const ChipSettings& settings);                        // 19
Bytes DgpsStatus(const ChipSettings& settings);                                  // 27
Bytes NavigationLibraryMeasurement(const EpochSolution& s, size_t channel);      // 28
Bytes NavigationLibraryDgps(int prn);                                            // 29
Bytes NavigationLibrarySvState(const EpochSolution& s, int prn);                 // 30
Bytes NavigationLibraryInitialization(const EpochSolution& s);                   // 31
Bytes GeodeticNavigation(const EpochSolution& s, const ChipScenario& scenario);  // 41
Bytes DevelopmentText(const std::string& text);                                  // 255

}  // namespace sim::sirf
