/*
 * Accepts a sentence when its framing, checksum, type and fix quality all hold, checked in that
 * order.
 */
#include "corrections/GgaSentence.h"

#include <cstdint>

namespace corrections {
namespace {

// Lowercase digits give -1, so a checksum written with them is refused.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool IsGgaWithFix(std::string_view sentence) {
  while (!sentence.empty() && (sentence.back() == '\r' || sentence.back() == '\n')) sentence.remove_suffix(1);
  if (sentence.size() < 10 || sentence.front() != '$' || sentence.size() > 120) return false;
  const size_t star = sentence.rfind('*');
  // The star must be third from the end, which guarantees two digits to read and nothing after
  // them.
  if (star == std::string_view::npos || star + 3 != sentence.size()) return false;
  uint8_t sum = 0;
  for (size_t i = 1; i < star; ++i) {
    const char c = sentence[i];
    if (c == '$' || c == '*' || static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) > '~')
      return false;
    sum ^= static_cast<uint8_t>(c);
  }
  const int high = Hex(sentence[star + 1]), low = Hex(sentence[star + 2]);
  if (high < 0 || low < 0 || sum != high * 16 + low) return false;
  if (sentence.substr(3, 4) != "GGA,") return false;
  // Field 6 is the fix quality.
  size_t pos = 0;
  // Each round steps past one comma, so pos ends at the start of field 6, counting "$..GGA" as
  // field 0.
  for (int field = 0; field < 6; ++field) {
    pos = sentence.find(',', pos);
    if (pos == std::string_view::npos) return false;
    ++pos;
  }
  const char quality = pos < star ? sentence[pos] : ',';
  return quality >= '1' && quality <= '5' && (pos + 1 < star && sentence[pos + 1] == ',');
}

}  // namespace corrections
