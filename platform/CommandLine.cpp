/*
 * Wraps CLI11 so that a program registers options with callbacks and gets help and error texts in
 * one house style. Flag and Value register options, Parse runs them and gathers status and texts
 * in an Outcome, and ParseAndReport prints those. The set flags_ is filled by Flag and read by
 * Parse, ReasonFor and Help to tell flags from options with a value, so options must be registered
 * before parsing.
 */
#include "platform/CommandLine.h"

#include <algorithm>
#include <iostream>

namespace platform {
namespace {

constexpr size_t kDescriptionColumn = 22;

// The help is the program's own text, laid out by CommandLine::Help.
class HelpFormatter : public CLI::FormatterBase {
 public:
  // Keeps a reference, and app_ keeps the formatter, so the CommandLine must stay at its address.
  explicit HelpFormatter(const CommandLine& line) : line_(line) {}
  std::string make_help(const CLI::App*, std::string, CLI::AppFormatMode) const override {
    return line_.Help();
  }

 private:
  const CommandLine& line_;
};

}  // namespace

// Meant for apply callbacks: ValidationError is a CLI::ParseError, so one thrown during parsing
// lands in Parse's handler and becomes a usage error.
void RejectOption(std::string message) { throw CLI::ValidationError(std::move(message)); }

std::string UsageError(std::string_view program, std::string_view reason, std::string_view hint) {
  std::string text = std::string(program) + ": " + std::string(reason) + "\n";
  text += hint.empty() ? "(see " + std::string(program) + " --help)" : std::string(hint);
  return text + "\n";
}

std::string HelpEntry(std::string_view left, std::string_view description) {
  std::string text = "  " + std::string(left);
  // At least two spaces must separate the columns: an 18-character left part just fits (2 + 18 + 2
  // = 22), while 19 characters push the description to the next line.
  if (text.size() + 2 <= kDescriptionColumn)
    text += std::string(kDescriptionColumn - text.size(), ' ');
  else
    text += "\n" + std::string(kDescriptionColumn, ' ');
  for (char c : description) {
    text += c;
    if (c == '\n') text += std::string(kDescriptionColumn, ' ');
  }
  return text + "\n";
}

CommandLine::CommandLine(std::string program, std::string usage, std::string description)
    : program_(std::move(program)),
      usage_(std::move(usage)),
      description_(std::move(description)),
      app_(std::string(), program_) {
  app_.set_help_flag("--help,-h", "this text");
  app_.formatter(std::make_shared<HelpFormatter>(*this));
  // Unknown words are collected instead of thrown, so Parse can refuse them in its own words or
  // keep them.
  app_.allow_extras();
  // Defaults reach only options added later, so this comes before any Flag or Value call.
  app_.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

CLI::Option* CommandLine::Flag(const std::string& name, std::string help, std::function<void()> apply) {
  CLI::Option* option = app_.add_flag_callback(name, std::move(apply), std::move(help));
  // "--flag=VALUE" is refused: a flag takes no value.
  option->disable_flag_override();
  flags_.insert(option);
  return option;
}

// The callback holds a reference, so target must outlive the parsing.
CLI::Option* CommandLine::Flag(const std::string& name, std::string help, bool& target) {
  return Flag(name, std::move(help), [&target] { target = true; });
}

CLI::Option* CommandLine::Value(const std::string& name, std::string valueName, std::string help,
                                std::function<void(const std::string&)> apply) {
  CLI::Option* option = app_.add_option_function<std::string>(name, std::move(apply), std::move(help));
  option->type_name(std::move(valueName));
  // Runs apply as each occurrence is read, in command-line order: "--port A --port B" calls it
  // with A, then B. Values applied before a later word fails stay applied.
  option->trigger_on_parse();
  option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  return option;
}

CLI::Option* CommandLine::Value(const std::string& name, std::string valueName, std::string help,
                                std::string& target) {
  return Value(name, std::move(valueName), std::move(help), [&target](const std::string& v) { target = v; });
}

// Turns CLI11's count mismatches into short reasons. The name ends at the first colon or space,
// and flags_ picks the wording: "--port needs a value" or "--open takes no value". Other errors,
// and names that match no option, keep CLI11's text.
std::string CommandLine::ReasonFor(const CLI::ParseError& error) const {
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    // CLI11 names the option first: "--port: 1 required PATH missing", "open were given a
    // disallowed flag override".
    const std::string what = error.what();
    std::string name = what.substr(0, what.find_first_of(": "));
    if (!name.empty() && name.front() != '-') name = "--" + name;
    for (const CLI::Option* option : app_.get_options()) {
      if (!option->check_name(name)) continue;
      return name + (flags_.count(option) != 0 ? " takes no value" : " needs a value");
    }
  }
  return error.what();
}

CommandLine::Outcome CommandLine::Parse(const std::vector<std::string>& args) {
  Outcome outcome;
  remaining_.clear();
  // CLI11 reads "--name=" as "--name" and takes the next word; it is an empty value.
  std::vector<std::string> words;
  for (const std::string& arg : args) {
    const CLI::Option* option = arg.size() > 3 && arg.starts_with("--") && arg.back() == '='
                                    ? app_.get_option_no_throw(arg.substr(0, arg.size() - 1))
                                    : nullptr;
    // "--name=" becomes the two words "--name" and "". Flags are left alone, so "--flag=" is not
    // split into a flag and a stray empty word.
    if (option != nullptr && flags_.count(option) == 0) {
      words.push_back(arg.substr(0, arg.size() - 1));
      words.emplace_back();
    } else {
      words.push_back(arg);
    }
  }
  // This overload of CLI11's parse takes its words from the back, so it expects them reversed.
  std::vector<std::string> reversed(words.rbegin(), words.rend());
  try {
    app_.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    outcome.status = 0;
    outcome.out = Help();
    return outcome;
  } catch (const CLI::ParseError& error) {
    outcome.status = kExitUsage;
    outcome.reason = ReasonFor(error);
    outcome.err = Error(outcome.reason);
    return outcome;
  }
  remaining_ = app_.remaining();
  // By default the first leftover word is refused. With keepOtherWords_ only those starting with
  // '-' are, and a lone "-" is kept.
  auto refused = remaining_.begin();
  if (keepOtherWords_)
    refused = std::find_if(remaining_.begin(), remaining_.end(),
                           [](const std::string& word) { return word.size() > 1 && word.front() == '-'; });
  if (refused != remaining_.end()) {
    const std::string& word = *refused;
    outcome.status = kExitUsage;
    if (word.size() > 1 && word.front() == '-')
      outcome.reason = "unknown option " + word.substr(0, word.find('='));
    else
      outcome.reason = "unexpected argument '" + word + "'";
    outcome.err = Error(outcome.reason);
  }
  return outcome;
}

std::optional<int> CommandLine::ParseAndReport(const std::vector<std::string>& args) {
  const Outcome outcome = Parse(args);
  std::cout << outcome.out << std::flush;
  std::cerr << outcome.err << std::flush;
  return outcome.status;
}

std::optional<int> CommandLine::ParseAndReport(int argc, char** argv) {
  // Skips the program name; with argc 0 the range is empty instead of starting past its end.
  return ParseAndReport(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}

std::string CommandLine::Help() const {
  std::string text = usage_ + "\n";
  if (!description_.empty()) text += "\n" + description_ + "\n";
  text += "\n";
  if (!heading_.empty()) text += heading_ + "\n";
  const CLI::Option* help = app_.get_help_ptr();
  for (const CLI::Option* option : app_.get_options()) {
    // An empty group is CLI11's way to hide an option. The help option is held back so that it
    // comes last.
    if (option == help || !option->nonpositional() || option->get_group().empty()) continue;
    // Each listed option needs a long name, since front() on an empty list is undefined.
    std::string left = "--" + option->get_lnames().front();
    if (flags_.count(option) == 0) left += " " + option->get_type_name();
    text += HelpEntry(left, option->get_description());
  }
  if (help != nullptr) text += HelpEntry("--help", help->get_description());
  if (!footer_.empty()) text += "\n" + footer_ + "\n";
  return text;
}

std::string CommandLine::Error(std::string_view reason) const { return UsageError(program_, reason, hint_); }

}  // namespace platform
