#include "links/SavedListFormat.h"

#include <cstdlib>

#include "platform/DataProtection.h"
#include "platform/Text.h"

namespace links {
namespace {

bool IsSeparator(char c) { return c == ';' || c == '\r' || c == '\n'; }

// The lines of the file: each runs to a CR immediately followed by LF (both kept), to the
// end of the file, or to kSavedListLineLimit bytes.
std::vector<std::string_view> Lines(std::string_view file) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < file.size()) {
    size_t end = start;
    while (end < file.size() && end - start < kSavedListLineLimit) {
      ++end;
      if (end - start >= 2 && file[end - 2] == '\r' && file[end - 1] == '\n') break;
    }
    lines.push_back(file.substr(start, end - start));
    start = end;
  }
  return lines;
}

// The values of one line: a separator ends a piece, CR or LF ends the line. A line that
// stops without CR or LF (the file's last) ends its last piece with its last character;
// after a ";" there, that last piece is empty: the writer put it there, so it counts.
std::vector<std::string_view> Values(std::string_view line) {
  std::vector<std::string_view> values;
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (!IsSeparator(line[i])) continue;
    values.push_back(line.substr(start, i - start));
    start = i + 1;
    if (line[i] != ';') return values;
  }
  values.push_back(line.substr(start));
  return values;
}

long LeadingInteger(std::string_view piece) {
  const std::string text(piece);
  return std::strtol(text.c_str(), nullptr, 10);
}

}  // namespace

std::string FitToField(const std::string& value, const FieldSpec& field) {
  if (field.kind == FieldKind::Integer) return std::to_string(int(LeadingInteger(value)));
  return platform::CutUtf8(value, field.width > 0 ? field.width - 1 : 0);
}

bool BreaksListShape(std::string_view clearValue) {
  return clearValue.find_first_of(";\r\n") != std::string_view::npos;
}

std::vector<SavedRecord> ParseSavedList(std::string_view file, const std::vector<FieldSpec>& fields) {
  std::vector<SavedRecord> records(kSavedListCapacity, SavedRecord(fields.size()));
  // assign(1, '0') rather than = "0": GCC 12 takes the literal's copy for an overlapping one
  // (-Wrestrict).
  for (SavedRecord& record : records)
    for (size_t f = 0; f < fields.size(); ++f)
      if (fields[f].kind == FieldKind::Integer) record[f].assign(1, '0');
  size_t count = 0;
  const std::vector<std::string_view> lines = Lines(file);
  for (size_t k = 0; k < lines.size() && k < fields.size(); ++k) {
    const FieldSpec& field = fields[k];
    const std::vector<std::string_view> values = Values(lines[k]);
    count = std::min(values.size(), kSavedListCapacity);
    for (size_t r = 0; r < count; ++r) {
      std::string value(values[r]);
      if (field.kind == FieldKind::Secret) {
        const auto clear = platform::UnprotectText(platform::Utf8ToWide(value));
        value = clear ? platform::WideToUtf8(*clear) : std::string();
      }
      records[r][k] = FitToField(value, field);
    }
  }
  records.resize(count);
  return records;
}

std::optional<std::string> FormatSavedList(const std::vector<SavedRecord>& records,
                                           const std::vector<FieldSpec>& fields) {
  if (records.empty()) return std::string();
  std::string file;
  for (size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) file += "\r\n";
    for (size_t r = 0; r < records.size(); ++r) {
      if (r > 0) file += ';';
      const std::string& value = records[r][k];
      if (fields[k].kind == FieldKind::Secret && value.empty()) {
        // Nothing to hide: an empty PIN stays empty, as older files have it.
      } else if (fields[k].kind == FieldKind::Secret) {
        const auto sealed = platform::ProtectText(platform::Utf8ToWide(value));
        if (!sealed) return std::nullopt;
        file += platform::WideToUtf8(*sealed);
      } else if (fields[k].kind == FieldKind::Integer) {
        file += std::to_string(int(LeadingInteger(value)));
      } else {
        file += value;
      }
    }
  }
  return file;
}

}  // namespace links
