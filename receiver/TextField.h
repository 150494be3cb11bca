#pragma once
// A fixed-size text field of a receiver record: Size bytes of the system code page
// (UTF-8), holding at most Size - 1 bytes of text. Longer values are cut on a character
// boundary, so nothing a receiver sends can overrun a field or split a character.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace receiver {

// The length of the longest prefix of `text` of at most maxBytes bytes that does not end
// inside a UTF-8 sequence.
constexpr size_t Utf8CutLength(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  size_t cut = maxBytes;
  // Step back over continuation bytes (10xxxxxx) so the cut lands before a lead byte.
  size_t back = 0;
  while (cut > 0 && back < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
    --cut;
    ++back;
  }
  if ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) return maxBytes;  // not UTF-8: plain cut
  return cut;
}

template <size_t Size>
class TextField {
  static_assert(Size >= 1);

 public:
  static constexpr size_t kSize = Size;
  static constexpr size_t kMaxLength = Size - 1;

  TextField() = default;
  explicit TextField(std::string_view text) { Assign(text); }

  void Assign(std::string_view text) {
    length_ = Utf8CutLength(text, kMaxLength);
    std::memcpy(text_, text.data(), length_);
    text_[length_] = '\0';
  }
  void Clear() { Assign({}); }

  std::string_view View() const { return {text_, length_}; }
  std::string Str() const { return std::string(View()); }
  const char* CStr() const { return text_; }
  size_t Length() const { return length_; }
  bool Empty() const { return length_ == 0; }

  bool operator==(const TextField& other) const { return View() == other.View(); }
  bool operator==(std::string_view other) const { return View() == other; }

 private:
  char text_[Size] = {};
  size_t length_ = 0;
};

}  // namespace receiver
