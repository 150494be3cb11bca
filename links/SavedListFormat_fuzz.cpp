// Saved-list files from anywhere: the reader never gives more than 100 records nor a
// value longer than its field, and what it read survives being written and read again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "links/SavedListFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using links::FieldKind;
  // Clear fields only: protected ones need the user's key, which a fuzz run must not make.
  static const std::vector<links::FieldSpec> fields = {
      {FieldKind::Text, 36}, {FieldKind::Integer, 0}, {FieldKind::Text, 9}, {FieldKind::Text, 33}};
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const auto records = links::ParseSavedList(file, fields);
  if (records.size() > links::kSavedListCapacity) abort();
  for (const auto& record : records) {
    if (record.size() != fields.size()) abort();
    for (size_t f = 0; f < fields.size(); ++f)
      if (fields[f].kind == FieldKind::Text && record[f].size() >= fields[f].width) abort();
  }
  const auto written = links::FormatSavedList(records, fields);
  if (!written || links::ParseSavedList(*written, fields) != records) abort();
  return 0;
}
