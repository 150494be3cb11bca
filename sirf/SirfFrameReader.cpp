/*
 * Sorts a mixed byte stream into frames. A start byte selects text or binary, the second byte
 * confirms it, and later states collect bytes in one shared buffer until the frame ends. Push
 * handles the bulk of body bytes inline and sends the ones that can change state to PushSlow.
 * Broken frames are counted and the search for a start byte resumes.
 */
#include "sirf/SirfFrameReader.h"

#include <string_view>

#include "sirf/SirfFrame.h"

namespace sirf {

FrameReader::FrameReader(size_t bufferSize) : buffer_(bufferSize) {}

// Leaves protocol_ and the drop count as they are, so a lost frame does not undo the detection.
void FrameReader::Reset() {
  state_ = State::WaitStart;
  length_ = 0;
}

// On false the frame is already dropped and the state reset, so callers must return without
// setting state_ again.
bool FrameReader::Append(uint8_t byte) {
  if (length_ >= buffer_.size()) {
    Drop();
    return false;
  }
  buffer_[length_++] = byte;
  return true;
}

void FrameReader::Drop() {
  ++dropped_;
  Reset();
}

FrameReader::Step FrameReader::StartNmea() {
  protocol_ = Protocol::Nmea;
  binary_ = false;
  length_ = 0;
  Append('$');
  state_ = State::SecondByte;
  return Step::Pending;
}

// A "$" inside a sentence starts the sentence again; 0xA0, which NMEA's 7-bit text
// never holds, starts a SiRF frame (a chip switching protocols mid-sentence).
FrameReader::Step FrameReader::Restart(uint8_t byte) {
  // The unfinished sentence counts as dropped before the new start is handled.
  ++dropped_;
  Reset();
  return WaitStart(byte);
}

FrameReader::Step FrameReader::WaitStart(uint8_t byte) {
  if (byte == '$') return StartNmea();
  if (byte == kStart1) {
    protocol_ = Protocol::SirfBinary;
    binary_ = true;
    length_ = 0;
    Append(byte);
    state_ = State::SecondByte;
  }
  return Step::Pending;
}

FrameReader::Step FrameReader::PushSlow(uint8_t byte) {
  switch (state_) {
    case State::WaitStart:
      return WaitStart(byte);

    case State::SecondByte: {
      bool ok = binary_ ? byte == kStart2 : (byte == 'P' || byte == 'G');
      if (!ok) {
        // Cleared before WaitStart, which sets it again if this byte is a start. With "$$GP" the
        // second "$" begins the sentence, and the failed first one is not counted as dropped.
        protocol_ = Protocol::None;
        Reset();
        return WaitStart(byte);  // this byte may itself start a frame
      }
      Append(byte);
      if (binary_) {
        state_ = State::BinaryLength;
      } else {
        headerLength_ = byte == 'P' ? kNmeaHeaderLengthP : kNmeaHeaderLengthG;
        state_ = State::NmeaHeader;
      }
      // Reported at the second byte of each frame, not just when the protocol changes.
      return Step::ProtocolDetected;
    }

    case State::NmeaHeader:
      if (byte == '$' || byte == kStart1) return Restart(byte);
      if (!Append(byte)) return Step::Pending;
      // The type is settled as soon as the header is in, counting the "$", so the body needs no
      // second look.
      if (length_ == headerLength_) {
        type_ = NmeaFrameType(std::string_view(reinterpret_cast<const char*>(buffer_.data()), length_));
        state_ = State::NmeaBody;
      }
      return Step::Pending;

    case State::NmeaBody:
      if (byte == '$' || byte == kStart1) return Restart(byte);
      if (!Append(byte)) return Step::Pending;
      if (byte == '\r') state_ = State::NmeaLineFeed;
      return Step::Pending;

    case State::NmeaLineFeed:
      if (byte == '$' || byte == kStart1) return Restart(byte);
      if (byte != '\n') {
        Drop();
        return WaitStart(byte);
      }
      if (!Append(byte)) return Step::Pending;
      // Only the state goes back; length_ stays, so Frame() still shows the sentence until the
      // next start byte. The checksum is not tested here: that is left to NmeaSentenceChecksumOk.
      state_ = State::WaitStart;
      return Step::FrameComplete;

    case State::BinaryLength:
      Append(byte);
      if (length_ == 4) {
        binaryLength_ = ReadU16(Frame(), 2) + kFrameOverhead;
        // Must precede BinaryRest, since Push and Absorb then copy without a bounds check. A
        // length field of 5 gives 13 bytes in all; with the default buffer, payloads up to 20472
        // bytes pass.
        if (binaryLength_ > buffer_.size()) {
          Drop();
          return Step::Pending;
        }
        state_ = State::BinaryRest;
      }
      return Step::Pending;

    case State::BinaryRest:
      // Push and Absorb stop one byte short, so the last byte of a frame arrives here and triggers
      // the check.
      Append(byte);
      if (length_ < binaryLength_) return Step::Pending;
      state_ = State::WaitStart;
      // An empty payload is refused even with a correct checksum, as it has no message number to
      // take a type from.
      if (binaryLength_ == kFrameOverhead || !IsValidFrame(Frame())) {
        Drop();
        return Step::Pending;
      }
      type_ = BinaryFrameType(PayloadOf(Frame()));
      return Step::FrameComplete;
  }
  return Step::Pending;
}

bool NmeaSentenceChecksumOk(std::span<const uint8_t> s) {
  // "$" body "*" H H CR LF
  if (s.size() < 6 || s[0] != '$' || s[s.size() - 5] != '*') return false;
  uint8_t sum = 0;
  for (size_t i = 1; i < s.size() - 5; ++i) sum ^= s[i];
  auto hex = [](uint8_t c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  int hi = hex(s[s.size() - 4]), lo = hex(s[s.size() - 3]);
  // A non-hex digit gives -1 and fails before the shift; "0C" gives 0 x 16 + 12 = 12.
  return hi >= 0 && lo >= 0 && ((hi << 4) | lo) == sum;
}

}  // namespace sirf
