#pragma once
// Tells from the bytes a line delivers that the port runs at another rate than the
// receiver: at a wrong rate a receiver that is sending still fills the line, but its
// bytes arrive as framing garbage in which no sentence or frame ever begins. The baud
// searches of both receivers use it to leave a wrong rate at once instead of waiting out
// their reply and sentence waits; a silent line never gets a verdict, so it still takes
// the full waits.
//
// The bound is a count of bytes without a start, never a time: a receiver at the right
// rate pauses between its bursts of output, and the first byte after a pause must not
// count against it. Each receiver gives the longest run of bytes its own traffic can
// hold without a start, with a margin (kBoardBytesWithoutStart, kChipBytesWithoutStart).
// What a wrong rate then costs is the time the receiver takes to send that many bytes.
#include <cstdint>

namespace receiver {

// The board, while Open searches, sends NMEA sentences (at most 82 characters), QVR
// reply lines and, after a restart, its four-line version banner (about 90 bytes, no
// "$"): the longest run is a sentence's body followed by the banner, under 180 bytes.
inline constexpr uint32_t kBoardBytesWithoutStart = 192;
// The SiRF chip sends NMEA sentences or binary frames, the longest of which (Measured
// Tracker Data, 196 bytes) begins with its start bytes.
inline constexpr uint32_t kChipBytesWithoutStart = 256;

class LineRateJudge {
 public:
  explicit LineRateJudge(uint32_t maxBytesWithoutStart) : maxBytes_(maxBytesWithoutStart) {}

  // Forgets what it saw: the next byte starts a new count.
  void Reset();
  // One received byte. True once the line is judged to be at a wrong rate; it then stays
  // so until Reset. A start is "$" followed by "P" or "G" (a sentence or QVR reply) or
  // 0xA0 followed by 0xA2 (a SiRF binary frame).
  bool OnByte(uint8_t byte);
  bool WrongRate() const { return wrong_; }

 private:
  uint32_t maxBytes_;
  uint32_t count_ = 0;  // bytes since the last start
  uint8_t previous_ = 0;
  bool wrong_ = false;
};

}  // namespace receiver
