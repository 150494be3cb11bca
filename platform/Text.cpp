/*
 * Converts between UTF-8, wide strings and UTF-16LE, putting U+FFFD in place of what is malformed.
 * The UTF-8 functions that decode, validate and repair share DecodeOne, so they agree on what
 * counts as invalid; AppendUtf8 is its counterpart for output. One wchar_t holds a whole code
 * point here, which needs a 32-bit wchar_t; surrogate pairs exist only in the UTF-16LE bytes. The
 * file functions add the byte order mark and the input and output around the UTF-16LE conversions.
 */
#include "platform/Text.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes one UTF-8 sequence at text[i]; advances i past it. Overlong forms,
// surrogates and values past U+10FFFF give U+FFFD and consume one byte, so every
// invalid byte becomes exactly one replacement character.
char32_t DecodeOne(std::string_view text, size_t& i) {
  // The caller guarantees i < text.size(). As an example, E2 82 AC starts with value 2, becomes
  // 0x82 after the second byte and 0x20AC after the third.
  const auto lead = static_cast<unsigned char>(text[i]);
  int length;
  char32_t value;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    ++i;
    return kReplacement;
  }
  // Only the lead byte is consumed, so the rest of a cut sequence is judged byte by byte: E2 82 at
  // the end gives two replacements.
  if (i + length > text.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    // The byte that broke the sequence is not skipped, as it may begin a character of its own: C3
    // 41 gives U+FFFD and then "A".
    if (!IsContinuation(b)) {
      ++i;
      return kReplacement;
    }
    value = (value << 6) | (b & 0x3F);
  }
  // The smallest value that needs each length, indexed by length; entries 0 and 1 are fillers. C0
  // AF decodes to 0x2F, below 0x80, and is refused as overlong.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || !IsScalarValue(value)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return value;
}

void AppendUtf8(std::string& out, char32_t c) {
  // Done before the length is chosen, so a surrogate or too large value comes out as the three
  // bytes EF BF BD.
  if (!IsScalarValue(c)) c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUnit(std::string& out, uint16_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

}  // namespace

std::wstring Utf8ToWide(std::string_view utf8) {
  std::wstring wide;
  wide.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) wide += static_cast<wchar_t>(DecodeOne(utf8, i));
  return wide;
}

std::string WideToUtf8(std::wstring_view wide) {
  std::string out;
  out.reserve(wide.size());
  for (wchar_t c : wide) AppendUtf8(out, static_cast<char32_t>(c));
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const size_t at = i;
    // A well-formed sequence is consumed whole; DecodeOne steps one byte past a fault.
    if (DecodeOne(bytes, i) == kReplacement && i - at != 3) return false;
  }
  return true;
}

// Each invalid byte grows to three, so the result can be longer than the input; a caller with a
// size limit must cut after repairing.
std::string RepairUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 8);
  for (size_t i = 0; i < bytes.size();) AppendUtf8(out, DecodeOne(bytes, i));
  return out;
}

std::string CutUtf8(const std::string& utf8, size_t maxBytes) {
  if (utf8.size() <= maxBytes) return utf8;
  // utf8[end] is the first byte left out, and it exists because the text is longer than maxBytes.
  // If it is a continuation byte, the cut would split a character. For "a", C3 A9, E2 82 AC and a
  // limit of 5, end moves from 5 to 3.
  size_t end = maxBytes;
  // Step back over continuation bytes so that the cut falls before a lead byte.
  while (end > 0 && IsContinuation(static_cast<unsigned char>(utf8[end]))) --end;
  return utf8.substr(0, end);
}

std::wstring CutWide(const std::wstring& wide, size_t maxChars) {
  return wide.size() <= maxChars ? wide : wide.substr(0, maxChars);
}

std::string ToUtf16Le(const std::wstring& text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (wchar_t w : text) {
    char32_t c = static_cast<char32_t>(w);
    if (!IsScalarValue(c)) c = kReplacement;
    if (c < 0x10000) {
      AppendUnit(out, static_cast<uint16_t>(c));
    } else {
      // U+1F600 leaves 0xF600: the upper ten bits 0x3D give D83D, the lower ten 0x200 give DE00,
      // written as 3D D8 00 DE.
      c -= 0x10000;
      AppendUnit(out, static_cast<uint16_t>(0xD800 | (c >> 10)));
      AppendUnit(out, static_cast<uint16_t>(0xDC00 | (c & 0x3FF)));
    }
  }
  return out;
}

std::wstring FromUtf16Le(const std::string& bytes) {
  std::wstring out;
  out.reserve(bytes.size() / 2);
  // Needs i + 1 < bytes.size(). The casts to unsigned char keep bytes from 0x80 up from being
  // sign-extended into the other half.
  auto unitAt = [&](size_t i) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[i]) |
                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
  };
  size_t i = 0;
  while (i + 1 < bytes.size()) {
    const uint16_t unit = unitAt(i);
    i += 2;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < bytes.size()) {
      const uint16_t low = unitAt(i);
      // The second unit is consumed only when it completes the pair; otherwise the high surrogate
      // is replaced below and the next round decodes that unit by itself.
      if (low >= 0xDC00 && low <= 0xDFFF) {
        i += 2;
        out += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        continue;
      }
    }
    out +=
        (unit >= 0xD800 && unit <= 0xDFFF) ? static_cast<wchar_t>(kReplacement) : static_cast<wchar_t>(unit);
  }
  if (i < bytes.size()) out += static_cast<wchar_t>(kReplacement);  // a lone trailing byte
  return out;
}

std::optional<std::wstring> ReadUtf16LeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE)
    bytes.erase(0, 2);
  return FromUtf16Le(bytes);
}

bool WriteUtf16LeFile(const std::filesystem::path& path, const std::wstring& text, bool bom) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  if (bom) out.write("\xFF\xFE", 2);
  const std::string bytes = ToUtf16Le(text);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the check, because buffered bytes may fail to reach the file only now. The file
  // is truncated in place, so a failure can leave it incomplete.
  out.close();
  return !out.fail();
}

}  // namespace platform
