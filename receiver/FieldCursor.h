#pragma once
// The field parsers that every decoder walks a sentence with. A cursor moves over the
// text; after a field the decoder steps over its separator (Step), or over more
// characters where a layout says so.
//
// A number that ends its field is read to the end of the field, integer and fraction
// digits alike, and the cursor stops at the field's end, so a long value or stray
// characters never shift the fields after it. Digit counts apply only where they split
// a packed field: hh mm ss of a time, dd mm of a latitude, ddd mm of a longitude.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace receiver {

class FieldCursor {
 public:
  FieldCursor(std::string_view text, size_t position) : text_(text), position_(position) { Clamp(); }

  size_t Position() const { return position_; }
  bool AtEnd() const { return position_ >= text_.size(); }
  // The character under the cursor; '\0' at the end of the text.
  char Peek() const { return AtEnd() ? '\0' : text_[position_]; }
  // The text from the cursor on.
  std::string_view Rest() const { return text_.substr(position_); }
  // Moves n characters on, but never past the end of the fields: a "*", CR or LF stops
  // it, so that fields missing from a short sentence read as empty instead of reading
  // the checksum or the next line as values.
  void Step(size_t n = 1) {
    for (; n > 0 && !AtEnd() && !IsDataEnd(text_[position_]); --n) ++position_;
  }
  // Moves to the end of the current field (the next ",", "*", CR, LF or the text's end).
  void SkipToFieldEnd();

  // Up to maxDigits decimal digits of a packed field; 0 when none.
  int32_t PackedUnsigned(int maxDigits);
  // The digits of the field as an integer (saturating at INT32_MAX); an empty field is 0.
  int32_t Unsigned();
  // Integer digits, then "." and fraction digits, all to the field's end; result double.
  double Decimal();
  // An optional "+" or "-", then Decimal.
  double Signed();
  // hhmmss.sss: hh and mm two digits each, seconds to the field's end; seconds of the day.
  double Time();
  // ddmm.mmmm then the hemisphere field ("S" negates); the cursor ends on the ","
  // after the hemisphere field.
  double Latitude();
  // dddmm.mmmm then the hemisphere field ("W" negates).
  double Longitude();
  // The characters up to the next ",", CR, LF or "*" (not included).
  std::string_view Field();
  // The field read as the standard text-to-number conversion reads it: leading spaces,
  // an optional sign, the longest number; 0 when there is none. Locale-independent.
  double Number();
  // The field as the standard text-to-integer conversion reads it (saturating).
  int32_t Integer();

 private:
  static constexpr bool IsDataEnd(char c) { return c == '*' || c == '\r' || c == '\n'; }
  void Clamp() {
    if (position_ > text_.size()) position_ = text_.size();
  }
  double Angle(int degreeDigits, char negative);

  std::string_view text_;
  size_t position_;
};

// True for the characters that end a field.
constexpr bool IsFieldEnd(char c) { return c == ',' || c == '*' || c == '\r' || c == '\n'; }

}  // namespace receiver
