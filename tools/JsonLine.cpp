#include "tools/JsonLine.h"

#include <charconv>
#include <cmath>

#include "platform/Text.h"

namespace tools {
namespace {

// A number in its shortest round-trip form, or null.
void AppendJsonNumber(std::string& out, double value) {
  // JSON has no literal for NaN or infinity.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // The longest shortest-form double has 24 characters, such as -2.2250738585072014e-308, so the
  // conversion cannot run out of room and its error code is not tested.
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// Value as a JSON string (quotes and escapes included).
void AppendJsonString(std::string& out, std::string_view value) {
  // Bytes that are not UTF-8 become U+FFFD, so the line stays valid JSON.
  if (!platform::IsValidUtf8(value)) return AppendJsonString(out, platform::RepairUtf8(value));
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  size_t run = 0;  // start of the bytes that need no escape
  for (size_t i = 0; i < value.size(); ++i) {
    const auto byte = static_cast<unsigned char>(value[i]);
    if (byte >= 0x20 && byte != '"' && byte != '\\' && byte != 0x7F) continue;
    out.append(value.data() + run, i - run);
    run = i + 1;
    switch (byte) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
  }
  out.append(value.data() + run, value.size() - run);
  out += '"';
}

}  // namespace

void JsonLine::Key(std::string_view key) {
  if (!first_) out_ += ',';
  first_ = false;
  // Keys are the tools' own plain names: nothing to escape.
  out_ += '"';
  out_ += key;
  out_ += "\":";
}

JsonLine& JsonLine::Number(std::string_view key, double value) {
  Key(key);
  AppendJsonNumber(out_, value);
  return *this;
}

JsonLine& JsonLine::Integer(std::string_view key, int64_t value) {
  Key(key);
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out_.append(digits, result.ptr);
  return *this;
}

JsonLine& JsonLine::Text(std::string_view key, std::string_view value) {
  Key(key);
  AppendJsonString(out_, value);
  return *this;
}

JsonLine& JsonLine::OpenArray(std::string_view key) {
  Key(key);
  out_ += '[';
  first_ = true;
  return *this;
}

JsonLine& JsonLine::Element() {
  if (!first_) out_ += ',';
  out_ += '{';
  first_ = true;
  return *this;
}

JsonLine& JsonLine::CloseElement() {
  // Clearing first_ makes the next Element start with a comma, as in [{"id":9},{"id":23}].
  out_ += '}';
  first_ = false;
  return *this;
}

JsonLine& JsonLine::CloseArray() {
  out_ += ']';
  first_ = false;
  return *this;
}

}  // namespace tools
