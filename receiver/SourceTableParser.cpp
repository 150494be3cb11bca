/*
 * Gathers characters into lines and turns each station line inside a table into a StationRecord
 * appended to the caller's list. Feed keeps the unfinished line and the inside-table flag between
 * calls, so text may arrive in pieces of any size. A line is acted on at its line feed, except the
 * end marker, which closes the table as soon as its last character arrives. ParseStationLine
 * splits a line at semicolons and StoreField routes each numbered field through tables of member
 * pointers; neither touches parser state.
 */
#include "receiver/SourceTableParser.h"

#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>

#include "platform/Text.h"

namespace receiver {
namespace {

constexpr std::string_view kTableStart = "SOURCETABLE";
constexpr std::string_view kTableEnd = "ENDSOURCETABLE";
constexpr std::string_view kStationLine = "STR";

std::string_view SkipLeadingSpace(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  return text;
}

// The C library's text-to-integer rule (leading space, sign, digits, stop at the first
// other character), clamped to the int32 range instead of overflowing.
int32_t TextToInt(std::string_view text) {
  text = SkipLeadingSpace(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // Stopping just past 2147483648 keeps a long digit string from overflowing the int64. The
    // bound is one above INT32_MAX so that -2147483648 still reads exactly; 99999999999 stops at
    // its tenth digit and is clamped below.
    if (value > static_cast<int64_t>(INT32_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// The text-to-number rule (leading space, sign, the longest number that reads), in the
// C locale whatever the program's locale is; 0 when nothing reads.
double TextToNumber(std::string_view text) {
  text = SkipLeadingSpace(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars accepts a minus sign itself, so without this test "--5" would read as 5.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) return 0;
  double value = 0;
  // When nothing matches, from_chars leaves value alone and the 0 above stands.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return negative ? -value : value;
}

// Size counts one byte more than the text may have, so it must be at least 1: a size of 6 turns
// "GERMANY" into "GERMA".
std::string CutText(std::string_view field, size_t size) {
  return platform::CutUtf8(std::string(field), size - 1);
}

// Where each STR field (numbered from 1, field 1 being "STR") goes in the record.
using TextMember = std::string StationRecord::*;
struct TextField {
  int number;
  TextMember member;
  size_t size;
};
// Together the three tables cover fields 2 to 18 once each. Field 1 is in none of them, so
// StoreField drops it.
constexpr std::array<TextField, 11> kTextFields = {{
    {2, &StationRecord::mountPoint, StationRecord::kTextSize},
    {3, &StationRecord::identifier, StationRecord::kTextSize},
    {4, &StationRecord::format, StationRecord::kTextSize},
    {5, &StationRecord::formatDetails, StationRecord::kTextSize},
    {7, &StationRecord::navSystem, StationRecord::kTextSize},
    {8, &StationRecord::network, StationRecord::kTextSize},
    {9, &StationRecord::country, StationRecord::kCountrySize},
    {14, &StationRecord::generator, StationRecord::kTextSize},
    {15, &StationRecord::compression, StationRecord::kTextSize},
    {16, &StationRecord::authentication, StationRecord::kFlagSize},
    {17, &StationRecord::fee, StationRecord::kFlagSize},
}};
using IntMember = int32_t StationRecord::*;
struct IntField {
  int number;
  IntMember member;
};
constexpr std::array<IntField, 4> kIntFields = {{
    {6, &StationRecord::carrier},
    {12, &StationRecord::nmea},
    {13, &StationRecord::solution},
    {18, &StationRecord::bitrate},
}};
using NumberMember = double StationRecord::*;
struct NumberField {
  int number;
  NumberMember member;
};
constexpr std::array<NumberField, 2> kNumberFields = {{
    {10, &StationRecord::latitude},
    {11, &StationRecord::longitude},
}};
// Ends the loop in ParseStationLine; a table row with a higher number is not reached unless this
// grows too.
constexpr int kLastField = 18;

void StoreField(StationRecord& record, int number, std::string_view text) {
  for (const TextField& field : kTextFields) {
    if (field.number == number) record.*field.member = CutText(text, field.size);
  }
  for (const IntField& field : kIntFields) {
    if (field.number == number) record.*field.member = TextToInt(text);
  }
  for (const NumberField& field : kNumberFields) {
    if (field.number == number) record.*field.member = TextToNumber(text);
  }
}

}  // namespace
}  // namespace receiver

StationRecord ParseStationLine(std::string_view line) {
  StationRecord record;
  int number = 1;
  size_t start = 0;
  while (number <= receiver::kLastField) {
    size_t end = line.find_first_of(";\r\n", start);
    // After a trailing semicolon start equals the line's length, which substr allows: the field is
    // then empty.
    const std::string_view text = line.substr(start, end == std::string_view::npos ? end : end - start);
    receiver::StoreField(record, number, text);
    if (end == std::string_view::npos || line[end] != ';') break;
    start = end + 1;
    ++number;
  }
  return record;
}

size_t CountStationLines(std::string_view text) {
  size_t count = 0;
  for (size_t start = 0; start < text.size();) {
    // Lines outside a table count too, so the result can exceed the number of records appended.
    if (text.substr(start).starts_with(receiver::kStationLine)) ++count;
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return count;
}

void SourceTableParser::Reset() {
  line_.clear();
  insideTable_ = false;
}

void SourceTableParser::Feed(char c) {
  // Characters beyond the limit are dropped, but the line feed still ends the line.
  if (c != '\r' && c != '\n' && line_.size() < kMaxLineLength) line_ += c;
  // Tested at every character, so the marker needs no line feed after it. The CR LF that may
  // follow then ends an empty line outside the table.
  if (insideTable_ && line_ == receiver::kTableEnd) {
    line_.clear();
    insideTable_ = false;
    return;
  }
  if (c == '\n') EndLine();
}

void SourceTableParser::FeedText(std::string_view text) {
  for (char c : text) {
    if (c == '\0') break;
    Feed(c);
  }
}

void SourceTableParser::EndLine() {
  // This view points into line_, so the line must be parsed before it is cleared.
  const std::string_view line = line_;
  if (!insideTable_) {
    if (line.starts_with(receiver::kTableStart)) insideTable_ = true;
  } else if (line.starts_with(receiver::kStationLine)) {
    list_.Append(ParseStationLine(line));
  }
  line_.clear();
}
