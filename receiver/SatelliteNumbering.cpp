/*
 * Translates between the satellite numbers of NMEA sentences, a satellite's system with its number
 * inside that system (svid), and one interface id per satellite. IdentifySatellite settles on a
 * system, then searches that system's range table, and the first range holding the number gives
 * the svid. InterfaceId and SatelliteOfInterfaceId both walk kInterfaceRanges, so one table
 * defines both directions. Numbers outside the ranges give a default SatelliteId or 0, and nothing
 * here keeps state.
 */
#include "receiver/SatelliteNumbering.h"

namespace receiver::nmea {
namespace {

// Both ends are inclusive. A negative offset raises the number: with -87, SBAS number 33 becomes
// svid 120.
struct Range {
  int32_t first, last;
  GnssSystem system;
  int32_t offset;  // svid = number - offset
};

// The ranges of one talker's numbers, tried in order.
constexpr Range kGpsRanges[] = {{1, 32, GnssSystem::kGps, 0},
                                {33, 64, GnssSystem::kSbas, -87},
                                {65, 96, GnssSystem::kGlonass, 64},
                                {120, 158, GnssSystem::kSbas, 0},
                                {193, 202, GnssSystem::kQzss, 192}};
constexpr Range kGlonassRanges[] = {
    {1, 32, GnssSystem::kGlonass, 0}, {33, 64, GnssSystem::kSbas, -87}, {65, 96, GnssSystem::kGlonass, 64}};
constexpr Range kGalileoRanges[] = {{1, 36, GnssSystem::kGalileo, 0}, {301, 336, GnssSystem::kGalileo, 300}};
// Three numberings of the same satellites: 5, 205 and 405 all give svid 5.
constexpr Range kBeidouRanges[] = {{1, 63, GnssSystem::kBeidou, 0},
                                   {201, 263, GnssSystem::kBeidou, 200},
                                   {401, 463, GnssSystem::kBeidou, 400}};
constexpr Range kQzssRanges[] = {{1, 10, GnssSystem::kQzss, 0}, {193, 202, GnssSystem::kQzss, 192}};
constexpr Range kNavicRanges[] = {{1, 14, GnssSystem::kNavic, 0}};
// A combined talker without a system id: the extended ranges alone tell the system.
constexpr Range kCombinedRanges[] = {
    {1, 32, GnssSystem::kGps, 0},          {33, 64, GnssSystem::kSbas, -87},
    {65, 96, GnssSystem::kGlonass, 64},    {120, 158, GnssSystem::kSbas, 0},
    {193, 202, GnssSystem::kQzss, 192},    {201, 263, GnssSystem::kBeidou, 200},
    {301, 336, GnssSystem::kGalileo, 300}, {401, 463, GnssSystem::kBeidou, 400}};

template <size_t N>
SatelliteId Lookup(const Range (&ranges)[N], int32_t number) {
  for (const Range& r : ranges)
    if (number >= r.first && number <= r.last) return {r.system, number - r.offset};
  return {};
}

// The system only picks the table; the result may name another one, as 70 under GPS gives GLONASS
// svid 6. An unknown system falls out of the switch to the combined ranges, where 1-32 means GPS.
SatelliteId LookupForSystem(GnssSystem system, int32_t number) {
  switch (system) {
    case GnssSystem::kGps:
    case GnssSystem::kSbas:
      return Lookup(kGpsRanges, number);
    case GnssSystem::kGlonass:
      return Lookup(kGlonassRanges, number);
    case GnssSystem::kGalileo:
      return Lookup(kGalileoRanges, number);
    case GnssSystem::kBeidou:
      return Lookup(kBeidouRanges, number);
    case GnssSystem::kQzss:
      return Lookup(kQzssRanges, number);
    case GnssSystem::kNavic:
      return Lookup(kNavicRanges, number);
    case GnssSystem::kUnknown:
      break;
  }
  return Lookup(kCombinedRanges, number);
}

// Here the bounds apply to the svid, not to the shifted number as in Range. The resulting id
// intervals must stay disjoint, or SatelliteOfInterfaceId would return the earlier entry.
struct InterfaceRange {
  GnssSystem system;
  int32_t offset, firstSvid, lastSvid;
};
constexpr InterfaceRange kInterfaceRanges[] = {
    {GnssSystem::kGps, 0, 1, 32},    {GnssSystem::kGlonass, 64, 1, 32},  {GnssSystem::kSbas, 0, 120, 158},
    {GnssSystem::kQzss, 192, 1, 10}, {GnssSystem::kGalileo, 300, 1, 36}, {GnssSystem::kBeidou, 400, 1, 63},
    {GnssSystem::kNavic, 500, 1, 14}};

}  // namespace

GnssSystem SystemOfId(int32_t systemId) {
  switch (systemId) {
    case 1:
      return GnssSystem::kGps;
    case 2:
      return GnssSystem::kGlonass;
    case 3:
      return GnssSystem::kGalileo;
    case 4:
      return GnssSystem::kBeidou;
    case 5:
      return GnssSystem::kQzss;
    case 6:
      return GnssSystem::kNavic;
    default:
      return GnssSystem::kUnknown;
  }
}

SatelliteId IdentifySatellite(const Talker& talker, int32_t systemId, int32_t number) {
  const GnssSystem bySystemId = SystemOfId(systemId);
  // A recognised system id outranks the talker: id 3 with number 5 is Galileo 5 whatever the
  // talker. Other ids leave the choice to the talker.
  const GnssSystem system = bySystemId != GnssSystem::kUnknown ? bySystemId : talker.system;
  return LookupForSystem(system, number);
}

int32_t InterfaceId(const SatelliteId& id) {
  for (const InterfaceRange& r : kInterfaceRanges)
    if (id.system == r.system && id.svid >= r.firstSvid && id.svid <= r.lastSvid) return id.svid + r.offset;
  return 0;
}

SatelliteId SatelliteOfInterfaceId(int32_t id) {
  // Undoes the offset before testing the svid bounds: 305 less 300 is Galileo 5, while 40 fits no
  // entry.
  for (const InterfaceRange& r : kInterfaceRanges)
    if (id - r.offset >= r.firstSvid && id - r.offset <= r.lastSvid) return {r.system, id - r.offset};
  return {};
}

}  // namespace receiver::nmea
