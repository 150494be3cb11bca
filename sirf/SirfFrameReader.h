#pragma once
// The reader's byte-level state machine: recognises NMEA sentences ("$G…" and "$P…",
// ended by CR LF) and SiRF binary frames in one stream, one byte at a time, and tells
// when a protocol was detected and when a frame is complete.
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

  Step Push(uint8_t byte);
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
