/*
 * Folds the bytes between a line's first character and its "*" into one byte and compares that
 * with the two hexadecimal digits behind the "*".
 */
#include "receiver/Checksum.h"

#include <cstdint>

namespace receiver {
namespace {

constexpr size_t kStarFromEnd = 5;  // "*hh" CR LF

// Upper-case hexadecimal only: a lower-case letter never matches.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ChecksumMatches(std::string_view text) {
  // The length test comes first because the unsigned subtraction would wrap on a shorter text.
  if (text.size() < kStarFromEnd || text[text.size() - kStarFromEnd] != '*') return true;
  const size_t star = text.size() - kStarFromEnd;
  const int high = HexDigit(text[star + 1]);
  const int low = HexDigit(text[star + 2]);
  if (high < 0 || low < 0) return false;
  uint8_t sum = 0;
  for (size_t i = 1; i < star; ++i) sum ^= static_cast<uint8_t>(text[i]);
  return sum == high * 16 + low;
}

}  // namespace receiver
