#pragma once
// Why the fix does not come, in words: the rules that read what the monitor has seen of a
// correction link (and what the rover tracks) and name the likely cause. One table of
// rules (CorrectionHints.cpp); each rule is a test of the facts and the words it gives.
#include <optional>
#include <string>
#include <vector>

#include "corrections/Rtcm3Messages.h"

namespace corrections {

enum class HintKind {
  kNoData,          // the link is up and nothing came for the no-data time
  kNoStation,       // no 1005/1006: the rover does not know where the station is
  kNoObservations,  // no observations for a system the rover tracks
  kOldCorrections,  // the newest observations are older than the age limit
  kNeedsGga,        // the mount point needs the rover's GGA and none was sent yet
  kLongBaseline,    // the station is further than the baseline limit
};

struct HintLimits {
  double noDataSeconds = 10;
  double maxAgeSeconds = 30;
  double maxBaselineKm = 20;
  // Stations send 1005/1006 every few seconds to every 30 s or so: only a link up longer
  // than this without one is told.
  double stationGraceSeconds = 30;
  // Observations come every second or so.
  double observationGraceSeconds = 10;
};

// What the rules look at, as of one moment.
struct HintFacts {
  bool linkUp = false;      // connected, or data flowing on a link that reports no state
  double secondsUp = 0;     // since the link came up
  double secondsQuiet = 0;  // since the last byte (or since it came up, when none came)
  bool stationSeen = false;
  // Systems the rover tracks with no observations seen since the link came up, or none
  // for longer than the age limit.
  std::vector<GnssSystem> systemsWithoutObservations;
  std::optional<double> ageSeconds;  // of the newest observation message; none yet: unset
  bool needsGga = false;
  int ggaSent = 0;
  std::optional<double> baselineKm;
  bool roverFixed = false;  // RTK fixed: only the hints that foretell its loss are shown
};

struct Hint {
  HintKind kind;
  std::string text;  // a sentence in English: the cause and what to do
};

// Every rule that holds, in the order of the table (the most basic cause first).
std::vector<Hint> HintsFor(const HintFacts& facts, const HintLimits& limits = {});

}  // namespace corrections
