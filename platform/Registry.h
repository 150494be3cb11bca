#pragma once
// The settings store: registry hives kept as text files in the registry export
// format. HKEY_CURRENT_USER lives in $XDG_CONFIG_HOME/ombrel/user.reg (or the file set
// by OMBREL_HKCU), HKEY_LOCAL_MACHINE in $OMBREL_HKLM or /etc/ombrel/machine.reg.
// Every change re-reads the file, applies itself, and replaces the file atomically
// under an advisory lock. Only a regular file of at most 64 MiB is read; reads parse it
// again only when it changed. Key paths use backslashes: "Software\\Veltaro\\GNSS Ombrel".
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class Hive { CurrentUser, LocalMachine };

struct RegistryValue {
  enum class Type { String, Dword, Binary };
  Type type = Type::String;
  std::wstring text;            // String
  uint32_t dword = 0;           // Dword
  std::vector<uint8_t> binary;  // Binary
};

// Why the last call of this thread failed ("user.reg line 12: ..."); empty after success.
const std::string& RegistryLastError();

// Points a hive at another file (tests, --settings); an empty path restores the default.
void SetHiveFile(Hive hive, const std::string& path);
std::string HiveFile(Hive hive);

bool RegCreateKey(Hive hive, const std::wstring& key);  // with every missing parent
bool RegKeyExists(Hive hive, const std::wstring& key);
bool RegSetValue(Hive hive, const std::wstring& key, const std::wstring& name,
                 const RegistryValue& value);  // creates the key when missing
// Sets every value of `values` in one replace of the file: all of them or none.
bool RegSetValues(Hive hive, const std::wstring& key,
                  const std::vector<std::pair<std::wstring, RegistryValue>>& values);
// Many keys with their values in one replace of the file: each key is created with its
// parents and its values set. A key or value whose name the file could not hold is left
// out (false, and RegistryLastError names it); the rest is written all the same.
struct RegistryKeyValues {
  std::wstring key;
  std::vector<std::pair<std::wstring, RegistryValue>> values;
};
bool RegSetKeys(Hive hive, const std::vector<RegistryKeyValues>& keys);
bool RegSetString(Hive hive, const std::wstring& key, const std::wstring& name, const std::wstring& value);
bool RegSetDword(Hive hive, const std::wstring& key, const std::wstring& name, uint32_t value);
bool RegSetBinary(Hive hive, const std::wstring& key, const std::wstring& name,
                  const std::vector<uint8_t>& value);
std::optional<RegistryValue> RegQueryValue(Hive hive, const std::wstring& key,
                                           const std::wstring& name);  // "" = default value
bool RegDeleteValue(Hive hive, const std::wstring& key, const std::wstring& name);
bool RegDeleteTree(Hive hive, const std::wstring& key);
// Several trees in one replace of the file; keys that are not there are passed over.
bool RegDeleteTrees(Hive hive, const std::vector<std::wstring>& keys);
std::vector<std::wstring> RegEnumSubkeys(Hive hive, const std::wstring& key);  // direct children
std::vector<std::pair<std::wstring, RegistryValue>> RegEnumValues(Hive hive, const std::wstring& key);

// The application profile: HKEY_CURRENT_USER\Software\<company>\<application>\<section>.
class Profile {
 public:
  Profile(std::wstring company, std::wstring application);
  int GetInt(const std::wstring& section, const std::wstring& key, int defaultValue) const;
  bool WriteInt(const std::wstring& section, const std::wstring& key, int value);
  std::wstring GetString(const std::wstring& section, const std::wstring& key,
                         const std::wstring& defaultValue) const;
  bool WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value);
  std::optional<std::vector<uint8_t>> GetBinary(const std::wstring& section, const std::wstring& key) const;
  bool WriteBinary(const std::wstring& section, const std::wstring& key, const std::vector<uint8_t>& value);
  // Several values of one section in one replace of the file.
  bool WriteValues(const std::wstring& section,
                   const std::vector<std::pair<std::wstring, RegistryValue>>& values);
  std::optional<RegistryValue> GetValue(const std::wstring& section, const std::wstring& key) const;
  std::wstring SectionKey(const std::wstring& section) const;

 private:
  std::wstring company_, application_;
};

}  // namespace platform
