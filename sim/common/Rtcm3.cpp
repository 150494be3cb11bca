/*
 * Builds RTCM 3 messages bit by bit, wraps them in frames with a checksum, and finds such frames
 * again in a byte stream. Writing goes from BitWriter through a message builder to Rtcm3Frame;
 * reading goes from the scanner's buffer through the CRC check to GetBits and the position
 * decoder. Both directions count bits from the highest bit of the first byte, and the field widths
 * on the writing side fix the bit offsets on the reading side, so they must change together.
 */
#include "sim/common/Rtcm3.h"

namespace sim {
namespace {

class BitWriter {
 public:
  // Writes the low `bits` bits of value, highest first, and adds a zero byte whenever the last one
  // is full; unused bits at the end thus stay zero. Put(1005, 12) gives 3E D0, and a following
  // 12-bit 42 fills the free half byte to make 3E D0 2A.
  void Put(uint64_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if (used_ % 8 == 0) bytes_.push_back('\0');
      if ((value >> i) & 1) bytes_.back() = static_cast<char>(bytes_.back() | (0x80 >> (used_ % 8)));
      ++used_;
    }
  }
  // The mask keeps the two's complement form at the field's width, so -1 becomes all ones. bits
  // must stay below 64 for the shift to be defined.
  void PutSigned(int64_t value, int bits) { Put(static_cast<uint64_t>(value) & ((1ull << bits) - 1), bits); }
  std::string Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  int used_ = 0;
};

// Does no bounds check: the caller makes sure that start + bits lies within the bytes.
uint64_t GetBits(std::string_view bytes, size_t start, int bits) {
  uint64_t v = 0;
  for (int i = 0; i < bits; ++i) {
    size_t bit = start + static_cast<size_t>(i);
    v = (v << 1) | ((static_cast<uint8_t>(bytes[bit / 8]) >> (7 - bit % 8)) & 1);
  }
  return v;
}

int64_t GetSignedBits(std::string_view bytes, size_t start, int bits) {
  uint64_t v = GetBits(bytes, start, bits);
  // A set top bit means negative, so 2^bits is subtracted: in 4 bits, 1111 reads as 15 - 16 = -1.
  if (v & (1ull << (bits - 1))) return static_cast<int64_t>(v) - static_cast<int64_t>(1ull << bits);
  return static_cast<int64_t>(v);
}

}  // namespace

uint32_t Crc24q(std::string_view bytes) {
  uint32_t crc = 0;
  for (char c : bytes) {
    crc ^= static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16;
    for (int i = 0; i < 8; ++i) {
      crc <<= 1;
      // The polynomial includes bit 24, so the XOR also clears the bit just shifted out and the
      // register stays within 24 bits.
      if (crc & 0x1000000) crc ^= 0x1864CFB;
    }
  }
  return crc & 0xFFFFFF;
}

std::string Rtcm3Frame(std::string_view message) {
  std::string frame;
  frame += static_cast<char>(0xD3);
  frame += static_cast<char>((message.size() >> 8) & 0x03);
  frame += static_cast<char>(message.size() & 0xFF);
  frame.append(message);
  // Taken once header and message are both in place, because the checksum covers the two together.
  uint32_t crc = Crc24q(frame);
  frame += static_cast<char>((crc >> 16) & 0xFF);
  frame += static_cast<char>((crc >> 8) & 0xFF);
  frame += static_cast<char>(crc & 0xFF);
  return frame;
}

std::string Rtcm3StationMessage(uint16_t stationId, const Ecef& p) {
  BitWriter w;
  w.Put(1005, 12);
  w.Put(stationId & 0xFFF, 12);
  w.Put(0, 6);  // ITRF realisation year
  w.Put(1, 1);  // GPS
  w.Put(1, 1);  // GLONASS
  w.Put(0, 1);  // Galileo
  w.Put(0, 1);  // reference station indicator
  // Coordinates are sent in units of 0.1 mm, with the rest cut off. The fields before this one
  // take 34 bits, and two bits stand between coordinates, so x, y and z start at bits 34, 74 and
  // 114 and the message ends at 152 bits, or 19 bytes.
  w.PutSigned(static_cast<int64_t>(p.x * 10000.0), 38);
  w.Put(0, 1);  // single receiver oscillator
  w.Put(0, 1);  // reserved
  w.PutSigned(static_cast<int64_t>(p.y * 10000.0), 38);
  w.Put(0, 2);  // quarter cycle indicator
  w.PutSigned(static_cast<int64_t>(p.z * 10000.0), 38);
  return w.Bytes();
}

std::string Rtcm3EmptyObservationMessage(uint16_t stationId, uint32_t tow) {
  BitWriter w;
  w.Put(1004, 12);
  w.Put(stationId & 0xFFF, 12);
  // The remainder keeps the time within one week of milliseconds, which fits in 30 bits.
  w.Put(tow % 604800000u, 30);
  w.Put(0, 1);  // synchronous GNSS flag
  w.Put(0, 5);  // satellites
  w.Put(0, 1);  // divergence-free smoothing
  w.Put(0, 3);  // smoothing interval
  return w.Bytes();
}

void Rtcm3Scanner::Feed(std::string_view bytes, std::vector<Rtcm3Message>* out) {
  buffer_.append(bytes);
  size_t pos = 0;
  while (true) {
    while (pos < buffer_.size() && static_cast<uint8_t>(buffer_[pos]) != 0xD3) {
      ++pos;
      ++skipped_;
    }
    if (buffer_.size() - pos < 3) break;
    if ((static_cast<uint8_t>(buffer_[pos + 1]) & 0xFC) != 0) {  // reserved bits set: not a frame
      ++pos;
      ++skipped_;
      continue;
    }
    size_t length =
        ((static_cast<uint8_t>(buffer_[pos + 1]) & 0x03) << 8) | static_cast<uint8_t>(buffer_[pos + 2]);
    // The frame is not complete yet: it stays in buffer_ from its 0xD3 on, and the next Feed
    // examines it again. The 6 are three header and three CRC bytes.
    if (buffer_.size() - pos < length + 6) break;
    std::string_view frame(buffer_.data() + pos, length + 6);
    uint32_t crc = (static_cast<uint32_t>(static_cast<uint8_t>(frame[length + 3])) << 16) |
                   (static_cast<uint32_t>(static_cast<uint8_t>(frame[length + 4])) << 8) |
                   static_cast<uint8_t>(frame[length + 5]);
    if (Crc24q(frame.substr(0, length + 3)) != crc) {
      // Moves on by one byte, not by the claimed length, since a real frame may begin inside the
      // false one.
      ++pos;  // not a frame after all: resynchronise on the next 0xD3
      ++skipped_;
      continue;
    }
    Rtcm3Message m;
    m.body = std::string(frame.substr(3, length));
    // A body under two bytes cannot hold the 12-bit number; it is still delivered, as number 0.
    m.number = length >= 2 ? static_cast<uint16_t>(GetBits(m.body, 0, 12)) : 0;
    out->push_back(std::move(m));
    pos += length + 6;
  }
  buffer_.erase(0, pos);
}

std::optional<Ecef> Rtcm3StationPosition(const Rtcm3Message& m) {
  // 19 bytes are the 152 bits read below, so this check is what keeps GetSignedBits within the
  // body. A 1006 begins with the same fields as a 1005.
  if ((m.number != 1005 && m.number != 1006) || m.body.size() < 19) return std::nullopt;
  Ecef p;
  p.x = static_cast<double>(GetSignedBits(m.body, 34, 38)) / 10000.0;
  p.y = static_cast<double>(GetSignedBits(m.body, 74, 38)) / 10000.0;
  p.z = static_cast<double>(GetSignedBits(m.body, 114, 38)) / 10000.0;
  return p;
}

}  // namespace sim
