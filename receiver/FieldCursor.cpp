/*
 * Turns the characters under a cursor into numbers, one field at a time. Time and Angle peel
 * fixed-width digit groups off the front with PackedUnsigned and leave the rest, fraction
 * included, to Decimal, while Number and Integer first cut the field out with Field and parse that
 * slice. Except after PackedUnsigned, the cursor comes to rest on a field end, which the caller
 * must step over before reading on. Malformed input yields a number, not an error.
 */
#include "receiver/FieldCursor.h"

#include <charconv>
#include <climits>

namespace receiver {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void FieldCursor::SkipToFieldEnd() {
  while (!AtEnd() && !IsFieldEnd(text_[position_])) ++position_;
}

int32_t FieldCursor::PackedUnsigned(int maxDigits) {
  int32_t value = 0;
  // Peek gives '\0' at the text's end, which is no digit, so the loop needs no bounds check of its
  // own.
  for (int i = 0; i < maxDigits && IsDigit(Peek()); ++i, ++position_)
    value = value * 10 + (text_[position_] - '0');
  return value;
}

int32_t FieldCursor::Unsigned() {
  int64_t value = 0;
  for (; IsDigit(Peek()); ++position_) {
    value = value * 10 + (text_[position_] - '0');
    // Clamping after each digit keeps the next multiplication well inside 64 bits, however long
    // the field is.
    if (value > INT32_MAX) value = INT32_MAX;
  }
  SkipToFieldEnd();
  return static_cast<int32_t>(value);
}

double FieldCursor::Decimal() {
  const size_t start = position_;
  while (IsDigit(Peek())) ++position_;
  size_t digits = position_ - start;
  if (Peek() == '.') {
    const size_t point = position_++;
    while (IsDigit(Peek())) ++position_;
    digits += position_ - point - 1;
  }
  double value = 0;
  // The range holds only digits and at most one point, so "1e5" reads as 1; a lone "." has no
  // digits and stays 0.
  if (digits > 0) std::from_chars(text_.data() + start, text_.data() + position_, value);
  SkipToFieldEnd();
  return value;
}

double FieldCursor::Signed() {
  bool negative = false;
  if (Peek() == '+' || Peek() == '-') {
    negative = Peek() == '-';
    ++position_;
  }
  const double value = Decimal();
  return negative ? -value : value;
}

double FieldCursor::Time() {
  const int32_t hours = PackedUnsigned(2);
  const int32_t minutes = PackedUnsigned(2);
  const double seconds = Decimal();
  return hours * 3600.0 + minutes * 60.0 + seconds;
}

double FieldCursor::Angle(int degreeDigits, char negative) {
  const int32_t degrees = PackedUnsigned(degreeDigits);
  const double minutes = Decimal();
  double value = degrees + minutes / 60.0;
  if (Peek() == ',') {
    ++position_;
    const char hemisphere = Peek();
    // With an empty hemisphere the cursor stays on the comma that closes it: "4800.0,,x" gives 48
    // and stops at 7.
    if (!IsFieldEnd(hemisphere) && !AtEnd()) {
      if (hemisphere == negative) value = -value;
      ++position_;
      SkipToFieldEnd();
    }
  }
  return value;
}

double FieldCursor::Latitude() { return Angle(2, 'S'); }

double FieldCursor::Longitude() { return Angle(3, 'W'); }

std::string_view FieldCursor::Field() {
  const size_t start = position_;
  SkipToFieldEnd();
  return text_.substr(start, position_ - start);
}

double FieldCursor::Number() {
  std::string_view field = Field();
  size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  double value = 0;
  // from_chars takes no sign of its own here, so "+-1" stays 0 as strtod would have it.
  if (i < field.size() && field[i] != '-') {
    auto [end, error] = std::from_chars(field.data() + i, field.data() + field.size(), value);
    if (error == std::errc::result_out_of_range) {
      // from_chars leaves value untouched on overflow; strtod gives +-HUGE_VAL or 0.
      value = 0;
    } else if (error != std::errc()) {
      value = 0;
    }
    (void)end;
  }
  return negative ? -value : value;
}

int32_t FieldCursor::Integer() {
  std::string_view field = Field();
  size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  int64_t value = 0;
  for (; i < field.size() && IsDigit(field[i]); ++i) {
    value = value * 10 + (field[i] - '0');
    // The limit is one above INT32_MAX so that a negated value can still reach -2147483648; a
    // positive one is trimmed after the sign is applied.
    if (value > static_cast<int64_t>(INT32_MAX) + 1) value = static_cast<int64_t>(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(value);
}

}  // namespace receiver
