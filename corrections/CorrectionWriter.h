#pragma once
// Whole RTCM 3 frames into the receiver's port, never faster than its line: a byte
// budget refilled at the line rate (at most one second of it saved up). A frame that
// does not fit the budget is dropped whole and counted, never queued, so a source
// faster than the line cannot grow memory or delay the frames after it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>

#include "corrections/Rtcm3Framer.h"

namespace corrections {

struct WriterCounts {
  uint64_t framesWritten = 0;
  uint64_t bytesWritten = 0;
  uint64_t framesDropped = 0;  // over the line rate
  uint64_t bytesDropped = 0;
  uint64_t writesFailed = 0;  // the port refused (closed, gone)
};

class CorrectionWriter {
 public:
  using Clock = std::chrono::steady_clock;
  // write: the whole frame in one write, true when every byte went out.
  using WriteFunction = std::function<bool(std::string_view)>;

  CorrectionWriter(WriteFunction write, uint32_t baud);
  void SetBaud(uint32_t baud);

  // Writes or drops the frame; true when written.
  bool Write(const Rtcm3Frame& frame, Clock::time_point now = Clock::now());
  WriterCounts Counts() const;

 private:
  WriteFunction write_;
  mutable std::mutex mutex_;
  double bytesPerSecond_ = 0;
  double budget_ = 0;
  Clock::time_point refilled_{};
  WriterCounts counts_;
};

}  // namespace corrections
