#pragma once
// The RTCM 3 framer: bytes in, whole frames with a good CRC-24Q out. It does no I/O and
// keeps at most one frame's worth of bytes, so a source (a socket, a serial radio, a
// file, a chunked HTTP body) hands it whatever it read and passes on only what comes
// out; a partial frame waits inside for the next read.
//
// A frame is the preamble 0xD3, six reserved zero bits, a 10-bit payload length, the
// payload and a CRC-24Q over all of that. Bytes that do not start a frame are skipped;
// a frame whose CRC does not match is counted and dropped, and the search for the next
// preamble goes on from the byte after its own, so a good frame hidden behind garbage
// that looked like a header is still found.
//
// The result depends only on the bytes, never on how they were cut into reads: fed
// whole or byte by byte, the same frames come out and the same counts are kept.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corrections {

inline constexpr uint8_t kRtcm3Preamble = 0xD3;
inline constexpr size_t kRtcm3HeaderSize = 3;
inline constexpr size_t kRtcm3CrcSize = 3;
inline constexpr size_t kRtcm3MaxPayload = 1023;
inline constexpr size_t kRtcm3MaxFrame = kRtcm3HeaderSize + kRtcm3MaxPayload + kRtcm3CrcSize;

// One whole frame with a good CRC, its bytes exactly as they arrived.
class Rtcm3Frame {
 public:
  explicit Rtcm3Frame(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string_view Bytes() const { return bytes_; }  // preamble to CRC: what goes on
  std::string_view Payload() const {
    return std::string_view(bytes_).substr(kRtcm3HeaderSize,
                                           bytes_.size() - kRtcm3HeaderSize - kRtcm3CrcSize);
  }
  // The 12-bit message number at the start of the payload; 0 for a payload shorter
  // than two bytes (an empty frame, which some links send as filler).
  int MessageNumber() const;

 private:
  std::string bytes_;
};

struct Rtcm3FramerCounts {
  uint64_t frames = 0;        // whole frames with a good CRC handed out
  uint64_t badCrc = 0;        // whole frames whose CRC did not match: never handed out
  uint64_t skippedBytes = 0;  // bytes that ended up in no good frame
  uint64_t bytesIn = 0;       // every byte fed
};

class Rtcm3Framer {
 public:
  // Takes bytes from the front of *input until a frame is complete and returns it, with
  // *input advanced past its last byte; returns nothing once *input is used up. Call it
  // until it returns nothing: the caller may stop after any frame and carry on later
  // with the rest of *input.
  std::optional<Rtcm3Frame> Next(std::string_view* input);

  // Every frame that the bytes complete.
  std::vector<Rtcm3Frame> Feed(std::string_view bytes);
  template <typename OnFrame>
  void Feed(std::string_view bytes, OnFrame&& onFrame) {
    while (auto frame = Next(&bytes)) onFrame(*frame);
  }

  // The link was lost: a frame begun before it can never be completed by what comes
  // after. Its bytes are counted as skipped.
  void Reset();

  const Rtcm3FramerCounts& Counts() const { return counts_; }
  // Bytes held for a frame not yet complete (never more than kRtcm3MaxFrame).
  size_t Pending() const { return frame_.size() + (rescan_.size() - rescanPos_); }

 private:
  // Adds one byte; returns true when it completed a good frame (left in frame_).
  bool Take(char byte);
  // The bytes in frame_ are no frame: drop the first and look again at the rest.
  void Resynchronise();

  std::string frame_;   // the frame being collected, from its preamble
  std::string rescan_;  // bytes to look at again before new input, after a false start
  size_t rescanPos_ = 0;
  size_t expected_ = 0;  // whole size of the frame in frame_, once its header is in
  Rtcm3FramerCounts counts_;
};

}  // namespace corrections
