#pragma once
// NMEA 0183 text as a receiver writes and reads it.
#include <cstdint>
#include <string>
#include <string_view>

namespace sim {

// Exclusive-or of the bytes between "$" and "*" (body is what lies between them).
uint8_t NmeaChecksum(std::string_view body);

// "$" + body + "*HH" + CR LF, HH in upper-case hexadecimal.
std::string NmeaSentence(std::string_view body);
// The same with a checksum that is deliberately wrong (the badsum fault).
std::string NmeaSentenceWithBadChecksum(std::string_view body);

// A received line ("$…" with an optional "*HH" and its line end): the body between
// "$" and "*" or the line end. hasChecksum tells whether "*HH" was present,
// checksumOk whether it matched. False when the line does not start with "$".
bool SplitNmeaLine(std::string_view line, std::string* body, bool* hasChecksum, bool* checksumOk);

// ddmm.mmmmm,N and dddmm.mmmmm,E with the given number of minute decimals.
std::string NmeaLatitude(double degrees, int decimals);
std::string NmeaLongitude(double degrees, int decimals);
// hhmmss.ss of a UTC time of day in seconds.
std::string NmeaTime(double secondsOfDay, int decimals);

// printf into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace sim
