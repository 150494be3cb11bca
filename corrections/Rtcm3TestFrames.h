#pragma once
// A small RTCM 3 encoder for the tests of this folder, written from the message layouts
// and apart from the decoders it checks: bit fields most significant first, frames with
// their CRC-24Q computed bit by bit.
#include <cstdint>
#include <string>
#include <vector>

namespace corrections::testing {

class BitWriter {
 public:
  // `bits` may exceed 64: the bits above the value's are zeros.
  BitWriter& Put(uint64_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if (used_ % 8 == 0) bytes_.push_back('\0');
      if (i < 64 && ((value >> i) & 1))
        bytes_.back() = static_cast<char>(bytes_.back() | (0x80 >> (used_ % 8)));
      ++used_;
    }
    return *this;
  }
  BitWriter& PutSigned(int64_t value, int bits) {
    return Put(static_cast<uint64_t>(value) & ((bits == 64 ? 0 : (uint64_t{1} << bits)) - 1), bits);
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  int used_ = 0;
};

inline uint32_t BitwiseCrc24q(const std::string& bytes) {
  uint32_t crc = 0;
  for (char c : bytes) {
    crc ^= static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16;
    for (int i = 0; i < 8; ++i) {
      crc <<= 1;
      if (crc & 0x1000000) crc ^= 0x1864CFB;
    }
  }
  return crc & 0xFFFFFF;
}

inline std::string Frame(const std::string& payload) {
  std::string f;
  f += static_cast<char>(0xD3);
  f += static_cast<char>((payload.size() >> 8) & 0x03);
  f += static_cast<char>(payload.size() & 0xFF);
  f += payload;
  uint32_t crc = BitwiseCrc24q(f);
  f += static_cast<char>(crc >> 16);
  f += static_cast<char>(crc >> 8);
  f += static_cast<char>(crc);
  return f;
}

// 1005, or 1006 when antennaHeight >= 0; coordinates in metres.
inline std::string StationPayload(int id, double x, double y, double z, double antennaHeight = -1) {
  BitWriter w;
  w.Put(antennaHeight >= 0 ? 1006 : 1005, 12).Put(id, 12).Put(0, 6);
  w.Put(1, 1).Put(1, 1).Put(0, 1).Put(0, 1);  // GPS, GLONASS, no Galileo; a physical station
  w.PutSigned(static_cast<int64_t>(x * 10000.0 + (x < 0 ? -0.5 : 0.5)), 38).Put(0, 1).Put(0, 1);
  w.PutSigned(static_cast<int64_t>(y * 10000.0 + (y < 0 ? -0.5 : 0.5)), 38).Put(0, 2);
  w.PutSigned(static_cast<int64_t>(z * 10000.0 + (z < 0 ? -0.5 : 0.5)), 38);
  if (antennaHeight >= 0) w.Put(static_cast<uint64_t>(antennaHeight * 10000.0 + 0.5), 16);
  return w.Bytes();
}

// A legacy observation head (1001-1004 with a 30-bit time, 1009-1012 with 27 bits)
// followed by `satellites` blocks of zero bits of the given size.
inline std::string LegacyObservationPayload(int number, int id, uint32_t time, int satellites, bool more,
                                            int bitsPerSatellite) {
  BitWriter w;
  w.Put(number, 12).Put(id, 12).Put(time, number <= 1004 ? 30 : 27).Put(more, 1).Put(satellites, 5);
  w.Put(0, 1).Put(0, 3);
  for (int i = 0; i < satellites; ++i) w.Put(0, bitsPerSatellite);
  return w.Bytes();
}

// An MSM head with the given satellites (1-64) and signals (1-32), every cell set,
// followed by `bodyBytes` zero bytes standing for the satellite and signal data.
inline std::string MsmPayload(int number, int id, uint32_t time, const std::vector<int>& satellites,
                              const std::vector<int>& signals, bool more, int bodyBytes = 8) {
  BitWriter w;
  w.Put(number, 12).Put(id, 12).Put(time, 30).Put(more, 1);
  w.Put(0, 3).Put(0, 7).Put(0, 2).Put(0, 2).Put(0, 1).Put(0, 3);
  uint64_t satelliteMask = 0;
  for (int s : satellites) satelliteMask |= uint64_t{1} << (64 - s);
  uint32_t signalMask = 0;
  for (int s : signals) signalMask |= uint32_t{1} << (32 - s);
  w.Put(satelliteMask, 64).Put(signalMask, 32);
  for (size_t i = 0; i < satellites.size() * signals.size(); ++i) w.Put(1, 1);
  for (int i = 0; i < bodyBytes; ++i) w.Put(0, 8);
  return w.Bytes();
}

}  // namespace corrections::testing
