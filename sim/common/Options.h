#pragma once
// Command-line options of the simulator modes: a table of options read with the
// programs' shared command line (platform/CommandLine.h), and the options every mode
// shares (--log, --link, --time-scale, --position/--track,
// --fault, --seed).
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CommandLine.h"

namespace sim {

struct OptionSpec {
  std::string name;     // without the leading "--"
  std::string argName;  // empty: a flag without a value
  std::string help;
  // Applies the value; returns false and fills *error for a bad value.
  std::function<bool(const std::string& value, std::string* error)> apply;
};

class OptionParser {
 public:
  OptionParser(std::string usage, std::string description);
  void Add(OptionSpec spec);
  enum class Result { kOk, kHelp, kError };
  // args are the words after the mode name. "--name value" and "--name=value".
  Result Parse(std::span<const std::string> args, std::string* error) const;
  std::string Help() const;

 private:
  void Register(platform::CommandLine& line) const;

  std::string usage_;
  std::string description_;
  std::vector<OptionSpec> specs_;
};

// The start of every mode: parses its words; --help prints the help to stdout, a bad
// option prints "PROGRAM: error" (and `hint` on a line of its own, when given) to
// stderr. Returns the status the mode ends with (0 after the help, 2 after an error),
// or nothing when the mode goes on.
std::optional<int> ParseModeOptions(const OptionParser& parser, std::span<const std::string> args,
                                    std::string_view program, std::string_view hint = {});

// All delays the simulator makes up (reply time, modem steps, fix progression) are
// multiplied by the factor; rates and intervals the program sets are not.
struct TimeScale {
  double factor = 1.0;
  std::chrono::milliseconds Scaled(double milliseconds) const;
};

// Numbers with range checks, for option and command parsing.
std::optional<double> ParseNumber(std::string_view text);
std::optional<long long> ParseInteger(std::string_view text);
std::vector<std::string> SplitText(std::string_view text, char separator);

// --fault SPEC: NAME or NAME=VALUE, with the value shape the mode's rule gives.
enum class FaultValue {
  kNone,      // "silent"
  kKind,      // "nak=KIND": KIND is a command word, or words joined by "," ("NTR,MTP")
  kKindMs,    // "late=KIND:MS"
  kMs,        // "delay=MS"
  kCount,     // "cut-after=N"
  kPermille,  // "noise=PERMILLE", 0 to 1000
};
struct FaultRule {
  std::string_view name;
  FaultValue value;
  std::string_view help;
};
struct Fault {
  std::string name;
  std::string kind;     // upper case, for kKind and kKindMs
  uint32_t number = 0;  // milliseconds, count or per mille
};
bool ParseFault(std::string_view spec, std::span<const FaultRule> rules, Fault* out, std::string* error);
std::string FaultHelp(std::span<const FaultRule> rules);

// Shared options. Each Add… function registers its options on the parser.
struct LineOptions {
  std::string logPath;
  std::string linkPath;
  TimeScale timeScale;
  uint32_t seed = 1;
  std::vector<std::string> faultSpecs;
};
void AddLineOptions(OptionParser& parser, LineOptions& options);
// --NAME ARG: a decimal number from min to max into target; `why` is the refusal
// ("needs 0 to 3600 seconds").
void AddNumberOption(OptionParser& parser, std::string name, std::string argName, std::string help,
                     double min, double max, std::string why, double& target);
// --fault SPEC, repeatable, checked against the mode's rules (which must outlive the
// parser).
void AddFaultOption(OptionParser& parser, std::span<const FaultRule> rules, std::vector<Fault>& faults);

}  // namespace sim
