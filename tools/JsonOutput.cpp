#include "tools/JsonOutput.h"

#include <charconv>
#include <cmath>

#include "platform/Text.h"

namespace tools {

void AppendJsonLine(std::string& out, const JsonObject& object) {
  out += object.dump(-1, ' ', false, JsonObject::error_handler_t::replace);
  out += '\n';
}

JsonObject JsonNumber(double value) {
  if (!std::isfinite(value)) return nullptr;
  // Whole numbers that the shortest form writes without a fraction or exponent print as
  // integers; nlohmann would add ".0".
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  const std::string_view shortest(digits, static_cast<size_t>(result.ptr - digits));
  if (shortest.find_first_of(".e") == std::string_view::npos && std::fabs(value) < 9e18)
    return static_cast<int64_t>(value);
  return value;
}

JsonObject JsonText(std::string_view value) { return platform::RepairUtf8(value); }

}  // namespace tools
