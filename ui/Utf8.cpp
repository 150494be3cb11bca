/*
 * Converts between wide text and UTF-8 one code point at a time. ToUtf8 hands each wchar_t to
 * Append, while FromUtf8 decodes by lead byte. Both check with Encodable, so they agree on which
 * values become U+FFFD.
 */
#include "ui/Utf8.h"

#include <cstdint>

namespace ui {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool Encodable(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

void Append(std::string& out, char32_t c) {
  // Replaced before the length is chosen, so a bad value takes the three-byte branch: EF BF BD.
  if (!Encodable(c)) c = kReplacement;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}
}  // namespace

std::string ToUtf8(std::wstring_view wide) {
  std::string out;
  out.reserve(wide.size());
  for (wchar_t w : wide) Append(out, char32_t(uint32_t(w)));
  return out;
}

std::wstring FromUtf8(std::string_view utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char b = utf8[i];
    // The number of continuation bytes to expect; -1 marks 80-BF and F8-FF, which cannot start a
    // sequence. For E2 82 AC extra is 2 and c goes 0x2, 0x82, 0x20AC.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {
      out += wchar_t(kReplacement);
      ++i;
      continue;
    }
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    size_t j = 1;
    for (; j <= size_t(extra); ++j) {
      if (i + j >= utf8.size() || (static_cast<unsigned char>(utf8[i + j]) & 0xC0) != 0x80) break;
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + j]) & 0x3F);
    }
    if (j <= size_t(extra)) {  // truncated sequence
      out += wchar_t(kReplacement);
      // Resumes at the byte that broke the sequence, so it is not lost: E2 41 gives U+FFFD, then
      // A.
      i += j;
      continue;
    }
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    out += wchar_t(c < kMinimum[extra] || !Encodable(c) ? kReplacement : c);  // overlong or not a scalar
    i += size_t(extra) + 1;
  }
  return out;
}

}  // namespace ui
