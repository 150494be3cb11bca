#pragma once
// Satellite numbers as receivers put them in GSA and GSV: the NMEA 4.11 system ids and
// talkers, and the older extended ranges that one talker uses for several systems (33-64
// SBAS, 65-96 GLONASS, 193-202 QZSS, 201-263 and 401-463 BeiDou, 301-336 Galileo).
#include <cstdint>

#include "receiver/NmeaRecords.h"

namespace receiver::nmea {

// The system of an NMEA 4.11 system id (1 GPS, 2 GLONASS, 3 Galileo, 4 BeiDou, 5 QZSS,
// 6 NavIC); kUnknown for another id.
GnssSystem SystemOfId(int32_t systemId);

// The satellite a number names, given the talker and, when the sentence carries one, its
// system id. kUnknown system for a number that no range covers (0 included).
SatelliteId IdentifySatellite(const Talker& talker, int32_t systemId, int32_t number);

// One number per satellite across systems, as the receiver interface's records carry it:
// GPS 1-32, GLONASS 65-96, SBAS 120-158, QZSS 193-202, Galileo 301-336, BeiDou 401-463,
// NavIC 501-514. 0 for an unknown satellite.
int32_t InterfaceId(const SatelliteId& id);
// The inverse of InterfaceId.
SatelliteId SatelliteOfInterfaceId(int32_t id);

}  // namespace receiver::nmea
