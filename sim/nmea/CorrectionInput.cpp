/*
 * Turns raw port bytes into a verdict on whether corrections can be used. Receive feeds the
 * framer, which hands whole frames to OnFrame; that keeps the station and stamps the time of
 * observations matching it, and Usable and Expire judge the age from this stamp.
 */
#include "sim/nmea/CorrectionInput.h"

#include "sim/common/Nmea.h"

namespace sim::nmea {

void CorrectionInput::Receive(std::string_view bytes, double seconds) {
  framer_.Feed(bytes, [&](const corrections::Rtcm3Frame& f) { OnFrame(f, seconds); });
  // The framer's count is a running total, so only the growth since the last note is reported: 5
  // now against 3 noted gives 2.
  if (framer_.Counts().badCrc != badCrcNoted_) {
    note_(Format("RTCM 3: %llu frame(s) with a bad CRC dropped",
                 static_cast<unsigned long long>(framer_.Counts().badCrc - badCrcNoted_)));
    badCrcNoted_ = framer_.Counts().badCrc;
  }
}

void CorrectionInput::OnFrame(const corrections::Rtcm3Frame& frame, double seconds) {
  int number = frame.MessageNumber();
  if (numbersSeen_.insert(number).second) note_(Format("RTCM 3 message %d received", number));
  if (auto station = corrections::DecodeReferenceStation(frame.Payload())) {
    if (!station_ || station_->stationId != station->stationId)
      note_(Format("reference station %d from RTCM %d", station->stationId, number));
    station_ = *station;
    return;
  }
  auto observations = corrections::DecodeObservationHeader(frame.Payload());
  if (!observations) return;
  if (!station_) return;  // no use without the station they were made at
  if (observations->stationId != station_->stationId) {
    note_(Format("RTCM %d of station %d ignored: the reference station is %d", number,
                 observations->stationId, station_->stationId));
    return;
  }
  lastObservationsAt_ = seconds;
}

bool CorrectionInput::Usable(double seconds) const {
  return station_ && lastObservationsAt_ && seconds - *lastObservationsAt_ <= ageLimit_;
}

bool CorrectionInput::Expire(double seconds) {
  // Same limit test as Usable, so an age of exactly the limit still counts. Clearing the stamp
  // makes the next call return false, so one expiry is reported once.
  if (!lastObservationsAt_ || seconds - *lastObservationsAt_ <= ageLimit_) return false;
  lastObservationsAt_.reset();
  station_.reset();
  return true;
}

}  // namespace sim::nmea
