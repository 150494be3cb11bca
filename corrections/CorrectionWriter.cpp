/*
 * Meters frames against a byte budget before they reach the write function. The constructor fills
 * the budget, and Write refills it from the time since the previous call, then either drops the
 * frame or charges for it and passes it on. The mutex guards rate, budget and counts, but is
 * released during the write itself.
 */
#include "corrections/CorrectionWriter.h"

#include <algorithm>

namespace corrections {

CorrectionWriter::CorrectionWriter(WriteFunction write, uint32_t baud) : write_(std::move(write)) {
  SetBaud(baud);
  budget_ = std::max(bytesPerSecond_, static_cast<double>(kRtcm3MaxFrame));
}

void CorrectionWriter::SetBaud(uint32_t baud) {
  std::lock_guard lock(mutex_);
  // For example, 38400 baud gives 3840 bytes a second.
  bytesPerSecond_ = baud / 10.0;  // start bit, 8 data bits, stop bit
}

bool CorrectionWriter::Write(const Rtcm3Frame& frame, Clock::time_point now) {
  const std::string_view bytes = frame.Bytes();
  {
    std::lock_guard lock(mutex_);
    // At least one largest frame fits after a second's pause, even on a slow line.
    const double most = std::max(bytesPerSecond_, static_cast<double>(kRtcm3MaxFrame));
    if (refilled_ != Clock::time_point{}) {
      const double seconds = std::chrono::duration<double>(now - refilled_).count();
      if (seconds > 0) budget_ = std::min(most, budget_ + seconds * bytesPerSecond_);
    }
    refilled_ = now;
    if (static_cast<double>(bytes.size()) > budget_) {
      ++counts_.framesDropped;
      counts_.bytesDropped += bytes.size();
      return false;
    }
    // Charged before the write, so a write that fails uses up budget too.
    budget_ -= static_cast<double>(bytes.size());
  }
  const bool written = write_(bytes);
  std::lock_guard lock(mutex_);
  if (written) {
    ++counts_.framesWritten;
    counts_.bytesWritten += bytes.size();
  } else {
    ++counts_.writesFailed;
  }
  return written;
}

WriterCounts CorrectionWriter::Counts() const {
  std::lock_guard lock(mutex_);
  return counts_;
}

}  // namespace corrections
