#include "today/ConfigFileFormat.h"

#include <climits>
#include <optional>

#include "platform/Text.h"
#include "today/LauncherConfigFields.h"

namespace today {

namespace {

constexpr std::wstring_view kTitleLine = L"Ombrel\r\n";
constexpr std::wstring_view kSectionLine = L"1855\r\n";
constexpr std::wstring_view kGroupCountLine = L"8\r\n";
constexpr std::wstring_view kGroupLinesLine = L"19\r\n";
constexpr int kItemBlockLines = 5;

// Splits the text into lines the way a line-by-line reader sees them.
class LineReader {
 public:
  explicit LineReader(std::wstring_view text) : rest_(text) {}

  // The next line with its LF when it has one; nullopt at the end of the text.
  std::optional<std::wstring_view> NextRaw() {
    if (rest_.empty()) return std::nullopt;
    size_t end = rest_.find(L'\n');
    end = end == std::wstring_view::npos ? rest_.size() : end + 1;
    std::wstring_view line = rest_.substr(0, end);
    rest_.remove_prefix(end);
    ++line_;
    return line;
  }

  int Line() const { return line_; }  // of the line read last (1 is the first)

  // The next line without its LF and then without its CR, cut to the longest text a
  // setting holds. A longer line loses its tail rather than spilling into the next
  // setting.
  std::optional<std::wstring_view> NextData() {
    std::optional<std::wstring_view> line = NextRaw();
    if (!line) return std::nullopt;
    if (line->ends_with(L'\n')) line->remove_suffix(1);
    if (line->ends_with(L'\r')) line->remove_suffix(1);
    return line->substr(0, LauncherConfig::kMaxTextLength);
  }

  size_t RemainingLines() const {
    size_t lines = 0;
    for (wchar_t c : rest_) lines += c == L'\n';
    if (!rest_.empty() && rest_.back() != L'\n') ++lines;
    return lines;
  }

 private:
  std::wstring_view rest_;
  int line_ = 0;
};

template <class Record>
bool ReadField(LineReader& reader, const SettingField<Record>& field, Record& record) {
  std::optional<std::wstring_view> line = reader.NextData();
  if (!line) return false;
  if (field.number)
    record.*field.number = ParseLeadingInt(*line);
  else
    record.*field.text = std::wstring(*line);
  return true;
}

bool ReadGroup(LineReader& reader, int version, LauncherGroup& group) {
  for (const auto& field : kGroupFields)
    if (version >= field.sinceVersion && !ReadField(reader, field, group)) return false;

  std::optional<std::wstring_view> countLine = reader.NextData();
  if (!countLine) return false;
  const int count = ParseLeadingInt(*countLine);
  group.Items.clear();
  // A count the rest of the file cannot hold is refused before anything is allocated.
  if (count < 0 || static_cast<size_t>(count) > reader.RemainingLines() / kItemBlockLines) return false;
  group.Items.assign(count, LauncherItem{});
  for (LauncherItem& item : group.Items)
    for (const auto& field : kItemFileFields)
      if (!ReadField(reader, field, item)) return false;
  return true;
}

// Texts are written as they are, except that a line break inside one would split it
// into two lines and shift every later setting; it is written as a blank.
std::wstring AsOneLine(const std::wstring& text) {
  std::wstring line = text.substr(0, LauncherConfig::kMaxTextLength);
  for (wchar_t& c : line)
    if (c == L'\n') c = L' ';
  return line;
}

template <class Record>
void WriteField(std::wstring& out, const SettingField<Record>& field, const Record& record) {
  out += field.number ? std::to_wstring(record.*field.number) : AsOneLine(record.*field.text);
  out += L"\r\n";
}

}  // namespace

int ParseLeadingInt(std::wstring_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == L'-' || line[i] == L'+')) negative = line[i++] == L'-';
  long long value = 0;
  for (; i < line.size() && line[i] >= L'0' && line[i] <= L'9'; ++i) {
    value = value * 10 + (line[i] - L'0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) return static_cast<int>(-value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

bool ParseConfigFileText(std::wstring_view text, LauncherConfig& config, std::string* reason) {
  LineReader reader(text);
  auto fail = [&](const std::string& why) {
    if (reason) *reason = "line " + std::to_string(reader.Line()) + ": " + why;
    return false;
  };
  if (!reader.NextRaw()) return fail("the file is empty");  // the byte-order mark line
  if (reader.NextRaw() != kTitleLine) return fail("not the title line \"Ombrel\"");
  std::optional<std::wstring_view> versionLine = reader.NextData();
  if (!versionLine) return fail("the file ends before the version");
  const int version = ParseLeadingInt(*versionLine);
  if (version < kOldestConfigFileVersion)
    return fail("version " + std::to_string(version) + " is older than " +
                std::to_string(kOldestConfigFileVersion));
  if (reader.NextRaw() != kSectionLine) return fail("not the section line 1855");

  for (const auto& field : kGlobalFields)
    if (version >= field.sinceVersion && !ReadField(reader, field, config))
      return fail("the file ends within the settings");

  if (reader.NextRaw() != kSectionLine) return fail("not the section line 1855");
  if (reader.NextRaw() != kGroupCountLine) return fail("not the group count line 8");
  if (reader.NextRaw() != kGroupLinesLine) return fail("not the group lines line 19");

  for (size_t g = 0; g < config.Groups.size(); ++g)
    if (!ReadGroup(reader, version, config.Groups[g]))
      return fail("group " + std::to_string(g + 1) + " ends early or counts more items than the file holds");
  return true;
}

bool ParseConfigFileBytes(std::string_view utf16leBytes, LauncherConfig& config, std::string* reason) {
  return ParseConfigFileText(platform::FromUtf16Le(std::string(utf16leBytes)), config, reason);
}

std::wstring FormatConfigFileText(const LauncherConfig& config) {
  std::wstring out;
  out += L"\uFEFF\r\n";
  out += kTitleLine;
  out += std::to_wstring(kConfigFileVersion) + L"\r\n";
  out += kSectionLine;
  for (const auto& field : kGlobalFields) WriteField(out, field, config);
  out += kSectionLine;
  out += kGroupCountLine;
  out += kGroupLinesLine;
  for (const LauncherGroup& group : config.Groups) {
    for (const auto& field : kGroupFields) WriteField(out, field, group);
    out += std::to_wstring(group.Items.size()) + L"\r\n";
    for (const LauncherItem& item : group.Items)
      for (const auto& field : kItemFileFields) WriteField(out, field, item);
  }
  return out;
}

std::string FormatConfigFileBytes(const LauncherConfig& config) {
  return platform::ToUtf16Le(FormatConfigFileText(config));
}

}  // namespace today
