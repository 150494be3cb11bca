#include "receiver/RelayedSentences.h"

#include <array>

#include "receiver/Checksum.h"

namespace receiver {
namespace {

// The sentence formatters a desktop GNSS client (gpsd and the like) reads.
constexpr std::array<std::string_view, 8> kRelayedFormatters = {"GGA", "GLL", "GSA", "GSV",
                                                                "GST", "RMC", "VTG", "ZDA"};
constexpr size_t kShortest = sizeof("$GPGGA,*00\r\n") - 1;

}  // namespace

bool IsRelayedSentence(std::string_view s) {
  if (s.size() < kShortest || s[0] != '$' || s[1] != 'G' || s[6] != ',') return false;
  if (s.substr(s.size() - 2) != "\r\n" || s[s.size() - 5] != '*') return false;
  const std::string_view formatter = s.substr(3, 3);
  bool known = false;
  for (const auto f : kRelayedFormatters) known = known || f == formatter;
  // Only printable text between "$" and "*": a line that holds a control byte was
  // damaged on the way, whatever its checksum says.
  for (char c : s.substr(1, s.size() - 6))
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return false;
  return known && ChecksumMatches(s);
}

}  // namespace receiver
