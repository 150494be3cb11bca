#pragma once
// RTCM 3 arriving on the receiver's port, as the receiver judges it: only whole frames
// with a good CRC-24Q count (the corrections/ framer finds them); the corrections are
// usable while a reference station (1005 or 1006) is known and observations of that
// station (1001-1004, 1009-1012 or MSM) keep arriving, and stop being usable once the
// last observations are older than the age limit (the station is then forgotten too,
// so a new flow needs its station message again).
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "corrections/Rtcm3Framer.h"
#include "corrections/Rtcm3Messages.h"

namespace sim::nmea {

class CorrectionInput {
 public:
  using Note = std::function<void(const std::string&)>;
  CorrectionInput(double ageLimitSeconds, Note note) : ageLimit_(ageLimitSeconds), note_(std::move(note)) {}

  // Bytes read from the line at `seconds` (any clock, the same for every call).
  void Receive(std::string_view bytes, double seconds);
  // Bytes were lost on the line (framing errors): a frame begun before cannot finish.
  void LineBroken() { framer_.Reset(); }

  bool Usable(double seconds) const;
  // Seconds since the last observations; meaningful while Usable.
  double Age(double seconds) const { return lastObservationsAt_ ? seconds - *lastObservationsAt_ : 0; }
  int StationId() const { return station_ ? station_->stationId : 0; }
  const std::optional<corrections::ReferenceStation>& Station() const { return station_; }
  const corrections::Rtcm3FramerCounts& Counts() const { return framer_.Counts(); }

  // Forgets the station once corrections are too old; true when that just happened.
  bool Expire(double seconds);

 private:
  void OnFrame(const corrections::Rtcm3Frame& frame, double seconds);

  double ageLimit_;
  Note note_;
  corrections::Rtcm3Framer framer_;
  std::optional<corrections::ReferenceStation> station_;
  std::optional<double> lastObservationsAt_;
  std::set<int> numbersSeen_;  // message numbers noted once each
  uint64_t badCrcNoted_ = 0;
};

}  // namespace sim::nmea
