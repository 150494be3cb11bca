#pragma once
// The NMEA 0183 decoders (up to version 4.11, every talker): one sentence in, one record
// out, no receiver state touched. Table-driven: the talker table gives the system, the
// sentence table the decoder.
#include <cstdint>
#include <string_view>

#include "receiver/NmeaRecords.h"

namespace receiver::nmea {

// How the fields are judged. kStrict refuses a sentence with a field that is malformed
// or out of range (kBadField). kLenient, the survey board's reading of its own line,
// never does: a number is what its field begins with (0 when nothing), no range is
// checked, the fields missing from a sentence cut short are empty, and GSV keeps every
// one of its first four groups, empty or of no known system.
enum class FieldReading : uint8_t { kStrict, kLenient };

// Parses one framed sentence ("$GNGGA,...*hh" with or without CR LF). kNone with the
// record in *out; otherwise *out is unspecified. A sentence without a checksum is taken
// (some receivers leave it off); one whose checksum is wrong never is.
Rejection ParseSentence(std::string_view text, Record* out, FieldReading reading = FieldReading::kStrict);

// True for "$", a valid address, fields and a matching checksum: the test that tells a
// plain NMEA receiver from line noise when the receiver kind is judged.
bool IsChecksummedSentence(std::string_view text);

}  // namespace receiver::nmea
