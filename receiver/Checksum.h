#pragma once
// The NMEA checksum test every decoder runs first (ACK, NAK and the banner excepted).
#include <string_view>

namespace receiver {

// A text whose fifth character from the end is "*" (as in "...*5F" CR LF) passes when
// the two characters after the "*" are upper-case hexadecimal and equal the exclusive-or
// of every byte between the leading "$" and the "*". A text without "*" there is
// accepted untested.
bool ChecksumMatches(std::string_view text);

}  // namespace receiver
