#pragma once
// Text conversions. Wide text is std::wstring; the system code page is UTF-8.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
// The one UTF-8 codec of the tree. Decoding never throws: each byte that does not
// belong to a well-formed sequence (a stray continuation, a cut sequence, an overlong
// form, a surrogate, a value past U+10FFFF) becomes one U+FFFD. Encoding turns what
// UTF-8 cannot carry (surrogates, values past U+10FFFF) into U+FFFD.
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);
// Whether every byte belongs to a well-formed sequence: what callers that refuse
// (rather than repair) invalid text check first.
bool IsValidUtf8(std::string_view bytes);
// The text with each invalid byte replaced by U+FFFD, as a decode and encode would
// give it; valid text comes back unchanged.
std::string RepairUtf8(std::string_view bytes);
// The longest prefix of at most maxBytes bytes that ends on a character boundary.
std::string CutUtf8(const std::string& utf8, size_t maxBytes);
std::wstring CutWide(const std::wstring& wide, size_t maxChars);

// UTF-16LE files (a BOM is skipped on read; written when bom is true).
std::optional<std::wstring> ReadUtf16LeFile(const std::filesystem::path& path);
bool WriteUtf16LeFile(const std::filesystem::path& path, const std::wstring& text, bool bom);
std::string ToUtf16Le(const std::wstring& text);
std::wstring FromUtf16Le(const std::string& bytes);
}  // namespace platform
