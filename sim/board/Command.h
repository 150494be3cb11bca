#pragma once
// A command line as the board's firmware reads it: "$PQVRS" (set) or "$PQVRQ"
// (query), comma-separated fields, an optional "*HH" checksum, CR LF.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim::board {

struct Command {
  bool isSet = false;
  std::vector<std::string> fields;  // after "$PQVRS," / "$PQVRQ,"
  std::string text;                 // the line without its line end, for notes

  const std::string& Field(size_t i) const;  // empty beyond the last field
  size_t Count() const { return fields.size(); }
  // True when the leading fields are the comma-separated words ("NTR,MTP").
  bool StartsWith(std::string_view words) const;
};

enum class CommandParse { kCommand, kNotACommand, kBadChecksum };
CommandParse ParseCommand(std::string_view line, Command* out);

// Hides the values of PIN and PWD fields ("PWD,secret" and "PWD:secret") in a line of
// the board's protocol, for the log.
std::string HideSecrets(std::string_view line);

}  // namespace sim::board

namespace sim::board {

// Field values as the firmware accepts them; nullopt for anything else.
std::optional<int> IntField(const std::string& text, int min, int max);
std::optional<double> NumberField(const std::string& text, double min, double max);
// "ON"/"OFF" as true/false.
std::optional<bool> OnOffField(const std::string& text);
// An angle sent as degrees immediately followed by two-digit minutes
// ("4805.1360000", "1130.0000000") with its hemisphere word (N/S or E/W).
std::optional<double> AngleField(const std::string& value, const std::string& hemisphere, bool latitude);

}  // namespace sim::board
