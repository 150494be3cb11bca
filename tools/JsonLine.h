#pragma once
// The position and satellite lines of ombrel-decode, one of each an epoch, written
// straight into the text buffer: nlohmann::ordered_json, which writes every other line
// (tools/JsonOutput.h), builds an object first and makes the whole decode about half as
// slow again. Numbers print in their shortest form that reads back to the same double; a
// value that is not finite prints as null; text that is not UTF-8 is repaired.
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

}  // namespace tools
