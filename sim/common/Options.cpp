/*
 * Reads the options of a simulator mode and the values they carry. An OptionParser holds only a
 * table of specs; Parse and Help each build a fresh command line from it through Register, so a
 * parser can be used repeatedly. The Add functions put in specs whose checks write straight into
 * the caller's variables, which must therefore outlive the last Parse. ParseModeOptions turns the
 * outcome into an exit status, and ParseFault reads a fault by the value shape its rule names.
 */
#include "sim/common/Options.h"

#include <charconv>
#include <cmath>
#include <iostream>

namespace sim {

OptionParser::OptionParser(std::string usage, std::string description)
    : usage_(std::move(usage)), description_(std::move(description)) {}

void OptionParser::Add(OptionSpec spec) { specs_.push_back(std::move(spec)); }

// The mode's options on the command line every program shares; each spec's check
// turns a refusal into "--name VALUE: why".
void OptionParser::Register(platform::CommandLine& line) const {
  line.SetOptionsHeading("options:");
  for (const OptionSpec& spec : specs_) {
    const std::string option = "--" + spec.name;
    // The spec is held by reference, which works because the command line is a local of Parse or
    // Help and ends before specs_ can change. The option text is a local of this loop pass and has
    // to be copied.
    auto apply = [&spec, option](const std::string& value) {
      std::string why;
      if (!spec.apply(value, &why))
        platform::RejectOption(option + (spec.argName.empty() ? "" : " " + value) + ": " + why);
    };
    // An empty argName makes the option a flag, whose check is called with an empty value.
    if (spec.argName.empty())
      line.Flag(option, spec.help, [apply] { apply(""); });
    else
      line.Value(option, spec.argName, spec.help, apply);
  }
}

OptionParser::Result OptionParser::Parse(std::span<const std::string> args, std::string* error) const {
  platform::CommandLine line("", "usage: " + usage_, description_);
  Register(line);
  const auto outcome = line.Parse(std::vector<std::string>(args.begin(), args.end()));
  // No status means that the mode goes on, 0 that help was asked for, and any other status is an
  // error with its reason.
  if (!outcome.status) return Result::kOk;
  if (*outcome.status == 0) return Result::kHelp;
  *error = outcome.reason;
  return Result::kError;
}

std::optional<int> ParseModeOptions(const OptionParser& parser, std::span<const std::string> args,
                                    std::string_view program, std::string_view hint) {
  std::string error;
  switch (parser.Parse(args, &error)) {
    case OptionParser::Result::kHelp:
      std::cout << parser.Help();
      return 0;
    case OptionParser::Result::kError:
      std::cerr << program << ": " << error << "\n";
      if (!hint.empty()) std::cerr << hint << "\n";
      return platform::kExitUsage;
    case OptionParser::Result::kOk:
      break;
  }
  // An empty result lets the mode go on; it differs from 0, which ends the mode after the help.
  return std::nullopt;
}

std::string OptionParser::Help() const {
  platform::CommandLine line("", "usage: " + usage_, description_);
  Register(line);
  return line.Help();
}

std::chrono::milliseconds TimeScale::Scaled(double milliseconds) const {
  // A negative delay becomes 0, and the rest is rounded to the nearest millisecond: 1000 at factor
  // 0.05 gives 50.
  double ms = milliseconds * factor;
  return std::chrono::milliseconds(static_cast<long long>(std::llround(ms < 0 ? 0 : ms)));
}

std::optional<double> ParseNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // from_chars does not accept a leading "+", so it is taken off first. A lone "+" leaves nothing
  // to read and is refused.
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing text such as "5x". The isfinite check is needed because
  // from_chars also reads "inf" and "nan".
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long long> ParseInteger(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for long long sets ec and is refused rather than wrapped.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Empty parts are kept, so "a,,b" gives "a", "" and "b", and an empty text gives one empty part.
std::vector<std::string> SplitText(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    parts.emplace_back(
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

namespace {
// Expects text already in upper case: "NTR,MTP" passes, while ",STI", "ST$" and an empty kind do
// not.
bool ValidKind(const std::string& kind) {
  if (kind.empty()) return false;
  for (char c : kind)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ',')) return false;
  return kind.front() != ',' && kind.back() != ',';
}

// Changes ASCII letters only, whatever the locale.
std::string Upper(std::string text) {
  for (auto& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool ParseUnsigned(const std::string& text, uint32_t max, uint32_t* out) {
  auto v = ParseInteger(text);
  // The comparison is made in long long, so negative numbers and those above 32 bits are caught
  // before the cast; *out stays untouched on refusal.
  if (!v || *v < 0 || *v > static_cast<long long>(max)) return false;
  *out = static_cast<uint32_t>(*v);
  return true;
}
}  // namespace

// The name ends at the first "=", and what follows is the value. An unknown name leaves *out as it
// was, but a known name with a bad value has already set out->name, so *out counts only when true
// is returned.
bool ParseFault(std::string_view spec, std::span<const FaultRule> rules, Fault* out, std::string* error) {
  std::string name(spec.substr(0, spec.find('=')));
  bool hasValue = spec.find('=') != std::string_view::npos;
  std::string value = hasValue ? std::string(spec.substr(spec.find('=') + 1)) : "";
  const FaultRule* rule = nullptr;
  // The loop runs to the end, so of two rules with the same name the later one applies.
  for (const auto& r : rules)
    if (r.name == name) rule = &r;
  if (!rule) {
    *error = "unknown fault '" + name + "'";
    return false;
  }
  out->name = name;
  out->kind.clear();
  out->number = 0;
  if (rule->value == FaultValue::kNone) {
    if (hasValue) *error = name + " takes no value";
    return !hasValue;
  }
  // This catches only a missing "="; "nak=" passes here with an empty value and is refused by the
  // check for its shape.
  if (!hasValue) {
    *error = name + " needs a value";
    return false;
  }
  switch (rule->value) {
    case FaultValue::kKind:
      out->kind = Upper(value);
      if (!ValidKind(out->kind)) {
        *error = "'" + value + "' is not a command kind such as STI or NTR,MTP";
        return false;
      }
      return true;
    case FaultValue::kKindMs: {
      // The kind may hold commas but no colon, so the last colon splits the value: "NTR,LOD:11000"
      // gives the kind "NTR,LOD" and the number 11000.
      size_t colon = value.rfind(':');
      if (colon == std::string::npos) {
        *error = name + " needs KIND:MS";
        return false;
      }
      out->kind = Upper(value.substr(0, colon));
      if (!ValidKind(out->kind) || !ParseUnsigned(value.substr(colon + 1), 3600000, &out->number)) {
        *error = "'" + value + "' is not KIND:MS (milliseconds up to 3600000)";
        return false;
      }
      return true;
    }
    case FaultValue::kMs:
      if (!ParseUnsigned(value, 3600000, &out->number)) {
        *error = "'" + value + "' is not milliseconds (0 to 3600000)";
        return false;
      }
      return true;
    case FaultValue::kCount:
      if (!ParseUnsigned(value, 0xFFFFFFFFu, &out->number)) {
        *error = "'" + value + "' is not a count";
        return false;
      }
      return true;
    case FaultValue::kPermille:
      if (!ParseUnsigned(value, 1000, &out->number)) {
        *error = "'" + value + "' is not per mille (0 to 1000)";
        return false;
      }
      return true;
    // Already answered before the switch; the case is listed so that the switch names each
    // FaultValue.
    case FaultValue::kNone:
      break;
  }
  return true;
}

std::string FaultHelp(std::span<const FaultRule> rules) {
  std::string text;
  for (const auto& r : rules) {
    // The break goes between entries, so the text does not end in an empty line.
    if (!text.empty()) text += "\n";
    text += "  ";
    text += r.help;
  }
  return text;
}

// The checks keep a reference to options, so that object must live as long as the parser is used.
void AddLineOptions(OptionParser& parser, LineOptions& options) {
  parser.Add({"log", "FILE",
              "record the line: received lines byte-exact, sent lines after \"> \",\n"
              "notes after \"# \" (secrets shown as <hidden>)",
              [&options](const std::string& v, std::string* error) {
                if (v.empty()) *error = "needs a file name";
                options.logPath = v;
                return !v.empty();
              }});
  parser.Add({"link", "PATH", "also make PATH a symbolic link to the slave device",
              [&options](const std::string& v, std::string* error) {
                if (v.empty()) *error = "needs a path";
                options.linkPath = v;
                return !v.empty();
              }});
  parser.Add({"time-scale", "F", "multiply every internal delay by F (default 1; 0.05 for tests)",
              [&options](const std::string& v, std::string* error) {
                auto f = ParseNumber(v);
                // Both ends are allowed; a factor of 0 makes each scaled delay 0.
                if (!f || *f < 0 || *f > 100) {
                  *error = "needs a factor from 0 to 100";
                  return false;
                }
                options.timeScale.factor = *f;
                return true;
              }});
  parser.Add({"seed", "N", "seed of the random numbers (noise, satellite signal, errors)",
              [&options](const std::string& v, std::string* error) {
                auto n = ParseInteger(v);
                // Read as long long so that the whole 32-bit range, up to 4294967295, can be
                // checked before the cast.
                if (!n || *n < 0 || *n > 0xFFFFFFFFll) {
                  *error = "needs a number from 0 to 4294967295";
                  return false;
                }
                options.seed = static_cast<uint32_t>(*n);
                return true;
              }});
}

void AddNumberOption(OptionParser& parser, std::string name, std::string argName, std::string help,
                     double min, double max, std::string why, double& target) {
  parser.Add({std::move(name), std::move(argName), std::move(help),
              [min, max, why, &target](const std::string& v, std::string* error) {
                auto n = ParseNumber(v);
                // Both limits are included. A refused value leaves target alone, so it keeps the
                // default the caller gave it.
                if (!n || *n < min || *n > max) {
                  *error = why;
                  return false;
                }
                target = *n;
                return true;
              }});
}

void AddFaultOption(OptionParser& parser, std::span<const FaultRule> rules, std::vector<Fault>& faults) {
  // The span is copied but not the rules it points to. The help text is built here, once, at
  // registration.
  parser.Add({"fault", "SPEC", "misbehave on purpose (repeatable):\n" + FaultHelp(rules),
              [rules, &faults](const std::string& v, std::string* error) {
                Fault fault;
                // Each accepted fault is appended in command-line order; a refused one is left
                // out, with ParseFault's message as the reason.
                if (!ParseFault(v, rules, &fault, error)) return false;
                faults.push_back(fault);
                return true;
              }});
}

}  // namespace sim
