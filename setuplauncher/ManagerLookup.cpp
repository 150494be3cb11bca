/*
 * Finds the registered application manager and takes its command line apart. The lookup returns
 * the raw registry text, and the parser turns that text into a program and its arguments; the two
 * are separate, so a caller passes the result of one to the other. The parser touches no disk
 * itself but asks the caller's predicate whether a path is a file. Missing or unusable input shows
 * as nullopt from the lookup and as an empty program from the parser.
 */
#include "setuplauncher/ManagerLookup.h"

#include <cctype>

#include "platform/Registry.h"
#include "platform/Text.h"

namespace setuplauncher {

std::optional<std::string> FindApplicationManager() {
  std::optional<platform::RegistryValue> value =
      platform::RegQueryValue(platform::Hive::LocalMachine, kManagerAppPathsKey, L"");
  if (!value || value->type != platform::RegistryValue::Type::String) return std::nullopt;
  std::string path = platform::WideToUtf8(value->text);
  // The size is in bytes after the conversion to UTF-8, so accented characters count more than
  // once.
  if (path.size() + 1 > kManagerPathBufferBytes) return std::nullopt;
  return path;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string> SplitArguments(const std::string& text) {
  std::vector<std::string> arguments;
  std::string current;
  // The flag records that an argument has begun even if it has no characters yet. That is how \"\"
  // yields an empty argument while a run of blanks yields none.
  bool inQuotes = false, any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A backslash is special only directly before a quote; elsewhere it is kept as it is. This
    // test must come before the plain quote branch, which would otherwise toggle the quoting.
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
      current += '"';
      any = true;
      ++i;
    } else if (c == '"') {
      inQuotes = !inQuotes;
      any = true;
    } else if (IsBlank(c) && !inQuotes) {
      if (any) arguments.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  // The last argument has no blank after it to push it; an unclosed quote also ends here.
  if (any) arguments.push_back(current);
  return arguments;
}

}  // namespace

ManagerCommand ParseManagerCommand(const std::string& value,
                                   const std::function<bool(const std::string&)>& isFile) {
  size_t start = 0, end = value.size();
  while (start < end && IsBlank(value[start])) ++start;
  while (end > start && IsBlank(value[end - 1])) --end;
  const std::string text = value.substr(start, end - start);
  ManagerCommand command;
  // Starting at the end means no arguments, which is what stays true when the whole text is one
  // file's path.
  size_t rest = text.size();
  if (!text.empty() && text[0] == '"') {
    const size_t close = text.find('"', 1);
    command.program = text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    rest = close == std::string::npos ? text.size() : close + 1;
  } else if (isFile(text)) {
    command.program = text;
  } else {
    // For \"/opt/sync/CEAPPMGR -x\" this stops at 18, so the program is the first 18 characters
    // and the rest begins with the blank, which the splitting skips.
    size_t blank = 0;
    while (blank < text.size() && !IsBlank(text[blank])) ++blank;
    command.program = text.substr(0, blank);
    rest = blank;
  }
  if (rest < text.size()) command.arguments = SplitArguments(text.substr(rest));
  return command;
}

}  // namespace setuplauncher
