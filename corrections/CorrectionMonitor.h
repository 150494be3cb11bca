#pragma once
// The correction monitor's model: what a correction link carries, per RTCM 3 message
// type (count, rate, last seen), the reference station and its baseline to the rover,
// the age of the corrections, bytes per second and the volume since connect, bad frames,
// and the hints when the fix does not come (CorrectionHints.h).
//
// The link feeds it on its own thread through CorrectionFeed; every call takes the lock
// only to count and copy, so it never holds the link up. The user interface reads a
// copy (View) under the same lock, once a second, giving what only it knows: the rover's
// position, the systems it tracks and whether it is fixed.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "corrections/CorrectionFeed.h"
#include "corrections/CorrectionHints.h"
#include "corrections/Geodesy.h"
#include "corrections/Rtcm3Messages.h"

namespace corrections {

// "connecting", "connected", "no data", "failed", "waiting to retry", "stopped".
const char* LinkStateName(LinkState state);

struct RoverFacts {
  std::optional<GeodeticPosition> position;  // none without a fix
  std::vector<GnssSystem> trackedSystems;    // systems of the satellites the rover uses or hears
  bool fixed = false;                        // RTK fixed
};

struct MessageTypeView {
  int number = 0;
  uint64_t count = 0;    // since the monitor was made
  double perSecond = 0;  // over the last minute (or since the link came up, when shorter)
  double secondsSinceLast = 0;
};

struct CorrectionMonitorView {
  bool linkReported = false;  // the link has told its state at least once
  LinkState state = LinkState::kStopped;
  std::string stateText;                    // as the link gave it: cause and remedy for a failure
  std::optional<double> retryInSeconds;     // kRetryAt: until the next attempt
  bool linkUp = false;                      // connected, or data flowing on a link that reports no state
  std::vector<MessageTypeView> types;       // by message number
  std::optional<ReferenceStation> station;  // the last 1005/1006
  std::optional<GeodeticPosition> stationPosition;
  bool stationSinceConnect = false;  // that station came on the present connection
  std::optional<double> baselineKm;  // with the rover's position
  std::optional<double> ageSeconds;  // of the newest observation message
  double bytesPerSecond = 0;         // over the last 10 s
  uint64_t bytesSinceConnect = 0;
  uint64_t bytesTotal = 0;  // since the monitor was made (all connections)
  uint64_t frames = 0;
  uint64_t badFrames = 0;
  int ggaSent = 0;                        // on the present connection
  std::optional<double> secondsSinceGga;  // the last GGA sent on the present connection
  bool needsGga = false;
  std::vector<Hint> hints;
};

class CorrectionMonitor : public CorrectionFeed {
 public:
  // `now` is the clock of OnBytes, OnBadFrame, OnLinkState and OnGgaSent, which carry no
  // time of their own (tests give their own).
  explicit CorrectionMonitor(HintLimits limits = {}, std::function<Clock::time_point()> now = Clock::now);

  void OnFrame(const Rtcm3Frame& frame, Clock::time_point received) override;
  void OnBadFrame() override;
  void OnBytes(size_t count) override;
  void OnLinkState(LinkState state, const std::string& text, Clock::time_point retryAt) override;
  void OnGgaSent() override;
  void OnNeedsGga(bool needsGga) override { SetNeedsGga(needsGga); }

  // The mount point needs the rover's GGA (the source table's NMEA flag or the user's
  // choice); set by the link.
  void SetNeedsGga(bool needsGga);

  CorrectionMonitorView View(const RoverFacts& rover, Clock::time_point now) const;
  CorrectionMonitorView View(const RoverFacts& rover) const { return View(rover, now_()); }
  const HintLimits& Limits() const { return limits_; }

  // Counts per whole second over a window of seconds, for rates that fall to zero when a
  // stream stops. Bounded: one counter per second of the window.
  template <int Seconds>
  class Rate {
   public:
    void Add(int64_t second, uint64_t amount);
    // The amount per second over the whole seconds of the window before `second` (the
    // one under way is not yet whole), from `upSecond` on when the stream is younger;
    // in its first second, what came so far.
    double PerSecond(int64_t second, int64_t upSecond) const;

   private:
    // The window's whole seconds and the one under way.
    std::array<uint64_t, Seconds + 1> counts_{};
    std::array<int64_t, Seconds + 1> seconds_{};
  };

 private:
  struct TypeStats {
    uint64_t count = 0;
    Clock::time_point last;
    Rate<60> rate;
  };
  // The link is up from `upSince_`: counts of the present connection start there.
  void ComeUp(Clock::time_point now);
  bool LinkUpLocked() const;
  static int64_t SecondOf(Clock::time_point t);

  const HintLimits limits_;
  const std::function<Clock::time_point()> now_;

  mutable std::mutex mutex_;
  bool linkReported_ = false;
  LinkState state_ = LinkState::kStopped;
  std::string stateText_;
  Clock::time_point retryAt_;
  std::optional<Clock::time_point> upSince_;
  std::optional<Clock::time_point> lastByte_;
  std::map<int, TypeStats> types_;
  std::optional<ReferenceStation> station_;
  bool stationSinceConnect_ = false;
  std::map<GnssSystem, Clock::time_point> lastObservation_;  // on the present connection
  std::optional<Clock::time_point> newestObservation_;
  Rate<10> bytesRate_;
  uint64_t bytesSinceConnect_ = 0, bytesTotal_ = 0, frames_ = 0, badFrames_ = 0;
  int ggaSent_ = 0;
  std::optional<Clock::time_point> lastGga_;
  bool needsGga_ = false;
};

}  // namespace corrections
