#pragma once
// Builds one JSON object per line into a text buffer, fast enough to print every record
// of a long capture. Numbers print in their shortest form that reads back to the same
// double; a value that is not finite prints as null.
#include <cstdint>
#include <string>
#include <string_view>

namespace tools {

class JsonLine {
 public:
  explicit JsonLine(std::string& out) : out_(out) { out_ += '{'; }
  // Closes the object and ends the line.
  void End() { out_ += "}\n"; }

  JsonLine& Number(std::string_view key, double value);
  JsonLine& Integer(std::string_view key, int64_t value);
  JsonLine& Text(std::string_view key, std::string_view value);
  // Opens an array of objects under key; each Element starts one, CloseArray ends it.
  JsonLine& OpenArray(std::string_view key);
  JsonLine& Element();
  JsonLine& CloseElement();
  JsonLine& CloseArray();

 private:
  void Key(std::string_view key);

  std::string& out_;
  bool first_ = true;
};

// Appends value as a JSON string (quotes and escapes included).
void AppendJsonString(std::string& out, std::string_view value);
// Appends a number in its shortest round-trip form, or null.
void AppendJsonNumber(std::string& out, double value);

}  // namespace tools
