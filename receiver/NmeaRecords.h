#pragma once
// What one NMEA 0183 sentence says, parsed without touching any receiver state: the
// records the NMEA decoders (NmeaParse) give and the epoch builder (NmeaEpoch) applies.
#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

namespace receiver::nmea {

// The satellite systems, as the sentences name them (talker, or the NMEA 4.11 system id).
enum class GnssSystem : uint8_t { kUnknown, kGps, kGlonass, kGalileo, kBeidou, kQzss, kNavic, kSbas };
inline constexpr int kSystemCount = 8;
std::string_view SystemName(GnssSystem system);  // "GPS", "GLONASS", ...

// The talker: one system, or "GN" for a combined solution.
struct Talker {
  char letters[2] = {'G', 'P'};
  GnssSystem system = GnssSystem::kUnknown;  // kUnknown for GN
  bool combined = false;                     // GN
  std::string_view Text() const { return std::string_view(letters, 2); }
};

// Time of day, milliseconds since midnight UTC.
struct TimeOfDay {
  bool valid = false;
  int32_t ms = 0;
  bool operator==(const TimeOfDay&) const = default;
};

struct Date {
  bool valid = false;
  int32_t year = 0, month = 0, day = 0;
};

struct LatLon {
  bool valid = false;
  double latitude = 0, longitude = 0;  // degrees, north and east positive
};

// Optional numbers: an empty field is "not given", never zero.
struct Number {
  bool valid = false;
  double value = 0;
};

// GGA quality indicator (0 to 8).
enum GgaQuality : int32_t {
  kQualityInvalid = 0,
  kQualitySingle = 1,
  kQualityDifferential = 2,
  kQualityPps = 3,
  kQualityRtkFixed = 4,
  kQualityRtkFloat = 5,
  kQualityEstimated = 6,
  kQualityManual = 7,
  kQualitySimulation = 8,
};

struct GgaRecord {
  TimeOfDay time;
  LatLon position;
  int32_t quality = 0;
  Number satellites, hdop, altitude, separation, age;
  int32_t station = -1;  // -1 when not given
};

struct RmcRecord {
  TimeOfDay time;
  bool active = false;  // status A
  LatLon position;
  Number speedKnots, course;
  Date date;
  char mode = 0;       // NMEA 2.3: A, D, E, F, M, N, P, R, S; 0 when absent
  char navStatus = 0;  // NMEA 4.1: S, C, U, V; 0 when absent
};

struct GnsRecord {
  TimeOfDay time;
  LatLon position;
  std::array<char, 8> modes{};  // one mode character per system, in the receiver's order
  int modeCount = 0;
  Number satellites, hdop, altitude, separation, age;
  int32_t station = -1;
  char navStatus = 0;
};

// A satellite as a sentence numbers it, identified (SatelliteNumbering).
struct SatelliteId {
  GnssSystem system = GnssSystem::kUnknown;
  int32_t svid = 0;  // the system's own number (PRN, slot, ...)
  bool operator==(const SatelliteId&) const = default;
};

struct GsaRecord {
  char selection = 0;   // M or A
  int32_t fixType = 0;  // 1 none, 2 2D, 3 3D
  std::array<SatelliteId, 16> used{};
  int usedCount = 0;
  // Every satellite field as sent, empty ones as 0, in field order.
  std::array<int32_t, 16> numbers{};
  int numberCount = 0;
  Number pdop, hdop, vdop;
  int32_t systemId = 0;  // NMEA 4.11; 0 when absent
};

struct SatelliteInView {
  SatelliteId id;
  int32_t number = 0;  // as sent
  Number elevation, azimuth, snr;
};

struct GsvRecord {
  int32_t total = 0, number = 0, inView = 0;
  std::array<SatelliteInView, 4> satellites{};
  int count = 0;
  int32_t signalId = 0;  // NMEA 4.11; 0 when absent
};

struct GstRecord {
  TimeOfDay time;
  Number rms, sigmaLatitude, sigmaLongitude, sigmaAltitude;
};

struct VtgRecord {
  Number course, speedKmh;
  char mode = 0;
};

struct ZdaRecord {
  TimeOfDay time;
  Date date;
};

struct GllRecord {
  TimeOfDay time;
  LatLon position;
  bool active = false;
  char mode = 0;
};

using Payload = std::variant<GgaRecord, RmcRecord, GnsRecord, GsaRecord, GsvRecord, GstRecord, VtgRecord,
                             ZdaRecord, GllRecord>;

// The sentence kinds, in the order of Payload's alternatives.
enum class SentenceKind : uint8_t { kGga, kRmc, kGns, kGsa, kGsv, kGst, kVtg, kZda, kGll };
inline constexpr int kSentenceKindCount = 9;
std::string_view SentenceKindName(SentenceKind kind);  // "GGA", ...

struct Record {
  Talker talker;
  SentenceKind kind = SentenceKind::kGga;
  bool checksummed = false;  // the sentence carried a checksum (and it matched)
  Payload payload;
};

// Why a sentence was not turned into a record.
enum class Rejection : uint8_t {
  kNone,
  kNotASentence,  // no "$", no comma after the address, or not ending in CR LF
  kChecksum,      // the checksum did not match
  kUnknownTalker,
  kUnknownSentence,  // a sentence type that no decoder takes (proprietary ones too)
  kBadField,         // a field out of range or not a number
};
inline constexpr int kRejectionCount = 6;
std::string_view RejectionName(Rejection rejection);

}  // namespace receiver::nmea
