#pragma once
// The reader's byte-level state machine: recognises NMEA sentences ("$G…" and "$P…",
// ended by CR LF) and SiRF binary frames in one stream, one byte at a time, and tells
// when a protocol was detected and when a frame is complete.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sirf/SirfFrameTypes.h"

namespace sirf {

enum class Protocol : int { None = 0, Nmea = 1, SirfBinary = 2 };

constexpr size_t kFrameBufferSize = 20480;

class FrameReader {
 public:
  enum class Step { Pending, ProtocolDetected, FrameComplete };

  explicit FrameReader(size_t bufferSize = kFrameBufferSize);

  Step Push(uint8_t byte) {
    // The bytes inside a binary frame or a sentence body take the short way.
    if (state_ == State::BinaryRest && length_ + 1 < binaryLength_) {
      buffer_[length_++] = byte;
      return Step::Pending;
    }
    if (state_ == State::NmeaBody && byte != '$' && byte != kNmeaRestartBinary && byte != '\r' &&
        length_ < buffer_.size()) {
      buffer_[length_++] = byte;
      return Step::Pending;
    }
    return PushSlow(byte);
  }
  // Takes the leading bytes of `bytes` that cannot end or break a frame (the inside of a
  // binary frame's payload) in one copy; returns how many it took. Push the rest.
  size_t Absorb(std::span<const uint8_t> bytes) {
    if (state_ != State::BinaryRest || length_ + 1 >= binaryLength_) return 0;
    size_t n = std::min(bytes.size(), binaryLength_ - 1 - length_);
    std::copy_n(bytes.data(), n, buffer_.data() + length_);
    length_ += n;
    return n;
  }
  void Reset();  // back to waiting for a start byte

  // Set to NMEA or SiRF binary at a start byte, to none when the byte after it fails.
  Protocol DetectedProtocol() const { return protocol_; }

  // The last complete frame, valid until the next Push.
  std::span<const uint8_t> Frame() const { return {buffer_.data(), length_}; }
  FrameType Type() const { return type_; }
  bool IsBinary() const { return binary_; }

  // Frames given up: bad checksum, wrong end bytes, too long for the buffer, no LF.
  uint64_t DroppedFrames() const { return dropped_; }

 private:
  enum class State { WaitStart, SecondByte, NmeaHeader, NmeaBody, NmeaLineFeed, BinaryLength, BinaryRest };

  static constexpr uint8_t kNmeaRestartBinary = 0xA0;  // a SiRF start byte
  Step PushSlow(uint8_t byte);
  Step WaitStart(uint8_t byte);
  Step StartNmea();
  Step Restart(uint8_t byte);
  bool Append(uint8_t byte);  // false when the buffer is full (frame dropped)
  void Drop();

  std::vector<uint8_t> buffer_;
  size_t length_ = 0;
  State state_ = State::WaitStart;
  Protocol protocol_ = Protocol::None;
  FrameType type_ = kFrameOther;
  bool binary_ = false;
  size_t headerLength_ = 0;
  size_t binaryLength_ = 0;  // whole frame length once the length field is read
  uint64_t dropped_ = 0;
};

// A complete NMEA sentence ("$…*HH" CR LF) whose checksum matches its body.
bool NmeaSentenceChecksumOk(std::span<const uint8_t> sentence);

}  // namespace sirf
