/*
 * Seals secrets with libsodium's secretbox under a key kept in a file, and opens them again.
 * Protect and ProtectText both go through Seal, which creates the key when there is none;
 * UnprotectText rebuilds the binary form and hands it to Unprotect, which accepts only a key that
 * already exists. The key is read from disk for each operation and is held in a Key that wipes
 * itself. LoadKey relies on the errno left by ReadKey to tell a missing file from a bad one.
 */
#include "platform/DataProtection.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/UserPaths.h"

namespace platform {
namespace {

constexpr uint8_t kBinaryMarker[] = {'O', 'M', 'B', 'P', 'R', 'O', 'T', 0x01};
constexpr std::wstring_view kTextMarker = L"#OMP1#";
constexpr size_t kMarkerSize = sizeof kBinaryMarker;
// 24 bytes of nonce and 16 of authentication tag make 40. With the 8-byte marker an empty secret
// takes 48 bytes, the least that IsProtectedBinary accepts.
constexpr size_t kOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;

// The key, wiped when it goes out of scope.
class Key {
 public:
  // A plain memset on memory about to die may be optimized away; sodium_memzero is not.
  ~Key() { sodium_memzero(bytes_.data(), bytes_.size()); }
  uint8_t* Data() { return bytes_.data(); }

 private:
  std::array<uint8_t, crypto_secretbox_KEYBYTES> bytes_{};
};

bool SodiumReady() {
  // The static runs sodium_init once, even with several threads. It returns 1 when the library was
  // already set up, hence >= 0.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Reads a key file of exactly the key's size; anything else is not a key.
bool ReadKey(const std::string& path, Key& key) {
  // O_NOFOLLOW makes open fail with ELOOP when the key file itself is a symbolic link. LoadKey
  // does not take that for a missing file.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  uint8_t extra;
  size_t have = 0;
  bool ok = true;
  // read may return less than was asked for, so the loop goes on until the key is full; end of
  // file before that means the file is too short.
  while (have < crypto_secretbox_KEYBYTES) {
    const ssize_t n = read(fd, key.Data() + have, crypto_secretbox_KEYBYTES - have);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    have += static_cast<size_t>(n);
  }
  // One more read must find the end of the file: 33 bytes are refused just as 31 are.
  if (ok && read(fd, &extra, 1) != 0) ok = false;
  close(fd);
  if (!ok) errno = EINVAL;  // a damaged key file is never replaced: secrets sealed with it would be lost
  return ok;
}

// Creates the key file when there is none. link() publishes it only if no other
// process got there first; then both use the one that won.
bool CreateKey(const std::string& path) {
  if (!MakePrivateFolders(std::filesystem::path(path).parent_path())) return false;
  Key fresh;
  randombytes_buf(fresh.Data(), crypto_secretbox_KEYBYTES);
  // The temporary lies in the key's own folder because link() cannot cross file systems. mkstemp
  // replaces the six X in place.
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());  // mode 0600
  if (fd < 0) return false;
  // The bytes are flushed to disk before the file gets its final name, and a short write is never
  // published.
  const bool written = fchmod(fd, 0600) == 0 &&
                       write(fd, fresh.Data(), crypto_secretbox_KEYBYTES) == crypto_secretbox_KEYBYTES &&
                       fsync(fd) == 0;
  close(fd);
  // EEXIST counts as success: another process has published its key, and this one is dropped.
  const bool published = written && (link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST);
  // After link() the file has two names, so removing this one leaves the key in place.
  unlink(temporary.c_str());
  return published;
}

bool LoadKey(Key& key, bool createWhenMissing) {
  if (!SodiumReady()) return false;
  const std::string path = KeyFilePath();
  if (ReadKey(path, key)) return true;
  // Only a missing file leads to a new key. A file of the wrong size gives EINVAL and one that may
  // not be read EACCES, and both stay untouched.
  if (errno != ENOENT || !createWhenMissing) return false;
  // The key is read back from the file, since it may be the one another process created.
  return CreateKey(path) && ReadKey(path, key);
}

std::optional<std::vector<uint8_t>> Seal(const uint8_t* clear, size_t size) {
  Key key;
  if (!LoadKey(key, true)) return std::nullopt;
  // Marker, nonce, tag, then the encrypted bytes: a 4-byte secret gives 8 + 40 + 4 = 52 bytes.
  std::vector<uint8_t> out(kMarkerSize + kOverhead + size);
  std::memcpy(out.data(), kBinaryMarker, kMarkerSize);
  uint8_t* nonce = out.data() + kMarkerSize;
  // A nonce must not repeat under one key, so each sealing draws a new one; the same secret sealed
  // twice gives different bytes.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, clear, size, nonce, key.Data());
  return out;
}

}  // namespace

std::string KeyFilePath() {
  if (const char* file = std::getenv("OMBREL_KEY_FILE"); file != nullptr && *file != '\0') return file;
  return (std::filesystem::path(HiveFile(Hive::CurrentUser)).parent_path() / "key").string();
}

bool IsProtectedBinary(const std::vector<uint8_t>& bytes) {
  // The size is tested first, which keeps memcmp in bounds and the subtractions in Unprotect from
  // wrapping below zero.
  return bytes.size() >= kMarkerSize + kOverhead &&
         std::memcmp(bytes.data(), kBinaryMarker, kMarkerSize) == 0;
}

std::optional<std::vector<uint8_t>> Protect(const std::vector<uint8_t>& clear) {
  return Seal(clear.data(), clear.size());
}

std::optional<std::vector<uint8_t>> Unprotect(const std::vector<uint8_t>& protectedBytes) {
  if (!IsProtectedBinary(protectedBytes)) return std::nullopt;
  Key key;
  if (!LoadKey(key, false)) return std::nullopt;  // no key yet: nothing can have been sealed here
  const uint8_t* nonce = protectedBytes.data() + kMarkerSize;
  // Tag and encrypted bytes together: for 52 bytes in all, 52 - 8 - 24 = 20, of which 4 are clear
  // text.
  const size_t sealedSize = protectedBytes.size() - kMarkerSize - crypto_secretbox_NONCEBYTES;
  std::vector<uint8_t> clear(sealedSize - crypto_secretbox_MACBYTES);
  if (crypto_secretbox_open_easy(clear.data(), nonce + crypto_secretbox_NONCEBYTES, sealedSize, nonce,
                                 key.Data()) != 0)
    return std::nullopt;  // tampered, or sealed with another key
  return clear;
}

bool IsProtectedText(const std::wstring& stored) { return stored.starts_with(kTextMarker); }

std::optional<std::wstring> ProtectText(const std::wstring& clear) {
  const std::string utf8 = WideToUtf8(clear);
  auto sealed = Seal(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
  if (!sealed) return std::nullopt;
  const size_t payload = sealed->size() - kMarkerSize;
  // The length includes a terminating NUL, which the resize below cuts off: a 44-byte payload
  // needs 60 characters and 61 bytes of room.
  std::string base64(sodium_base64_ENCODED_LEN(payload, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(base64.data(), base64.size(), sealed->data() + kMarkerSize, payload,
                    sodium_base64_VARIANT_ORIGINAL);
  base64.resize(std::strlen(base64.c_str()));
  return std::wstring(kTextMarker) + Utf8ToWide(base64);
}

std::optional<std::wstring> UnprotectText(const std::wstring& stored) {
  if (!IsProtectedText(stored)) return stored;  // a clear value from an older version
  if (!SodiumReady()) return std::nullopt;
  const std::string base64 = WideToUtf8(stored.substr(kTextMarker.size()));
  // The text form leaves out the binary marker, so it is put back in front for Unprotect. Base64
  // decodes to fewer bytes than it has characters, so this is room enough.
  std::vector<uint8_t> sealed(kMarkerSize + base64.size());
  std::memcpy(sealed.data(), kBinaryMarker, kMarkerSize);
  size_t decoded = 0;
  // With no ignore list and no end pointer, a single character outside the base64 alphabet fails
  // the whole value.
  if (sodium_base642bin(sealed.data() + kMarkerSize, base64.size(), base64.data(), base64.size(), nullptr,
                        &decoded, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    return std::nullopt;
  sealed.resize(kMarkerSize + decoded);
  const auto clear = Unprotect(sealed);
  if (!clear) return std::nullopt;
  const std::string utf8(clear->begin(), clear->end());
  if (!IsValidUtf8(utf8)) return std::nullopt;  // not text we sealed
  return Utf8ToWide(utf8);
}

}  // namespace platform
