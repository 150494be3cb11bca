/*
 * Counts what a correction link delivers and turns the counts into a snapshot with hints. The
 * link's events change the shared state under one mutex; View copies it under the same mutex and
 * works out positions, baseline and hints afterwards. ComeUp starts the counts of a connection:
 * OnLinkState calls it on a new connected state, and the first bytes or frame do so while no state
 * has been reported. Totals and counts per message type run on across connections.
 */
#include "corrections/CorrectionMonitor.h"

#include <algorithm>

namespace corrections {
namespace {

// Not below zero: a now taken before the last event, or a retry time already past, gives 0.
double SecondsBetween(CorrectionFeed::Clock::time_point from, CorrectionFeed::Clock::time_point to) {
  return std::max(0.0, std::chrono::duration<double>(to - from).count());
}

constexpr int kStationMessages[] = {1005, 1006};

}  // namespace

const char* LinkStateName(LinkState state) {
  switch (state) {
    case LinkState::kConnecting:
      return "connecting";
    case LinkState::kConnected:
      return "connected";
    case LinkState::kNoData:
      return "no data";
    case LinkState::kFailed:
      return "failed";
    case LinkState::kRetryAt:
      return "waiting to retry";
    case LinkState::kStopped:
      return "stopped";
  }
  return "unknown";
}

// A ring with one slot more than the window: Rate<10> has 11, so second 25 takes over slot 3 from
// second 14 and starts it at 0. Adding slots before the second modulo keeps the index
// non-negative: second -1 lands in slot 10.
template <int Seconds>
void CorrectionMonitor::Rate<Seconds>::Add(int64_t second, uint64_t amount) {
  const int64_t slots = Seconds + 1;
  const size_t slot = static_cast<size_t>(((second % slots) + slots) % slots);
  if (seconds_[slot] != second) {
    seconds_[slot] = second;
    counts_[slot] = 0;
  }
  counts_[slot] += amount;
}

// For Rate<10> at second 100: a stream up since 50 is summed over 90 to 99 and divided by 10, one
// up since 95 over 95 to 99 and divided by 5, one up since 100 over second 100 alone. The divisor
// is thus at least 1. Slots not written lately keep their old seconds, so the range test leaves
// them out.
template <int Seconds>
double CorrectionMonitor::Rate<Seconds>::PerSecond(int64_t second, int64_t upSecond) const {
  const int64_t first = second <= upSecond ? second : std::max(second - Seconds, upSecond);
  const int64_t last = second <= upSecond ? second : second - 1;
  uint64_t sum = 0;
  for (size_t i = 0; i < counts_.size(); ++i)
    if (seconds_[i] >= first && seconds_[i] <= last) sum += counts_[i];
  return static_cast<double>(sum) / static_cast<double>(last - first + 1);
}

CorrectionMonitor::CorrectionMonitor(HintLimits limits, std::function<Clock::time_point()> now)
    : limits_(limits), now_(std::move(now)) {}

int64_t CorrectionMonitor::SecondOf(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// The caller holds mutex_. The last station, the newest observation and the rate counters are
// kept; seconds before the new upSince_ drop out of the rates through PerSecond's upSecond.
void CorrectionMonitor::ComeUp(Clock::time_point now) {
  upSince_ = now;
  lastByte_.reset();
  bytesSinceConnect_ = 0;
  ggaSent_ = 0;
  lastGga_.reset();
  stationSinceConnect_ = false;
  lastObservation_.clear();
}

// The caller holds mutex_. upSince_ stays set after a drop, so it decides just as long as no state
// has been reported.
bool CorrectionMonitor::LinkUpLocked() const {
  if (linkReported_) return state_ == LinkState::kConnected || state_ == LinkState::kNoData;
  return upSince_.has_value();
}

void CorrectionMonitor::OnFrame(const Rtcm3Frame& frame, Clock::time_point received) {
  // Decoded before the lock is taken: the lock only guards the counting.
  const int number = frame.MessageNumber();
  std::optional<ReferenceStation> station;
  std::optional<ObservationHeader> observation;
  if (std::find(std::begin(kStationMessages), std::end(kStationMessages), number) !=
      std::end(kStationMessages))
    station = DecodeReferenceStation(frame.Payload());
  else if (ObservationKindOf(number))
    observation = DecodeObservationHeader(frame.Payload());

  std::lock_guard lock(mutex_);
  if (!linkReported_ && !upSince_) ComeUp(received);
  ++frames_;
  TypeStats& stats = types_[number];
  ++stats.count;
  stats.last = received;
  stats.rate.Add(SecondOf(received), 1);
  // A station message that does not decode is still counted by type but leaves the last known
  // station in place.
  if (station) {
    station_ = station;
    stationSinceConnect_ = true;
  }
  if (observation) {
    lastObservation_[observation->system] = received;
    newestObservation_ = received;
  }
}

void CorrectionMonitor::OnBadFrame() {
  std::lock_guard lock(mutex_);
  ++badFrames_;
}

void CorrectionMonitor::OnBytes(size_t count) {
  const Clock::time_point now = now_();
  std::lock_guard lock(mutex_);
  if (!linkReported_ && !upSince_) ComeUp(now);
  bytesSinceConnect_ += count;
  bytesTotal_ += count;
  bytesRate_.Add(SecondOf(now), count);
  lastByte_ = now;
}

void CorrectionMonitor::OnLinkState(LinkState state, const std::string& text, Clock::time_point retryAt) {
  const Clock::time_point now = now_();
  std::lock_guard lock(mutex_);
  // Connected again after anything but "no data" is a new connection: its volume, its
  // station and its observations start anew.
  const bool wasUp = linkReported_ && (state_ == LinkState::kConnected || state_ == LinkState::kNoData);
  // Judged before state_ is overwritten. Going from no data back to connected keeps the counts; a
  // first report of connected starts them anew even if bytes came before it.
  if (state == LinkState::kConnected && !wasUp) ComeUp(now);
  linkReported_ = true;
  state_ = state;
  stateText_ = text;
  retryAt_ = retryAt;
}

void CorrectionMonitor::OnGgaSent() {
  const Clock::time_point now = now_();
  std::lock_guard lock(mutex_);
  ++ggaSent_;
  lastGga_ = now;
}

void CorrectionMonitor::SetNeedsGga(bool needsGga) {
  std::lock_guard lock(mutex_);
  needsGga_ = needsGga;
}

CorrectionMonitorView CorrectionMonitor::View(const RoverFacts& rover, Clock::time_point now) const {
  CorrectionMonitorView v;
  HintFacts facts;
  {
    // The lock covers the copying; the geodesy and the hints below work on the copies, so the
    // link's thread does not wait for them.
    std::lock_guard lock(mutex_);
    v.linkReported = linkReported_;
    v.state = state_;
    v.stateText = stateText_;
    if (linkReported_ && state_ == LinkState::kRetryAt) v.retryInSeconds = SecondsBetween(now, retryAt_);
    v.linkUp = LinkUpLocked();
    const double span = upSince_ ? SecondsBetween(*upSince_, now) : 0.0;
    const int64_t second = SecondOf(now), upSecond = upSince_ ? SecondOf(*upSince_) : second;
    for (const auto& [number, stats] : types_)
      v.types.push_back({number, stats.count, upSince_ ? stats.rate.PerSecond(second, upSecond) : 0.0,
                         SecondsBetween(stats.last, now)});
    v.station = station_;
    v.stationSinceConnect = stationSinceConnect_;
    if (newestObservation_) v.ageSeconds = SecondsBetween(*newestObservation_, now);
    v.bytesPerSecond = upSince_ ? bytesRate_.PerSecond(second, upSecond) : 0.0;
    v.bytesSinceConnect = bytesSinceConnect_;
    v.bytesTotal = bytesTotal_;
    v.frames = frames_;
    v.badFrames = badFrames_;
    v.ggaSent = ggaSent_;
    if (lastGga_) v.secondsSinceGga = SecondsBetween(*lastGga_, now);
    v.needsGga = needsGga_;

    facts.linkUp = v.linkUp;
    facts.secondsUp = span;
    // Without a byte on this connection the quiet time runs from its start: up for 12 s with none
    // gives 12.
    if (upSince_) facts.secondsQuiet = SecondsBetween(lastByte_.value_or(*upSince_), now);
    facts.stationSeen = stationSinceConnect_;
    for (GnssSystem system : rover.trackedSystems) {
      if (system == GnssSystem::kSbas) continue;  // SBAS satellites take no part in RTK
      auto seen = lastObservation_.find(system);
      const bool missing =
          seen == lastObservation_.end() || SecondsBetween(seen->second, now) > limits_.maxAgeSeconds;
      // trackedSystems may name a system twice; it is listed once.
      if (missing &&
          std::find(facts.systemsWithoutObservations.begin(), facts.systemsWithoutObservations.end(),
                    system) == facts.systemsWithoutObservations.end())
        facts.systemsWithoutObservations.push_back(system);
    }
  }
  if (v.station) v.stationPosition = ToGeodetic(v.station->position);
  if (v.station && rover.position)
    v.baselineKm = DistanceMetres(v.station->position, ToEcef(*rover.position)) / 1000.0;
  // A link that is down gives the hints no age, while the view still shows it.
  facts.ageSeconds = v.linkUp ? v.ageSeconds : std::nullopt;
  facts.needsGga = v.needsGga;
  facts.ggaSent = v.ggaSent;
  facts.baselineKm = v.baselineKm;
  facts.roverFixed = rover.fixed;
  v.hints = HintsFor(facts, limits_);
  return v;
}

}  // namespace corrections
