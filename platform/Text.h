#pragma once
// Text conversions. Wide text is std::wstring; the system code page is UTF-8.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {
std::wstring Utf8ToWide(const std::string& utf8);  // invalid bytes become U+FFFD
std::string WideToUtf8(const std::wstring& wide);
// The longest prefix of at most maxBytes bytes that ends on a character boundary.
std::string CutUtf8(const std::string& utf8, size_t maxBytes);
std::wstring CutWide(const std::wstring& wide, size_t maxChars);

// UTF-16LE files (a BOM is skipped on read; written when bom is true).
std::optional<std::wstring> ReadUtf16LeFile(const std::filesystem::path& path);
bool WriteUtf16LeFile(const std::filesystem::path& path, const std::wstring& text, bool bom);
std::string ToUtf16Le(const std::wstring& text);
std::wstring FromUtf16Le(const std::string& bytes);
}  // namespace platform
