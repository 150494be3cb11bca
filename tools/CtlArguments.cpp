/*
 * Turns the texts given for one operation into typed values, with its parameter list as the guide.
 * The count is checked first; then each text is converted by the kind of its parameter and stored
 * at the same index, so an operation can fetch it by position. The first text that does not fit
 * ends the parse with a message and no partial result.
 */
#include "tools/CtlArguments.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Text.h"

namespace tools {
namespace {

// from_chars takes a minus sign but no plus, so a leading plus is dropped first. The whole text
// must be used up: "+5" gives 5, while "12x", " 12" and 2147483648 give nullopt.
std::optional<int32_t> ReadInteger(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Accepts "2.5" and "1e3", with a point as the decimal sign in every locale. from_chars also reads
// "inf" and "nan", which the isfinite test turns away.
std::optional<double> ReadNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Case does not matter, so "ON" is true; a word in neither list, such as "2" or an empty text,
// gives nullopt.
std::optional<bool> ReadBool(const std::string& text) {
  for (const char* yes : {"1", "on", "true", "yes"}) {
    if (strcasecmp(text.c_str(), yes) == 0) return true;
  }
  for (const char* no : {"0", "off", "false", "no"}) {
    if (strcasecmp(text.c_str(), no) == 0) return false;
  }
  return std::nullopt;
}

const char* KindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::Integer:
      return "integer";
    case ArgKind::Number:
      return "number";
    case ArgKind::Bool:
      return "bool";
    case ArgKind::Text:
      return "text";
    case ArgKind::Secret:
      return "secret";
  }
  return "?";
}

}  // namespace

std::string DescribeParameter(const Parameter& parameter) {
  return std::string(parameter.name) + ":" + KindName(parameter.kind);
}

std::optional<Arguments> ParseArguments(const std::vector<Parameter>& parameters,
                                        const std::vector<std::string>& texts, SecretReader readSecret,
                                        std::string* error) {
  if (texts.size() != parameters.size()) {
    *error = "expects " + std::to_string(parameters.size()) + " argument" +
             (parameters.size() == 1 ? "" : "s") + ", got " + std::to_string(texts.size());
    return std::nullopt;
  }
  std::vector<Arguments::Value> values;
  for (size_t i = 0; i < parameters.size(); ++i) {
    const Parameter& parameter = parameters[i];
    const std::string& text = texts[i];
    // Quotes the text, so only the integer, number and bool cases use it; the secret case words
    // its own message without the value.
    const std::string malformed = "argument " + std::string(parameter.name) + ": \"" + text + "\" is not ";
    switch (parameter.kind) {
      case ArgKind::Integer: {
        const auto value = ReadInteger(text);
        if (!value) {
          *error = malformed + "a 32-bit integer";
          return std::nullopt;
        }
        values.emplace_back(*value);
        break;
      }
      case ArgKind::Number: {
        const auto value = ReadNumber(text);
        if (!value) {
          *error = malformed + "a decimal number";
          return std::nullopt;
        }
        values.emplace_back(*value);
        break;
      }
      case ArgKind::Bool: {
        const auto value = ReadBool(text);
        if (!value) {
          *error = malformed + "on or off (1/0, true/false, yes/no)";
          return std::nullopt;
        }
        values.emplace_back(*value);
        break;
      }
      case ArgKind::Secret:
        if (text == "-") {
          // A null reader counts as having no line. Each "-" asks the reader once, in parameter
          // order.
          const auto secret = readSecret != nullptr ? readSecret() : std::nullopt;
          if (!secret) {
            *error = "argument " + std::string(parameter.name) + ": no line to read from standard input";
            return std::nullopt;
          }
          values.emplace_back(platform::Utf8ToWide(*secret));
          break;
        }
        // A secret typed out in full is taken as it stands, like ordinary text.
        [[fallthrough]];
      case ArgKind::Text:
        values.emplace_back(platform::Utf8ToWide(text));
        break;
    }
  }
  return Arguments(std::move(values));
}

}  // namespace tools
