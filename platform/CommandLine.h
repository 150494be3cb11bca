#pragma once
// The command line of every program: CLI11 underneath, with one form of --help (usage,
// what the program does, its options in one column layout, then notes such as the exit
// statuses) and one form of errors ("PROGRAM: reason" and "(see PROGRAM --help)" on
// standard error, exit status 2).
//
// Options are long ("--name VALUE" or "--name=VALUE"); each value is applied as it is
// read, in command-line order, so that a later option overrides an earlier one. A check
// that refuses a value calls RejectOption with the whole message the user sees.
#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr int kExitUsage = 2;  // a bad command line, in every program

// Refuses an option's value; `message` is what the user reads after "PROGRAM: ".
[[noreturn]] void RejectOption(std::string message);

// "PROGRAM: reason\n(see PROGRAM --help)\n", the form of every usage error.
std::string UsageError(std::string_view program, std::string_view reason, std::string_view hint = {});

class CommandLine {
 public:
  // usage: the usage line(s) as --help starts; description: what the program does.
  CommandLine(std::string program, std::string usage, std::string description = {});
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  CLI::App& App() { return app_; }
  const std::string& Program() const { return program_; }

  // Printed before the options (empty: none) and after them (exit statuses, notes).
  void SetOptionsHeading(std::string heading) { heading_ = std::move(heading); }
  void SetFooter(std::string footer) { footer_ = std::move(footer); }
  // The line after an error; "(see PROGRAM --help)" unless set.
  void SetHint(std::string hint) { hint_ = std::move(hint); }
  // Words that are no option (a FILE, a mode, an operation) are the program's: they
  // are left in Remaining() instead of being refused. Unknown options still are.
  void KeepOtherWords() { keepOtherWords_ = true; }

  // A flag without a value.
  CLI::Option* Flag(const std::string& name, std::string help, std::function<void()> apply);
  CLI::Option* Flag(const std::string& name, std::string help, bool& target);
  // An option with a value shown as `valueName` in the help.
  CLI::Option* Value(const std::string& name, std::string valueName, std::string help,
                     std::function<void(const std::string&)> apply);
  CLI::Option* Value(const std::string& name, std::string valueName, std::string help, std::string& target);

  struct Outcome {
    std::optional<int> status;  // nothing: the program goes on; 0 after --help, 2 after an error
    std::string out;            // the help
    std::string err;            // the error, in the form of UsageError
    std::string reason;         // the error's reason alone
  };
  // args: the words after the program name.
  Outcome Parse(const std::vector<std::string>& args);
  // Parses and prints the help to stdout or the error to stderr.
  std::optional<int> ParseAndReport(const std::vector<std::string>& args);
  std::optional<int> ParseAndReport(int argc, char** argv);

  // The words KeepOtherWords() left, in order.
  const std::vector<std::string>& Remaining() const { return remaining_; }
  std::string Help() const;
  // A usage error found after parsing, in the same form as the parser's.
  std::string Error(std::string_view reason) const;

 private:
  std::string ReasonFor(const CLI::ParseError& error) const;

  std::string program_;
  std::string usage_;
  std::string description_;
  std::string heading_;
  std::string footer_;
  std::string hint_;
  bool keepOtherWords_ = false;
  std::vector<std::string> remaining_;
  std::set<const CLI::Option*> flags_;
  CLI::App app_;
};

// The help's option lines: "  --name VALUE" and the description from column 22, its
// further lines indented to match. Shared with programs that list subcommands.
std::string HelpEntry(std::string_view left, std::string_view description);

}  // namespace platform
