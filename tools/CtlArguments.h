#pragma once
// The arguments of one ombrel-ctl operation: their kinds, and reading them from text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tools {

enum class ArgKind {
  Integer,  // a decimal 32-bit integer
  Number,   // a finite decimal number
  Bool,     // 1/0, on/off, true/false, yes/no
  Text,     // any text (UTF-8)
  Secret,   // text that must not show up in a process list: "-" reads it from stdin
};

struct Parameter {
  std::string_view name;
  ArgKind kind;
};

// "latitude:number", as --list shows it.
std::string DescribeParameter(const Parameter& parameter);

class Arguments {
 public:
  using Value = std::variant<int32_t, double, bool, std::wstring>;
  explicit Arguments(std::vector<Value> values) : values_(std::move(values)) {}

  int32_t Int(size_t i) const { return std::get<int32_t>(values_.at(i)); }
  double Number(size_t i) const { return std::get<double>(values_.at(i)); }
  bool Bool(size_t i) const { return std::get<bool>(values_.at(i)); }
  const wchar_t* Text(size_t i) const { return std::get<std::wstring>(values_.at(i)).c_str(); }

 private:
  std::vector<Value> values_;
};

// Reads one value for each parameter from its text. nullopt with a message naming the
// parameter when a text is malformed or the count differs. readSecret supplies the
// value of a Secret given as "-".
using SecretReader = std::optional<std::string> (*)();
std::optional<Arguments> ParseArguments(const std::vector<Parameter>& parameters,
                                        const std::vector<std::string>& texts, SecretReader readSecret,
                                        std::string* error);

}  // namespace tools
