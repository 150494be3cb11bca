/*
 * Keeps an application's settings in the current user's hive, one registry key per section.
 * GetValue is the common way to read: the typed readers call it and then check the type, so a
 * missing value and one of another type end alike, in the default or in nullopt. The writers build
 * the same key and return the registry call's result. The object holds only the two names and no
 * values, so nothing here has to be flushed or refreshed.
 */
#include "platform/Registry.h"

namespace platform {

Profile::Profile(std::wstring company, std::wstring application)
    : company_(std::move(company)), application_(std::move(application)) {}

// Company "X", application "Y" and section "View" give Software\X\Y\View. Reading and writing both
// build the key here, so a change would leave stored settings behind under the old key.
std::wstring Profile::SectionKey(const std::wstring& section) const {
  return L"Software\\" + company_ + L"\\" + application_ + L"\\" + section;
}

std::optional<RegistryValue> Profile::GetValue(const std::wstring& section, const std::wstring& key) const {
  return RegQueryValue(Hive::CurrentUser, SectionKey(section), key);
}

// As the application framework does: a value of another type reads as the default.
int Profile::GetInt(const std::wstring& section, const std::wstring& key, int defaultValue) const {
  const auto value = GetValue(section, key);
  return value && value->type == RegistryValue::Type::Dword ? static_cast<int>(value->dword) : defaultValue;
}

bool Profile::WriteInt(const std::wstring& section, const std::wstring& key, int value) {
  // The store holds unsigned 32-bit numbers: -1 is written as 4294967295, and GetInt casts it back
  // to -1.
  return RegSetDword(Hive::CurrentUser, SectionKey(section), key, static_cast<uint32_t>(value));
}

std::wstring Profile::GetString(const std::wstring& section, const std::wstring& key,
                                const std::wstring& defaultValue) const {
  const auto value = GetValue(section, key);
  return value && value->type == RegistryValue::Type::String ? value->text : defaultValue;
}

bool Profile::WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
  return RegSetString(Hive::CurrentUser, SectionKey(section), key, value);
}

std::optional<std::vector<uint8_t>> Profile::GetBinary(const std::wstring& section,
                                                       const std::wstring& key) const {
  const auto value = GetValue(section, key);
  // There is no default here; nullopt lets the caller tell a missing value from a stored one of
  // zero bytes.
  if (!value || value->type != RegistryValue::Type::Binary) return std::nullopt;
  return value->binary;
}

bool Profile::WriteBinary(const std::wstring& section, const std::wstring& key,
                          const std::vector<uint8_t>& value) {
  return RegSetBinary(Hive::CurrentUser, SectionKey(section), key, value);
}

bool Profile::WriteValues(const std::wstring& section,
                          const std::vector<std::pair<std::wstring, RegistryValue>>& values) {
  return RegSetValues(Hive::CurrentUser, SectionKey(section), values);
}

}  // namespace platform
