#pragma once
// Per-user protection of secrets (PIN, passwords): libsodium secretbox with a key file
// (mode 0600) beside the user hive, created on first use (OMBREL_KEY_FILE overrides).
// A tampered or foreign value fails to unprotect; it never yields garbage.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The key file in use: $OMBREL_KEY_FILE, else "key" beside the user hive.
std::string KeyFilePath();

// Binary form, for registry binary values: the marker "OMBPROT" 0x01, a 24-byte nonce,
// then the sealed bytes (16 more than the clear ones). nullopt when the key file
// cannot be read or created.
std::optional<std::vector<uint8_t>> Protect(const std::vector<uint8_t>& clear);
std::optional<std::vector<uint8_t>> Unprotect(const std::vector<uint8_t>& protectedBytes);
bool IsProtectedBinary(const std::vector<uint8_t>& bytes);

// Text form, for text files: "#OMP1#" then the binary form after its marker in base64
// (A-Z a-z 0-9 + / =): no ";", CR or LF.
std::optional<std::wstring> ProtectText(const std::wstring& clear);
// A value without the marker is a clear value from an older version and is returned
// as it is; a marked value that fails to open gives nullopt.
std::optional<std::wstring> UnprotectText(const std::wstring& stored);
bool IsProtectedText(const std::wstring& stored);

}  // namespace platform
