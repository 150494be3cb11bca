#pragma once
// Writing a board receiver operation's out-parameters: each one only when the caller
// gave it, texts converted from the system code page to wide text.
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace receiver {

template <class T, class V>
void Put(T* out, V value) {
  if (out != nullptr) *out = static_cast<T>(value);
}

inline void PutText(std::wstring* out, std::string_view text) {
  if (out != nullptr) *out = platform::Utf8ToWide(std::string(text));
}

}  // namespace receiver
