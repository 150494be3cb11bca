#pragma once
// UTF-8 <-> wide text at the edge of the JSON forms. Invalid input never throws: bad bytes
// and code points that UTF-8 cannot carry (surrogates, values above U+10FFFF) become U+FFFD.
#include <string>
#include <string_view>

namespace ui {
std::string ToUtf8(std::wstring_view wide);
std::wstring FromUtf8(std::string_view utf8);
}  // namespace ui
