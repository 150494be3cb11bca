/*
 * Composes unframed message bodies that start with the message id: 41 and 4 from plain structs, 19
 * from three integers. ChipPort adds the framing through BuildFrame, so byte offsets here count
 * from the id.
 */
#pragma once
// Payloads of chip output messages for the tests, built field by field.
#include <cstdint>
#include <vector>

#include "sirf/SirfFrame.h"

namespace sirf::test {

struct Geodetic {
  uint16_t navType = 0x0004;
  uint16_t week = 2100;
  uint32_t towMs = 345600250;
  uint16_t year = 2024, secondMs = 45678;
  uint8_t month = 5, day = 17, hour = 12, minute = 30;
  uint32_t mask = 0;
  int32_t lat = 465000123, lon = -72500456, heightEllipsoid = 52012, heightMsl = 47211;
  uint16_t speed = 250, course = 27015;
  uint32_t hrms = 350, vrms = 600;
  uint8_t used = 7, hdop = 9;
};

inline std::vector<uint8_t> GeodeticPayload(const Geodetic& g) {
  std::vector<uint8_t> p{41};
  AppendU16(p, 0);
  AppendU16(p, g.navType);
  AppendU16(p, g.week);
  AppendU32(p, g.towMs);
  AppendU16(p, g.year);
  p.insert(p.end(), {g.month, g.day, g.hour, g.minute});
  AppendU16(p, g.secondMs);
  AppendU32(p, g.mask);
  AppendU32(p, static_cast<uint32_t>(g.lat));
  AppendU32(p, static_cast<uint32_t>(g.lon));
  AppendU32(p, static_cast<uint32_t>(g.heightEllipsoid));
  AppendU32(p, static_cast<uint32_t>(g.heightMsl));
  p.push_back(21);
  AppendU16(p, g.speed);
  AppendU16(p, g.course);
  p.insert(p.end(), 6, 0);  // magnetic variation, climb rate, heading rate
  AppendU32(p, g.hrms);
  AppendU32(p, g.vrms);
  // The fields so far fill 58 bytes; zeros pad up to 88, so used lands at offset 88, hdop at 89,
  // and the payload is 91 bytes long.
  p.resize(88, 0);
  p.push_back(g.used);
  p.push_back(g.hdop);
  p.push_back(0);
  return p;
}

struct Channel {
  uint8_t prn, azimuth, elevation, cn0;
};

// A count of 0 or more replaces the real number in the header, so a payload can announce more or
// fewer channels than it carries.
inline std::vector<uint8_t> TrackerPayload(const std::vector<Channel>& channels, int count = -1) {
  std::vector<uint8_t> p{4};
  AppendU16(p, 2100);
  AppendU32(p, 34560025);
  p.push_back(static_cast<uint8_t>(count < 0 ? channels.size() : count));
  for (const auto& c : channels) {
    p.insert(p.end(), {c.prn, c.azimuth, c.elevation, 0x00, 0xBF});
    // Nine readings at cn0 - 3, then one at cn0: 45 gives nine 42s and a 45, closing a 15-byte
    // channel block.
    for (int k = 0; k < 9; ++k) p.push_back(static_cast<uint8_t>(c.cn0 - 3));
    p.push_back(c.cn0);
  }
  return p;
}

// Message 19 with the fields the receiver reads, big-endian as the chip sends them.
inline std::vector<uint8_t> NavigationParametersPayload(int dgpsSource, int dgpsMode, int maskTenths) {
  std::vector<uint8_t> p(65, 0);
  p[0] = 19;
  // High byte first: 75 is stored as 0 and 75, -50 as 0xFF and 0xCE.
  p[20] = static_cast<uint8_t>(static_cast<uint16_t>(maskTenths) >> 8);
  p[21] = static_cast<uint8_t>(maskTenths);
  p[27] = static_cast<uint8_t>(dgpsSource);
  p[28] = static_cast<uint8_t>(dgpsMode);
  return p;
}

}  // namespace sirf::test
