/*
 * Wraps payloads into binary frames and finds frames and sentences in the host's byte stream. The
 * scanner is a state machine fed one byte at a time; its state and the bytes gathered in raw_
 * survive between Feed calls, so input may be cut anywhere. Each completed or refused item goes to
 * at most one handler, and an unset handler drops it silently.
 */
#include "sim/sirf/ChipFraming.h"

namespace sim::sirf {

namespace {
constexpr size_t kMaxInputFrame = 2048;  // larger than any input message
constexpr size_t kMaxSentence = 256;

uint16_t Sum15(const Bytes& payload) {
  unsigned sum = 0;
  for (uint8_t b : payload) sum = (sum + b) & 0x7FFF;
  return static_cast<uint16_t>(sum);
}

// The eight bytes added are two start, two length, two checksum and two end bytes. Payload 0B 84
// sums to 8F and becomes A0 A2 00 02 0B 84 00 8F B0 B3.
std::string Wrap(const Bytes& payload, uint16_t checksum) {
  std::string out;
  out.reserve(payload.size() + 8);
  out += '\xA0';
  out += '\xA2';
  out += static_cast<char>(payload.size() >> 8);
  out += static_cast<char>(payload.size() & 0xFF);
  out.append(payload.begin(), payload.end());
  out += static_cast<char>(checksum >> 8);
  out += static_cast<char>(checksum & 0xFF);
  out += '\xB0';
  out += '\xB3';
  return out;
}
}  // namespace

std::string Frame(const Bytes& payload) { return Wrap(payload, Sum15(payload)); }

std::string FrameWithBadChecksum(const Bytes& payload) {
  // The mask keeps the wrong sum within 15 bits: 7FFF turns into 0, which still differs from the
  // right one.
  return Wrap(payload, static_cast<uint16_t>((Sum15(payload) + 1) & 0x7FFF));
}

void PutU16(Bytes& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

void PutU32(Bytes& out, uint32_t value) {
  PutU16(out, value >> 16);
  PutU16(out, value & 0xFFFF);
}

// at() makes a read past the end of a short payload throw std::out_of_range.
uint32_t GetU16(const Bytes& in, size_t at) { return (uint32_t(in.at(at)) << 8) | in.at(at + 1); }
uint32_t GetU32(const Bytes& in, size_t at) { return (GetU16(in, at) << 16) | GetU16(in, at + 2); }

void InputScanner::Feed(std::string_view bytes) {
  for (char c : bytes) Byte(static_cast<uint8_t>(c));
}

void InputScanner::Byte(uint8_t b) {
  switch (state_) {
    case State::Idle:
      if (b == 0xA0) {
        raw_.assign(1, static_cast<char>(b));
        state_ = State::Start2;
      } else if (b == '$') {
        raw_.assign(1, '$');
        state_ = State::Sentence;
      }
      return;
    case State::Start2:
      if (b == 0xA2) {
        raw_ += static_cast<char>(b);
        state_ = State::Length;
      } else {
        state_ = State::Idle;
        // The byte that broke the start pair is looked at again from Idle, so A0 A0 A2 still opens
        // a frame and A0 '$' opens a sentence.
        Byte(b);
      }
      return;
    case State::Length:
      raw_ += static_cast<char>(b);
      if (raw_.size() == 4) {
        size_t length = (uint8_t(raw_[2]) << 8) | uint8_t(raw_[3]);
        expected_ = length + 8;
        // With the eight framing bytes, 2040 is the longest payload taken. Refusing here keeps a
        // garbled length from swallowing the input that follows.
        if (length == 0 || expected_ > kMaxInputFrame) {
          if (handlers_.bad) handlers_.bad("frame length " + std::to_string(length) + " refused");
          state_ = State::Idle;
        } else {
          state_ = State::Body;
        }
      }
      return;
    // Bytes are only counted here, so a '$' or A0 inside the payload does not start anything new.
    case State::Body: {
      raw_ += static_cast<char>(b);
      if (raw_.size() < expected_) return;
      state_ = State::Idle;
      Bytes payload(raw_.begin() + 4, raw_.end() - 4);
      uint16_t sum =
          static_cast<uint16_t>((uint8_t(raw_[expected_ - 4]) << 8) | uint8_t(raw_[expected_ - 3]));
      if (uint8_t(raw_[expected_ - 2]) != 0xB0 || uint8_t(raw_[expected_ - 1]) != 0xB3) {
        if (handlers_.bad) handlers_.bad("frame without its end bytes");
      } else if (sum != Sum15(payload)) {
        if (handlers_.bad) handlers_.bad("frame with a bad checksum");
      } else if (handlers_.frame) {
        handlers_.frame(payload);
      }
      return;
    }
    case State::Sentence:
      // A new '$' drops the unfinished sentence without a report and starts over.
      if (b == '$') {
        raw_.assign(1, '$');
        return;
      }
      raw_ += static_cast<char>(b);
      if (b == '\n') {
        state_ = State::Idle;
        if (handlers_.sentence) handlers_.sentence(raw_);
      } else if (raw_.size() > kMaxSentence) {
        state_ = State::Idle;
        if (handlers_.bad) handlers_.bad("over-long sentence");
      }
      return;
  }
}

}  // namespace sim::sirf
