#pragma once
// The tools' JSON lines, written with nlohmann::ordered_json so that keys come out in the
// order they were added. Only the position and satellite lines of ombrel-decode, printed
// once an epoch, go through the faster JsonLine (tools/JsonLine.h).
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tools {

using JsonObject = nlohmann::ordered_json;

// Appends the object in its compact form and ends the line.
void AppendJsonLine(std::string& out, const JsonObject& object);
// A number as JsonLine prints it: null when not finite, a whole number without a
// fraction ("1", not "1.0").
JsonObject JsonNumber(double value);
// Text from outside: each byte that is not UTF-8 becomes U+FFFD, as in every other line.
JsonObject JsonText(std::string_view value);

}  // namespace tools
