#pragma once
// What a correction link tells those who watch it (the monitor's model, a status line).
// The link calls these on its own thread, as things happen; an implementation must
// return at once (take a lock briefly, copy, count): it never blocks, never waits for
// the user interface and never calls back into the link.
#include <chrono>
#include <cstddef>
#include <string>

#include "corrections/Rtcm3Framer.h"

namespace corrections {

enum class LinkState {
  kConnecting,  // opening the source (resolving, connecting, asking the caster)
  kConnected,   // the source accepted; corrections may flow
  kNoData,      // connected, but nothing came for the link's no-data time
  kFailed,      // the attempt or the connection failed; the text gives cause and remedy
  kRetryAt,     // waiting for the next attempt, at the time OnLinkState's retryAt gives
  kStopped,     // taken down by the user or the program
};

class CorrectionFeed {
 public:
  using Clock = std::chrono::steady_clock;
  virtual ~CorrectionFeed() = default;

  // Every whole frame with a good CRC, when its last byte arrived.
  virtual void OnFrame(const Rtcm3Frame& frame, Clock::time_point received) = 0;
  // A whole frame whose CRC failed (never passed on).
  virtual void OnBadFrame() = 0;
  // Bytes of RTCM 3 data read from the source (after any HTTP framing is taken off).
  virtual void OnBytes(size_t count) = 0;
  // The link's state changed. text: for kFailed the cause and what to do, for kRetryAt
  // the same text again (the cause of the wait), for the others a short description
  // ("Connected to caster.example:2101/MOUNT"). retryAt is the time of the next attempt
  // for kRetryAt, and unset (epoch) otherwise.
  virtual void OnLinkState(LinkState state, const std::string& text, Clock::time_point retryAt) = 0;
  // A GGA sentence went to the caster.
  virtual void OnGgaSent() = 0;
  // Told by whoever brings the link up, and again when it learns more: the mount point
  // wants the rover's GGA (its station's NMEA flag, or the user asked for the upload).
  virtual void OnNeedsGga(bool /*needsGga*/) {}
};

}  // namespace corrections
