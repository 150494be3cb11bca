#pragma once
// Helpers shared by the reply decoders: code-table lookups and keyed fields.
#include <string_view>

#include "receiver/FieldCursor.h"
#include "receiver/ReceiverCodes.h"

namespace receiver {

// The code of `word` in `table`, or `fallback` when the table does not hold it.
template <size_t N>
int32_t CodeOr(const std::array<CodeWord, N>& table, std::string_view word, int32_t fallback) {
  return CodeOfWord(table, word).value_or(fallback);
}

// Walks keyed fields from the cursor to the "*" or the line's end. A keyed field is a
// three-letter key, one separator and the value up to the next field end
// ("PRT,2101"); onField(key, value) is called for each.
template <class OnField>
void ForEachKeyedField(FieldCursor& f, OnField onField) {
  while (!f.AtEnd() && f.Peek() != '*' && f.Peek() != '\r' && f.Peek() != '\n') {
    const std::string_view key = f.Rest().substr(0, 3);
    f.Step(4);
    const std::string_view value = f.Field();
    onField(key, value);
    f.Step();
  }
}

// The integer a value field holds, read as the standard conversion reads it.
inline int32_t IntegerOf(std::string_view value) { return FieldCursor(value, 0).Integer(); }

}  // namespace receiver
