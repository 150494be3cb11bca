// The registry API over hive files: every read parses the file as it is now; every
// change re-reads it under the hive's lock, applies itself and replaces the file.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>

#include "platform/Registry.h"
#include "platform/RegistryDocument.h"
#include "platform/Text.h"
#include "platform/UserPaths.h"

namespace platform {
namespace {

thread_local std::string lastError;

std::mutex& OverrideMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& HiveOverride(Hive hive) {
  static std::string user, machine;
  return hive == Hive::CurrentUser ? user : machine;
}

std::wstring RootName(Hive hive) {
  return hive == Hive::CurrentUser ? L"HKEY_CURRENT_USER" : L"HKEY_LOCAL_MACHINE";
}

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

// The hive as the file holds it now; a missing file is an empty hive.
std::optional<RegistryDocument> Load(Hive hive) {
  const std::string file = HiveFile(hive);
  auto contents = ReadWholeFile(file);
  if (!contents) {
    if (errno == ENOENT) return RegistryDocument{};
    Fail("cannot read " + file + ": " + std::strerror(errno));
    return std::nullopt;
  }
  return Parse(file, *contents);
}

// Applies change to the hive under its lock. change returns false to refuse (with
// lastError set); changed tells whether the file needs writing.
bool Modify(Hive hive, const std::function<bool(RegistryDocument&, bool& changed)>& change) {
  const std::string file = HiveFile(hive);
  const std::filesystem::path path(file);
  if (!MakePrivateFolders(path.parent_path()))
    return Fail("cannot create the folder of " + file + ": " + std::strerror(errno));
  // The lock lives in its own file: the hive file itself is replaced by each change.
  const std::string lockFile = file + ".lock";
  const int lock = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0) return Fail("cannot open " + lockFile + ": " + std::strerror(errno));
  while (flock(lock, LOCK_EX) != 0) {
    if (errno != EINTR) {
      const std::string reason = "cannot lock " + lockFile + ": " + std::strerror(errno);
      close(lock);
      return Fail(reason);
    }
  }
  bool ok = false;
  if (auto document = Load(hive)) {
    bool changed = false;
    ok = change(*document, changed);
    if (ok && changed) {
      std::string error;
      ok = ReplaceFileAtomically(path, SerializeRegistry(*document), 0600, &error);
      if (!ok) Fail(error);
    }
  }
  close(lock);  // releases the lock
  if (ok) lastError.clear();
  return ok;
}

bool ValidValueName(const std::wstring& name) {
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
    std::lock_guard<std::mutex> lock(OverrideMutex());
    if (!HiveOverride(hive).empty()) return HiveOverride(hive);
  }
  const char* variable = hive == Hive::CurrentUser ? "OMBREL_HKCU" : "OMBREL_HKLM";
  if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') return value;
  if (hive == Hive::CurrentUser) return (ConfigHome() / "ombrel" / "user.reg").string();
  return "/etc/ombrel/machine.reg";
}

bool RegCreateKey(Hive hive, const std::wstring& key) {
  const auto path = FullPath(hive, key);
  if (!path) return false;
  return Modify(hive, [&](RegistryDocument& document, bool& changed) {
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
  lastError.clear();
  return *path == RootName(hive) || document->Exists(*path);
}

bool RegSetValue(Hive hive, const std::wstring& key, const std::wstring& name, const RegistryValue& value) {
  const auto path = FullPath(hive, key);
  if (!path || !ValidValueName(name)) return false;
  return Modify(hive, [&](RegistryDocument& document, bool& changed) {
    document.SetValue(*path, name, value);
    changed = true;
    return true;
  });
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
    return changed || Fail("no value \"" + WideToUtf8(name) + "\" in " + WideToUtf8(*path));
  });
}

bool RegDeleteTree(Hive hive, const std::wstring& key) {
  const auto path = FullPath(hive, key);
  if (!path) return false;
  if (*path == RootName(hive)) return Fail("the root of a hive cannot be deleted");
  return Modify(hive, [&](RegistryDocument& document, bool& changed) {
    changed = document.DeleteTree(*path);
    return changed || Fail("no key " + WideToUtf8(*path));
  });
}

std::vector<std::wstring> RegEnumSubkeys(Hive hive, const std::wstring& key) {
  const auto path = FullPath(hive, key);
  if (!path) return {};
  const auto document = Load(hive);
  if (!document) return {};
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
  if (const auto* record = document->Find(*path))
    for (const auto& entry : record->entries) values.emplace_back(entry.name, entry.value);
  return values;
}

}  // namespace platform
