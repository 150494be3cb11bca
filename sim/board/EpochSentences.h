#pragma once
// The periodic sentences of one epoch, as sentence bodies (between "$" and "*").
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "sim/board/BoardCodes.h"
#include "sim/board/BoardState.h"
#include "sim/board/SkyModel.h"
#include "sim/board/SolutionModel.h"
#include "sim/common/Geo.h"

namespace sim::board {

// How GSA sentences are split when GLONASS is tracked: a pair of "$GNGSA" (GPS and
// SBAS first, then GLONASS) or "$GPGSA" followed by "$GLGSA".
enum class GsaStyle { kCombined, kSplit };

struct EpochInput {
  std::chrono::system_clock::time_point utc;
  const BoardState* state = nullptr;
  std::vector<SatelliteView> sky;
  Solution solution;
  Motion motion;
  Dops dops;
  double correctionAge = 0;  // seconds since the last correction data
  int correctionStation = 0;
  std::optional<Ecef> base;  // reference of the vector in VEC
  int timeToFixSeconds = 0;  // counting until the first fix, then kept
  GsaStyle gsaStyle = GsaStyle::kCombined;
  bool externalAntenna = true;
  double geoidSeparation = 47.0;
};

// GGA quality and the VEC fix mode code of a fix mode.
int GgaQuality(FixMode mode);
int VecModeCode(FixMode mode);

std::vector<std::string> EpochBodies(NmeaMessage message, const EpochInput& in);

}  // namespace sim::board
