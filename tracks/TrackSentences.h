#pragma once
// Turns the sentences of a receiver's line into track points: a GGA with a position is a
// point; the date comes from the RMC or ZDA sentences seen before it (GGA carries only
// the time of day), else from the computer's clock. Pure: no I/O, no shared state.
#include <optional>
#include <string_view>

#include "tracks/TrackPoint.h"

namespace tracks {

class TrackSentences {
 public:
  // The point a sentence completes, if any. Sentences with a wrong checksum, of another
  // kind, or without a position give none.
  std::optional<TrackPoint> Feed(std::string_view sentence);

 private:
  struct Date {
    int year = 0, month = 0, day = 0;
  };
  std::optional<Date> date_;
};

}  // namespace tracks
