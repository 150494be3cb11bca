#pragma once
// The chip's side of SiRF binary framing: builds output frames and finds input frames
// in what the host sends, alongside NMEA sentences. Written apart from the program's
// reader so that the two check each other.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sim::sirf {

using Bytes = std::vector<uint8_t>;

std::string Frame(const Bytes& payload);  // A0 A2, length, payload, checksum, B0 B3
std::string FrameWithBadChecksum(const Bytes& payload);

void PutU16(Bytes& out, uint32_t value);  // big-endian
void PutU32(Bytes& out, uint32_t value);
inline void PutS32(Bytes& out, int32_t value) { PutU32(out, static_cast<uint32_t>(value)); }
inline void PutS16(Bytes& out, int32_t value) {
  PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(value)));
}
uint32_t GetU16(const Bytes& in, size_t at);
uint32_t GetU32(const Bytes& in, size_t at);

// Splits the host's byte stream into binary frames (payloads with a good checksum)
// and NMEA sentences (from "$" to LF). Bad frames are reported so they can be logged.
class InputScanner {
 public:
  struct Handlers {
    std::function<void(const Bytes& payload)> frame;
    std::function<void(const std::string& sentence)> sentence;
    std::function<void(const std::string& why)> bad;
  };
  explicit InputScanner(Handlers handlers) : handlers_(std::move(handlers)) {}
  void Feed(std::string_view bytes);

 private:
  void Byte(uint8_t b);
  enum class State { Idle, Start2, Length, Body, Sentence };
  Handlers handlers_;
  State state_ = State::Idle;
  std::string raw_;
  size_t expected_ = 0;
};

}  // namespace sim::sirf
