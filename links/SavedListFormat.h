#pragma once
// The text form of a saved connection list: one line per record field, in field order;
// a line holds that field of every record, separated by ";"; lines are joined by CR LF,
// with none after the last; an empty list is an empty file. Integers are decimal. Secret
// fields (PINs, passwords) are written in the platform's protected text form, which
// holds no ";", CR or LF (an empty one stays empty); a clear value written by an older
// version is still read.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace links {

enum class FieldKind { Text, Integer, Secret };

struct FieldSpec {
  FieldKind kind;
  size_t width;  // bytes of the record field, its terminator included (texts hold width - 1)
};

// One record: one value per field, texts as UTF-8, integers in decimal ("0" when empty).
using SavedRecord = std::vector<std::string>;

inline constexpr size_t kSavedListCapacity = 100;  // records a list can hold
inline constexpr size_t kSavedListAddLimit = 99;   // an add finds room only below this
inline constexpr size_t kSavedListLineLimit = 9999;

// The records of a file. A damaged file never gives more than kSavedListCapacity
// records (extra values are dropped) nor a value longer than its field (cut on a
// character boundary). A protected value that cannot be opened with this user's key
// reads as empty.
std::vector<SavedRecord> ParseSavedList(std::string_view file, const std::vector<FieldSpec>& fields);

// The file of these records; nullopt when a secret could not be protected (the key file
// cannot be read or created), so that nothing is written in clear.
std::optional<std::string> FormatSavedList(const std::vector<SavedRecord>& records,
                                           const std::vector<FieldSpec>& fields);

// A value the file cannot hold in clear: it contains ";", CR or LF.
bool BreaksListShape(std::string_view clearValue);

// The value as the record field keeps it: cut to width - 1 bytes on a character
// boundary; integers reduced to the decimal value at their start.
std::string FitToField(const std::string& value, const FieldSpec& field);

}  // namespace links
