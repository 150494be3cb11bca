// The registry API over hive files: every read sees the file as it is now (parsed again
// only when its size, modification time or inode changed); every change re-reads it under
// the hive's lock, applies itself and replaces the file once.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/Registry.h"
#include "platform/RegistryDocument.h"
#include "platform/SettingsFiles.h"
#include "platform/Text.h"
#include "platform/UserPaths.h"

namespace platform {
namespace {

// One per thread, so a failure in one thread never overwrites the reason another is about to read.
thread_local std::string lastError;

// A bigger file is not read (README.md): a hive of the program's own is a few kilobytes.
constexpr size_t kMaxHiveBytes = 64 * 1024 * 1024;

// Guards the strings of HiveOverride, which SetHiveFile may change while another thread resolves a
// path.
std::mutex& OverrideMutex() {
  static std::mutex mutex;
  return mutex;
}

// Hands out a reference to shared state, so OverrideMutex must be held for as long as it is used.
// An empty string means no override.
std::string& HiveOverride(Hive hive) {
  static std::string user, machine;
  return hive == Hive::CurrentUser ? user : machine;
}

std::wstring RootName(Hive hive) {
  return hive == Hive::CurrentUser ? L"HKEY_CURRENT_USER" : L"HKEY_LOCAL_MACHINE";
}

// The false result lets a caller record the reason and fail in one statement: return Fail(...).
bool Fail(std::string reason) {
  lastError = std::move(reason);
  return false;
}

bool HasControlCharacter(const std::wstring& text) {
  for (wchar_t c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// "Software\Veltaro\" gives "HKEY_CURRENT_USER\Software\Veltaro"; an empty part or a
// control character makes a key name that the file could not hold.
std::optional<std::wstring> FullPath(Hive hive, const std::wstring& key) {
  // Backslashes at both ends are trimmed before the checks, so a doubled one found later lies
  // inside the key. A key of nothing but backslashes becomes empty and names the root of the hive.
  size_t begin = 0, end = key.size();
  while (begin < end && key[begin] == L'\\') ++begin;
  while (end > begin && key[end - 1] == L'\\') --end;
  const std::wstring inner = key.substr(begin, end - begin);
  if (HasControlCharacter(inner) || inner.find(L"\\\\") != std::wstring::npos) {
    Fail("invalid key name \"" + WideToUtf8(key) + "\"");
    return std::nullopt;
  }
  return inner.empty() ? RootName(hive) : RootName(hive) + L"\\" + inner;
}

std::string DisplayName(const std::string& file) {
  const auto slash = file.rfind('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

std::optional<RegistryDocument> Parse(const std::string& file, const std::string& contents) {
  auto result = ParseRegistryText(contents);
  if (!result.document) {
    Fail(DisplayName(file) + " line " + std::to_string(result.error.line) + ": " + result.error.reason);
    return std::nullopt;
  }
  return std::move(result.document);
}

// What tells one version of a file from another without reading it.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};
  // The change time is compared too: it moves even when a program sets the modification time back
  // after writing.
  bool operator==(const FileIdentity& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

std::optional<FileIdentity> IdentityOf(const std::string& file) {
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

// The last document read or written per hive file, with the identity it had then.
struct CachedHive {
  FileIdentity identity;
  // Shared and const: a reader goes on using its document without a lock after the cache entry is
  // replaced or erased.
  std::shared_ptr<const RegistryDocument> document;
};
std::mutex& CacheMutex() {
  static std::mutex mutex;
  return mutex;
}
// Keyed by file path, not by hive, so pointing a hive at another file cannot return the old file's
// document. CacheMutex must be held during use.
std::map<std::string, CachedHive>& Cache() {
  static std::map<std::string, CachedHive> cache;
  return cache;
}

void Forget(const std::string& file) {
  std::lock_guard lock(CacheMutex());
  Cache().erase(file);
}

// A file changed within the last moments may change again within the same tick of the
// file system's clock, with its identity unchanged: such a reading is not kept.
bool SettledSince(const timespec& modified) {
  // For a file modified at 10.95 s and read at 11.02 s, the age is 1,000,000,000 + (20,000,000 -
  // 950,000,000) = 70,000,000 ns, below the 100 ms limit, so it is not kept. A modification time
  // in the future gives a negative age and is not kept either.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const int64_t ageNs =
      (int64_t(now.tv_sec) - modified.tv_sec) * 1000000000 + (now.tv_nsec - modified.tv_nsec);
  return ageNs > 100 * 1000000;
}

// The hive as the file holds it now; a missing file is an empty hive.
std::shared_ptr<const RegistryDocument> Load(Hive hive) {
  // Success leaves lastError as it was; clearing it is up to the callers. A null result means the
  // reason has been set.
  const std::string file = HiveFile(hive);
  // Taken before the read, so that comparing it with the identity afterwards shows a change made
  // in between.
  const std::optional<FileIdentity> before = IdentityOf(file);
  if (before) {
    // The lock covers only the lookup. Reading and parsing run without it, so two threads may
    // parse the same file at once, and the later one simply stores its result over the other's.
    std::lock_guard lock(CacheMutex());
    auto it = Cache().find(file);
    if (it != Cache().end() && it->second.identity == *before) return it->second.document;
  }
  std::string reason;
  auto contents = ReadRegularFile(file, kMaxHiveBytes, &reason);
  if (!contents) {
    // Only a missing file counts as empty. If an unreadable or oversized one did, the next change
    // would replace it with a file holding little more than that change.
    if (errno == ENOENT) return std::make_shared<const RegistryDocument>();
    Fail(file + " is not used: " + reason);
    return nullptr;
  }
  auto parsed = Parse(file, *contents);
  if (!parsed) return nullptr;
  auto document = std::make_shared<const RegistryDocument>(std::move(*parsed));
  // Kept only when the file did not change while it was read.
  if (before && IdentityOf(file) == before && SettledSince(before->modified)) {
    std::lock_guard lock(CacheMutex());
    Cache()[file] = {*before, document};
  }
  return document;
}

// Applies change to the hive under its lock. change returns false to refuse (with
// lastError set); changed tells whether the file needs writing.
bool Modify(Hive hive, const std::function<bool(RegistryDocument&, bool& changed)>& change) {
  // The path is resolved here for the lock and the replacement, and once more inside Load.
  const std::string file = HiveFile(hive);
  const std::filesystem::path path(file);
  if (!MakePrivateFolders(path.parent_path()))
    return Fail("cannot create the folder of " + file + ": " + std::strerror(errno));
  // Taken before Load and held until the function returns. If the hive were loaded first, a change
  // another writer made in between would be overwritten.
  const WriterLock lock(path);
  if (!lock.Held()) return Fail(lock.Error());
  bool ok = false;
  if (auto loaded = Load(hive)) {
    // Works on a copy, because the loaded document may be shared with the cache and with readers.
    // A refused or failed change thus leaves nothing behind.
    RegistryDocument document = *loaded;
    bool changed = false;
    ok = change(document, changed);
    // A change that altered nothing succeeds without touching the file.
    if (ok && changed) {
      std::string error;
      ok = ReplaceLockedFile(lock, path, SerializeRegistry(document), 0600, &error);
      // Done after a failed replacement too, so that the next read goes back to the file whatever
      // state it is in.
      Forget(file);
      if (!ok) Fail(error);
    }
  }
  if (ok) lastError.clear();
  return ok;
}

bool ValidValueName(const std::wstring& name) {
  // An empty name passes, since it stands for the key's default value.
  if (!HasControlCharacter(name)) return true;
  return Fail("invalid value name \"" + WideToUtf8(name) + "\"");
}

}  // namespace

const std::string& RegistryLastError() { return lastError; }

void SetHiveFile(Hive hive, const std::string& path) {
  std::lock_guard<std::mutex> lock(OverrideMutex());
  HiveOverride(hive) = path;
}

std::string HiveFile(Hive hive) {
  {
    // The override is copied into the result while the lock is held, so no reference to it
    // escapes.
    std::lock_guard<std::mutex> lock(OverrideMutex());
    if (!HiveOverride(hive).empty()) return HiveOverride(hive);
  }
  const char* variable = hive == Hive::CurrentUser ? "OMBREL_HKCU" : "OMBREL_HKLM";
  // A variable that is set but empty counts as not set.
  if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') return value;
  if (hive == Hive::CurrentUser) return (ConfigHome() / "ombrel" / "user.reg").string();
  return "/etc/ombrel/machine.reg";
}

bool RegCreateKey(Hive hive, const std::wstring& key) {
  const auto path = FullPath(hive, key);
  if (!path) return false;
  return Modify(hive, [&](RegistryDocument& document, bool& changed) {
    // Find and not Exists: Exists also accepts a key that is merely implied by a listed key below
    // it, and that one still has to be created.
    changed = document.Find(*path) == nullptr;
    if (changed) document.Create(*path);
    return true;
  });
}

bool RegKeyExists(Hive hive, const std::wstring& key) {
  const auto path = FullPath(hive, key);
  if (!path) return false;
  const auto document = Load(hive);
  if (!document) return false;
  // Cleared before answering, so that false with an empty lastError means "not there", while false
  // with a reason means the hive could not be read.
  lastError.clear();
  // The root exists even in an empty hive, where no key is listed.
  return *path == RootName(hive) || document->Exists(*path);
}

bool RegSetValue(Hive hive, const std::wstring& key, const std::wstring& name, const RegistryValue& value) {
  const auto path = FullPath(hive, key);
  if (!path || !ValidValueName(name)) return false;
  return Modify(hive, [&](RegistryDocument& document, bool& changed) {
    document.SetValue(*path, name, value);
    // Set without comparing, so storing an equal value rewrites the file as well.
    changed = true;
    return true;
  });
}

bool RegSetValues(Hive hive, const std::wstring& key,
                  const std::vector<std::pair<std::wstring, RegistryValue>>& values) {
  const auto path = FullPath(hive, key);
  if (!path) return false;
  // All names are checked before the hive is opened for change, so one bad name means nothing is
  // written.
  for (const auto& [name, value] : values)
    if (!ValidValueName(name)) return false;
  return Modify(hive, [&](RegistryDocument& document, bool& changed) {
    for (const auto& [name, value] : values) document.SetValue(*path, name, value);
    changed = true;
    return true;
  });
}

bool RegSetKeys(Hive hive, const std::vector<RegistryKeyValues>& keys) {
  struct Valid {
    std::wstring path;
    // Points into the caller's vector, which outlives this call; the values are not copied.
    const RegistryKeyValues* key;
  };
  std::vector<Valid> valid;
  std::string leftOut;
  for (const RegistryKeyValues& key : keys) {
    auto path = FullPath(hive, key.key);
    bool namesOk = path.has_value();
    // The && stops the checks at the first bad name, so lastError keeps the reason for that one.
    for (const auto& [name, value] : key.values) namesOk = namesOk && ValidValueName(name);
    // A key goes in with all its values or not at all. Of several reasons, the first is kept for
    // the caller.
    if (namesOk)
      valid.push_back({std::move(*path), &key});
    else if (leftOut.empty())
      leftOut = lastError;
  }
  const bool written = Modify(hive, [&](RegistryDocument& document, bool& changed) {
    for (const Valid& key : valid) {
      // Created explicitly, so that a key without values is written too.
      document.Create(key.path);
      for (const auto& [name, value] : key.key->values) document.SetValue(key.path, name, value);
    }
    // When no key passed the checks, the file is left alone.
    changed = !valid.empty();
    return true;
  });
  if (!written) return false;
  // Modify has cleared lastError by now, so the saved reason is put back: the result is false
  // although the valid keys were written.
  return leftOut.empty() || Fail(leftOut);
}

bool RegSetString(Hive hive, const std::wstring& key, const std::wstring& name, const std::wstring& value) {
  RegistryValue v;
  v.type = RegistryValue::Type::String;
  v.text = value;
  return RegSetValue(hive, key, name, v);
}

bool RegSetDword(Hive hive, const std::wstring& key, const std::wstring& name, uint32_t value) {
  RegistryValue v;
  v.type = RegistryValue::Type::Dword;
  v.dword = value;
  return RegSetValue(hive, key, name, v);
}

bool RegSetBinary(Hive hive, const std::wstring& key, const std::wstring& name,
                  const std::vector<uint8_t>& value) {
  RegistryValue v;
  v.type = RegistryValue::Type::Binary;
  v.binary = value;
  return RegSetValue(hive, key, name, v);
}

std::optional<RegistryValue> RegQueryValue(Hive hive, const std::wstring& key, const std::wstring& name) {
  const auto path = FullPath(hive, key);
  if (!path) return std::nullopt;
  const auto document = Load(hive);
  if (!document) return std::nullopt;
  // The entry points into the document, which the shared pointer keeps alive until the value has
  // been copied into the result.
  const RegistryEntry* entry = document->FindValue(*path, name);
  if (entry == nullptr) {
    Fail("no value \"" + WideToUtf8(name) + "\" in " + WideToUtf8(*path));
    return std::nullopt;
  }
  lastError.clear();
  return entry->value;
}

bool RegDeleteValue(Hive hive, const std::wstring& key, const std::wstring& name) {
  const auto path = FullPath(hive, key);
  if (!path) return false;
  return Modify(hive, [&](RegistryDocument& document, bool& changed) {
    changed = document.DeleteValue(*path, name);
    // A value that is not there is a refusal: Modify returns false and does not write.
    return changed || Fail("no value \"" + WideToUtf8(name) + "\" in " + WideToUtf8(*path));
  });
}

bool RegDeleteTree(Hive hive, const std::wstring& key) {
  const auto path = FullPath(hive, key);
  if (!path) return false;
  // An exact comparison is enough, because FullPath itself builds the root's name, for an empty
  // key for example.
  if (*path == RootName(hive)) return Fail("the root of a hive cannot be deleted");
  return Modify(hive, [&](RegistryDocument& document, bool& changed) {
    changed = document.DeleteTree(*path);
    return changed || Fail("no key " + WideToUtf8(*path));
  });
}

bool RegDeleteTrees(Hive hive, const std::vector<std::wstring>& keys) {
  // Every key is checked before the first deletion, so an invalid name or a root among them leaves
  // the hive as it was.
  std::vector<std::wstring> paths;
  for (const std::wstring& key : keys) {
    const auto path = FullPath(hive, key);
    if (!path) return false;
    if (*path == RootName(hive)) return Fail("the root of a hive cannot be deleted");
    paths.push_back(*path);
  }
  return Modify(hive, [&](RegistryDocument& document, bool& changed) {
    // DeleteTree stands to the left of || so that it runs for each path; the other way round, the
    // first deletion would make the rest be skipped.
    for (const std::wstring& path : paths) changed = document.DeleteTree(path) || changed;
    return true;
  });
}

std::vector<std::wstring> RegEnumSubkeys(Hive hive, const std::wstring& key) {
  const auto path = FullPath(hive, key);
  if (!path) return {};
  const auto document = Load(hive);
  if (!document) return {};
  // An empty list with an empty lastError means no subkeys; with a reason, the call failed.
  lastError.clear();
  return document->Subkeys(*path);
}

std::vector<std::pair<std::wstring, RegistryValue>> RegEnumValues(Hive hive, const std::wstring& key) {
  const auto path = FullPath(hive, key);
  if (!path) return {};
  const auto document = Load(hive);
  if (!document) return {};
  lastError.clear();
  std::vector<std::pair<std::wstring, RegistryValue>> values;
  // Unlike in RegQueryValue, a missing key is no error here and gives an empty list.
  if (const auto* record = document->Find(*path))
    for (const auto& entry : record->entries) values.emplace_back(entry.name, entry.value);
  return values;
}

}  // namespace platform
