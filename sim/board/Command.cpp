/*
 * Splits a board command line into fields, turns single fields into typed values, and masks
 * secrets before a line is logged. ParseCommand fills a Command, whose Field and StartsWith let
 * handlers test words without checking the count first. The field converters return nullopt for
 * refused text, so a handler can answer NAK before changing any state. No state is shared between
 * calls.
 */
#include "sim/board/Command.h"

#include "sim/common/Nmea.h"
#include "sim/common/Options.h"
#include "sim/common/TrafficLog.h"

namespace sim::board {

// The static empty string gives the returned reference something lasting to refer to when the
// index is too high.
const std::string& Command::Field(size_t i) const {
  static const std::string kEmpty;
  return i < fields.size() ? fields[i] : kEmpty;
}

// Whole fields are compared, so "NTR" matches "NTR,MTP" but not "NTRX".
bool Command::StartsWith(std::string_view words) const {
  auto wanted = SplitText(words, ',');
  if (wanted.size() > fields.size()) return false;
  for (size_t i = 0; i < wanted.size(); ++i)
    if (fields[i] != wanted[i]) return false;
  return true;
}

CommandParse ParseCommand(std::string_view line, Command* out) {
  std::string body;
  bool hasChecksum = false, checksumOk = true;
  if (!SplitNmeaLine(line, &body, &hasChecksum, &checksumOk)) return CommandParse::kNotACommand;
  bool isSet = body.rfind("PQVRS,", 0) == 0;
  bool isQuery = body.rfind("PQVRQ,", 0) == 0;
  if (!isSet && !isQuery) return CommandParse::kNotACommand;
  // Checked after the prefix, so a damaged line of another kind counts as not a command. *out is
  // untouched unless the result is kCommand.
  if (!checksumOk) return CommandParse::kBadChecksum;
  out->isSet = isSet;
  out->fields = SplitText(std::string_view(body).substr(6), ',');
  std::string_view text = line;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  out->text = std::string(text);
  return CommandParse::kCommand;
}

std::string HideSecrets(std::string_view line) {
  if (line.find("PIN") == std::string_view::npos && line.find("PWD") == std::string_view::npos)
    return std::string(line);
  // Keep the line end and any checksum exactly; hide only the values.
  size_t end = line.find_first_of("*\r\n");
  std::string_view head = line.substr(0, end);
  std::string_view tail = end == std::string_view::npos ? std::string_view() : line.substr(end);
  auto fields = SplitText(head, ',');
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string& f = fields[i];
    if ((f == "PIN" || f == "PWD") && i + 1 < fields.size()) {
      if (!fields[i + 1].empty()) fields[i + 1] = std::string(TrafficLog::kHidden);
      // Skips the value, so a password that is itself "PIN" is not taken for a key.
      ++i;
    } else if ((f.rfind("PIN", 0) == 0 || f.rfind("PWD", 0) == 0) && f.size() > 4) {
      fields[i] = f.substr(0, 4) + std::string(TrafficLog::kHidden);
    }
  }
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ',';
    out += fields[i];
  }
  out += tail;
  return out;
}

}  // namespace sim::board

namespace sim::board {

std::optional<int> IntField(const std::string& text, int min, int max) {
  for (char c : text)
    if (!(c >= '0' && c <= '9') && c != '-' && c != '+') return std::nullopt;
  auto v = ParseInteger(text);
  // Both bounds are inclusive, and they are ints, so the cast below cannot overflow.
  if (!v || *v < min || *v > max) return std::nullopt;
  return static_cast<int>(*v);
}

std::optional<double> NumberField(const std::string& text, double min, double max) {
  auto v = ParseNumber(text);
  if (!v || *v < min || *v > max) return std::nullopt;
  return *v;
}

std::optional<bool> OnOffField(const std::string& text) {
  if (text == "ON") return true;
  if (text == "OFF") return false;
  return std::nullopt;
}

std::optional<double> AngleField(const std::string& value, const std::string& hemisphere, bool latitude) {
  size_t dot = value.find('.');
  size_t wholeDigits = dot == std::string::npos ? value.size() : dot;
  // The last two whole digits are minutes, leaving one or more for degrees. "4805.1360000" splits
  // into 48 and 05.136, giving 48 + 5.136 / 60 = 48.0856.
  if (wholeDigits < 3 || wholeDigits > (latitude ? 4u : 5u)) return std::nullopt;
  for (size_t i = 0; i < value.size(); ++i)
    if (i != dot && !(value[i] >= '0' && value[i] <= '9')) return std::nullopt;
  auto degrees = ParseInteger(value.substr(0, wholeDigits - 2));
  auto minutes = ParseNumber(value.substr(wholeDigits - 2));
  if (!degrees || !minutes || *minutes >= 60) return std::nullopt;
  double angle = static_cast<double>(*degrees) + *minutes / 60.0;
  // Stops values such as "9000.1", where the degrees fit but the minutes pass the pole.
  if (angle > (latitude ? 90.0 : 180.0)) return std::nullopt;
  const char* positive = latitude ? "N" : "E";
  const char* negative = latitude ? "S" : "W";
  if (hemisphere == negative) return -angle;
  if (hemisphere == positive) return angle;
  return std::nullopt;
}

}  // namespace sim::board
