#pragma once
// One correction source brought up on its own thread: it connects, reads, frames the
// RTCM 3 and hands on each good frame, tells its watcher everything through
// CorrectionFeed, sends the rover's GGA to a caster that wants it, and after a failure
// or a drop tries again on the ReconnectSchedule until stopped.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "corrections/CorrectionFeed.h"
#include "corrections/CorrectionUrl.h"
#include "corrections/Rtcm3Framer.h"

namespace corrections {

struct LinkOptions {
  bool sendGga = false;                  // the station needs it or the user asked
  std::chrono::seconds ggaInterval{10};  // between GGA sentences after the first
  std::chrono::seconds noDataTime{10};   // reported as no data after this long
  std::chrono::seconds connectTimeout{10};
  bool reconnect = true;    // false: one attempt (tests, a file played once)
  bool replayLoop = false;  // a file source starts again at its end
};

class CorrectionLink {
 public:
  using Clock = std::chrono::steady_clock;
  // Each good frame, on the link's thread, before the feed hears of it.
  using FrameSink = std::function<void(const Rtcm3Frame&)>;
  // The rover's latest GGA sentence, or nothing while there is none.
  using GgaProvider = std::function<std::optional<std::string>()>;

  CorrectionLink(SourceSpec spec, LinkOptions options, FrameSink sink, CorrectionFeed* feed,
                 GgaProvider gga = nullptr);
  ~CorrectionLink();  // stops
  CorrectionLink(const CorrectionLink&) = delete;
  CorrectionLink& operator=(const CorrectionLink&) = delete;

  void Start();
  // Wakes the thread at once and waits for it to end.
  void Stop();
  bool Running() const { return running_.load(); }
  const SourceSpec& Spec() const { return spec_; }

 private:
  enum class Outcome { kRetry, kRetryNow, kEnd };
  void Run();
  Outcome Attempt();
  Outcome AttemptNtrip(bool version2);
  Outcome AttemptTcp();
  Outcome AttemptSerial();
  Outcome AttemptFile();
  // Hands on the frames of data; true when any good frame came.
  bool TakeData(std::string_view data);
  void State(LinkState state, const std::string& text, Clock::time_point retryAt = {});
  // Sleeps until the time or Stop; false when stopped.
  bool SleepUntil(Clock::time_point until);

  SourceSpec spec_;
  LinkOptions options_;
  FrameSink sink_;
  CorrectionFeed* feed_;
  GgaProvider gga_;
  Rtcm3Framer framer_;
  bool ntrip1Only_ = false;  // the caster did not understand 2.0
  std::string lastText_;     // of the last state told (the link's thread only)
  bool gotFrames_ = false;   // this attempt delivered corrections

  std::atomic<bool> stop_{false};
  std::atomic<bool> running_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
};

}  // namespace corrections
