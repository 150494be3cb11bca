#pragma once
// Per-user protection of secrets (PIN, passwords): libsodium secretbox with a key file
// (mode 0600) beside the user hive, created on first use (OMBREL_KEY_FILE overrides).
// A tampered or foreign value fails to unprotect; it never yields garbage.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Binary form, for registry binary values; starts with a fixed marker.
std::optional<std::vector<uint8_t>> Protect(const std::vector<uint8_t>& clear);
std::optional<std::vector<uint8_t>> Unprotect(const std::vector<uint8_t>& protectedBytes);
bool IsProtectedBinary(const std::vector<uint8_t>& bytes);

// Text form, for text files: a marked base64 text with no ";", CR or LF.
std::optional<std::wstring> ProtectText(const std::wstring& clear);
// A value without the marker is a clear value from an older version and is returned
// as it is; a marked value that fails to open gives nullopt.
std::optional<std::wstring> UnprotectText(const std::wstring& stored);
bool IsProtectedText(const std::wstring& stored);

}  // namespace platform
