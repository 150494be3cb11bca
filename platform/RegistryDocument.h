#pragma once
// One hive file in memory: its keys in file order with their values. Key paths are
// full ("HKEY_CURRENT_USER\Software\Ombrel") and compare without regard to case, as
// registry names do. Value types the API does not model (expandable and multi
// strings, qwords, ...) keep their type and bytes, so a rewrite never loses them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Registry.h"

namespace platform {

struct RegistryEntry {
  std::wstring name;     // "" is the key's default value ("@" in the file)
  RegistryValue value;   // what queries see
  int foreignType = -1;  // the hex(N) type as read, -1 when the value is one of ours
  std::vector<uint8_t> foreignBytes;
};

struct RegistryKeyRecord {
  std::wstring path;
  std::vector<RegistryEntry> entries;
};

bool RegistryNamesEqual(std::wstring_view a, std::wstring_view b);

// Keys and values are found through indexes of their folded names, so that building a
// document of n values takes time in proportion to n. Deleting is linear in the key's
// values (or in the keys, for a tree).
class RegistryDocument {
 public:
  const std::vector<RegistryKeyRecord>& Keys() const { return keys_; }

  RegistryKeyRecord* Find(std::wstring_view path);
  const RegistryKeyRecord* Find(std::wstring_view path) const;
  // A key exists when it is listed or when a listed key lies below it.
  bool Exists(std::wstring_view path) const;
  RegistryKeyRecord& Create(std::wstring_view path);  // with every missing parent
  bool DeleteTree(std::wstring_view path);            // false when nothing was there
  std::vector<std::wstring> Subkeys(std::wstring_view path) const;

  const RegistryEntry* FindValue(std::wstring_view path, std::wstring_view name) const;
  void SetValue(std::wstring_view path, const std::wstring& name, const RegistryValue& value);
  void SetEntry(std::wstring_view path, RegistryEntry entry);  // keeps a foreign type
  bool DeleteValue(std::wstring_view path, std::wstring_view name);

 private:
  RegistryEntry* FindEntry(size_t key, std::wstring_view name);
  void IndexEntries(size_t key);
  void IndexKeys();

  std::vector<RegistryKeyRecord> keys_;
  std::unordered_map<std::wstring, size_t> keyIndex_;                 // folded path -> keys_
  std::vector<std::unordered_map<std::wstring, size_t>> entryIndex_;  // per key: folded name -> entries
};

// The text of a hive file. Reads UTF-16LE (with BOM) and UTF-8 files, headed
// "Windows Registry Editor Version 5.00" or "REGEDIT4"; "[-key]" and "name"=- lines
// delete, as in an import. Writes UTF-8 "Windows Registry Editor Version 5.00".
struct RegistryParseError {
  int line = 0;
  std::string reason;
};
struct RegistryParseResult {
  std::optional<RegistryDocument> document;
  RegistryParseError error;  // when document is empty
};
RegistryParseResult ParseRegistryText(std::string_view bytes);
std::string SerializeRegistry(const RegistryDocument& document);

}  // namespace platform
