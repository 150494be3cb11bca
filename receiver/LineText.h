#pragma once
// The characters a text argument cannot carry on the receiver line: CR and LF would end
// the command, "$" would start another, "*" a checksum and "," another field. Receiver
// operations refuse a text holding one (result 0, nothing sent); pages check first so
// that they can say which field and which character.
#include <optional>
#include <string_view>

namespace receiver {

inline constexpr std::string_view kLineShapeCharacters = "\r\n$*,";

// The first character of `text` that the line cannot carry, if any.
inline std::optional<wchar_t> FirstCharacterTheLineCannotCarry(std::wstring_view text) {
  for (wchar_t c : text)
    if (c < 0x80 && kLineShapeCharacters.find(char(c)) != std::string_view::npos) return c;
  return std::nullopt;
}

}  // namespace receiver
