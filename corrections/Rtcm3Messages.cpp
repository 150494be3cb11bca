/*
 * Reads the leading fields of RTCM 3 payloads, given without frame header and CRC.
 * ObservationKindOf classifies a number by the block tables alone; DecodeObservationHeader starts
 * from its result and fills in what the payload adds. Fields are read in wire order through a
 * BitReader, and a payload that ends too early gives nullopt rather than a half-filled result.
 */
#include "corrections/Rtcm3Messages.h"

#include <bit>

#include "corrections/BitReader.h"

namespace corrections {
namespace {

// The multiple signal messages: one block of ten numbers per system, levels 1 to 7.
struct MsmBlock {
  // Level n has the number first + n - 1, so 1074 is GPS level 4.
  int first;  // the block's 1071, 1081, ...
  GnssSystem system;
};
constexpr MsmBlock kMsmBlocks[] = {
    {1071, GnssSystem::kGps},   {1081, GnssSystem::kGlonass}, {1091, GnssSystem::kGalileo},
    {1101, GnssSystem::kSbas},  {1111, GnssSystem::kQzss},    {1121, GnssSystem::kBeidou},
    {1131, GnssSystem::kNavic},
};

// Legacy observations: GPS 1001-1004 carry a 30-bit time of week, GLONASS 1009-1012 a
// 27-bit time of day; the last two of each block are the dual-frequency ones.
struct LegacyBlock {
  int first, last;
  GnssSystem system;
};
// Both ends belong to the block.
constexpr LegacyBlock kLegacyBlocks[] = {{1001, 1004, GnssSystem::kGps}, {1009, 1012, GnssSystem::kGlonass}};

constexpr double kCoordinateUnit = 0.0001;  // metres per unit of the 38-bit ECEF fields

}  // namespace

const char* GnssSystemName(GnssSystem system) {
  switch (system) {
    case GnssSystem::kGps:
      return "GPS";
    case GnssSystem::kGlonass:
      return "GLONASS";
    case GnssSystem::kGalileo:
      return "Galileo";
    case GnssSystem::kSbas:
      return "SBAS";
    case GnssSystem::kQzss:
      return "QZSS";
    case GnssSystem::kBeidou:
      return "BeiDou";
    case GnssSystem::kNavic:
      return "NavIC";
  }
  // Reached only by a value that matches no case above.
  return "?";
}

int MessageNumberOf(std::string_view payload) {
  BitReader r(payload);
  return static_cast<int>(r.Unsigned(12).value_or(0));
}

std::optional<ReferenceStation> DecodeReferenceStation(std::string_view payload) {
  BitReader r(payload);
  ReferenceStation s;
  s.messageNumber = static_cast<int>(r.Unsigned(12).value_or(0));
  // A payload too short for a number reads as 0 and is turned away here too.
  if (s.messageNumber != 1005 && s.messageNumber != 1006) return std::nullopt;
  auto id = r.Unsigned(12);
  auto itrf = r.Unsigned(6);
  // Declarators in one declaration are evaluated left to right, so the fields sharing a line are
  // still read in wire order.
  auto gps = r.Unsigned(1), glonass = r.Unsigned(1), galileo = r.Unsigned(1);
  auto referenceIndicator = r.Unsigned(1);
  auto x = r.Signed(38);
  auto oscillator = r.Unsigned(1), reserved = r.Unsigned(1);
  auto y = r.Signed(38);
  auto quarterCycle = r.Unsigned(2);
  auto z = r.Signed(38);
  // One check covers all the reads, including fields that are read only to get past them.
  if (!id || !itrf || !gps || !glonass || !galileo || !referenceIndicator || !x || !oscillator || !reserved ||
      !y || !quarterCycle || !z)
    return std::nullopt;
  s.stationId = static_cast<int>(*id);
  s.gps = *gps;
  s.glonass = *glonass;
  s.galileo = *galileo;
  // A raw 41775001234 becomes 4177500.1234 m. A signed 38-bit field reaches about 13,744 km either
  // way, more than the Earth's radius.
  s.position = {static_cast<double>(*x) * kCoordinateUnit, static_cast<double>(*y) * kCoordinateUnit,
                static_cast<double>(*z) * kCoordinateUnit};
  // 1006 is the 1005 layout with a 16-bit height added, at most 6.5535 m; for 1005 antennaHeight
  // is left as it was constructed.
  if (s.messageNumber == 1006) {
    auto height = r.Unsigned(16);
    if (!height) return std::nullopt;
    s.antennaHeight = static_cast<double>(*height) * kCoordinateUnit;
  }
  return s;
}

std::optional<ObservationHeader> ObservationKindOf(int number) {
  ObservationHeader h;
  h.messageNumber = number;
  for (const auto& b : kLegacyBlocks)
    if (number >= b.first && number <= b.last) {
      h.system = b.system;
      h.kind = ObservationKind::kLegacy;
      // 1001 and 1002 give 1, 1003 and 1004 give 2.
      h.signals = number - b.first >= 2 ? 2 : 1;
      return h;
    }
  // Only seven of a block's ten numbers are levels: 1077 matches, 1078 does not.
  for (const auto& b : kMsmBlocks)
    if (number >= b.first && number < b.first + 7) {
      h.system = b.system;
      h.kind = ObservationKind::kMsm;
      h.msmLevel = number - b.first + 1;
      return h;
    }
  return std::nullopt;
}

std::optional<ObservationHeader> DecodeObservationHeader(std::string_view payload) {
  BitReader r(payload);
  auto number = r.Unsigned(12);
  if (!number) return std::nullopt;
  auto h = ObservationKindOf(static_cast<int>(*number));
  if (!h) return std::nullopt;
  auto station = r.Unsigned(12);
  if (!station) return std::nullopt;
  h->stationId = static_cast<int>(*station);
  if (h->kind == ObservationKind::kLegacy) {
    // A week is 604,800,000 ms and needs 30 bits; a day of 86,400,000 ms fits in 27. The wrong
    // width would shift every field after it.
    int timeBits = h->system == GnssSystem::kGps ? 30 : 27;
    auto time = r.Unsigned(timeBits);
    auto sync = r.Unsigned(1);
    auto satellites = r.Unsigned(5);
    // The last four bits are not kept, but a payload without them is refused.
    if (!time || !sync || !satellites || !r.Skip(4)) return std::nullopt;
    h->epochTime = static_cast<uint32_t>(*time);
    h->moreFollow = *sync;
    h->satellites = static_cast<int>(*satellites);
    return h;
  }
  // The field is 30 bits wide for every system. For GLONASS it is a 3-bit day of week before the
  // 27-bit time of day, and epochTime gets it undivided.
  auto time = r.Unsigned(30);
  auto multiple = r.Unsigned(1);
  // Issue of data station 3, reserved 7, clock steering 2, external clock 2,
  // divergence-free smoothing 1, smoothing interval 3.
  if (!time || !multiple || !r.Skip(18)) return std::nullopt;
  auto satelliteMask = r.Unsigned(64);
  auto signalMask = r.Unsigned(32);
  if (!satelliteMask || !signalMask) return std::nullopt;
  h->epochTime = static_cast<uint32_t>(*time);
  h->moreFollow = *multiple;
  // Each set bit stands for one satellite or signal, so the counts are at most 64 and 32.
  h->satellites = std::popcount(*satelliteMask);
  h->signals = std::popcount(static_cast<uint32_t>(*signalMask));
  // The cell mask (satellites x signals bits) must be there too.
  if (!r.Skip(static_cast<size_t>(h->satellites * h->signals))) return std::nullopt;
  return h;
}

}  // namespace corrections
