// The registry form of the configuration under HKEY_CURRENT_USER\Software\Ombrel.
#include <algorithm>
#include <cwctype>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Registry.h"
#include "today/LauncherConfigFields.h"
#include "today/LauncherConfigStore.h"

namespace today {

namespace {

using platform::Hive;
using platform::RegistryValue;
using Values = std::vector<std::pair<std::wstring, RegistryValue>>;

constexpr Hive kHive = Hive::CurrentUser;
constexpr int kOpenAttempts = 3;
const std::wstring kErrorCaption = L"Error!!";

bool LastCallFailed() { return !platform::RegistryLastError().empty(); }

// A key that is missing reads as an empty key, as opening it with create-or-open would
// give; only a hive that cannot be read makes the key unreadable.
enum class KeyState { Present, Missing, Unreadable };

KeyState ProbeKey(const std::wstring& key) {
  if (platform::RegKeyExists(kHive, key)) return KeyState::Present;
  return LastCallFailed() ? KeyState::Unreadable : KeyState::Missing;
}

// The values of a key, or nullopt when the hive cannot be read.
std::optional<Values> ReadValues(const std::wstring& key) {
  Values values = platform::RegEnumValues(kHive, key);
  if (LastCallFailed()) return std::nullopt;
  return values;
}

bool SameName(const std::wstring& a, const wchar_t* b) {
  // Value names compare without regard to case, as the registry does.
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return i == a.size() && !b[i];
}

const RegistryValue* FindValue(const Values& values, const wchar_t* name) {
  for (const auto& [valueName, value] : values)
    if (SameName(valueName, name)) return &value;
  return nullptr;
}

std::wstring CutText(const std::wstring& text) { return text.substr(0, LauncherConfig::kMaxTextLength); }

// Applies every value of the table that exists with the right type; the rest keep
// their current settings.
template <class Record, size_t N>
void ApplyValues(const Values& values, const std::array<SettingField<Record>, N>& fields, Record& record) {
  for (const auto& field : fields) {
    if (!field.inRegistry) continue;
    const RegistryValue* value = FindValue(values, field.name);
    if (!value) continue;
    if (field.number && value->type == RegistryValue::Type::Dword)
      record.*field.number = static_cast<int32_t>(value->dword);
    else if (field.text && value->type == RegistryValue::Type::String)
      record.*field.text = CutText(value->text);
  }
}

template <class Record, size_t N>
Values ValuesOf(const std::array<SettingField<Record>, N>& fields, const Record& record) {
  Values values;
  for (const auto& field : fields) {
    if (!field.inRegistry) continue;
    RegistryValue value;
    if (field.number) {
      value.type = RegistryValue::Type::Dword;
      value.dword = static_cast<uint32_t>(record.*field.number);
    } else {
      value.type = RegistryValue::Type::String;
      value.text = record.*field.text;
    }
    values.emplace_back(field.name, std::move(value));
  }
  return values;
}

std::wstring GroupKey(const wchar_t* name, int group) {
  std::wstring key = std::wstring(kRegistryRoot) + L"\\" + name;
  if (group > 0) key += std::to_wstring(group);
  return key;
}

// Reads the items of one list key; false when the hive cannot be read.
bool ReadItems(const std::wstring& listKey, LauncherGroup& group) {
  KeyState state = ProbeKey(listKey);
  if (state == KeyState::Unreadable) return false;
  std::vector<std::wstring> names;
  if (state == KeyState::Present) {
    names = platform::RegEnumSubkeys(kHive, listKey);
    if (LastCallFailed()) return false;
  }
  group.Items.assign(names.size(), LauncherItem{});
  for (size_t i = 0; i < names.size(); ++i) {
    LauncherItem& item = group.Items[i];
    item.Name = CutText(names[i]);
    std::optional<Values> values = ReadValues(listKey + L"\\" + names[i]);
    if (!values) continue;  // an item that cannot be opened keeps its name only
    ApplyValues(*values, kItemFileFields, item);
    if (const RegistryValue* index = FindValue(*values, kItemIndexValue);
        index && index->type == RegistryValue::Type::Dword)
      item.Index = static_cast<int32_t>(index->dword);
  }
  std::stable_sort(group.Items.begin(), group.Items.end(),
                   [](const LauncherItem& a, const LauncherItem& b) { return a.Index < b.Index; });
  return true;
}

void ShowError(MessageSink& owner, const std::wstring& text) {
  owner.ShowMessage(text, kErrorCaption, MessageIcon::Information);
}

// What DeleteRegistryLists removes of one list: the list key, when it is there (its
// subkeys go with it). False after the message of a key that cannot be reached.
bool ListToDelete(MessageSink& owner, const std::wstring& listKey, std::vector<std::wstring>& names) {
  KeyState state = KeyState::Unreadable;
  for (int attempt = 0; attempt < kOpenAttempts && state == KeyState::Unreadable; ++attempt)
    state = ProbeKey(listKey);
  if (state == KeyState::Unreadable) {
    ShowError(owner, L"Can't access registry key!!");
    return false;
  }
  if (state == KeyState::Missing) return false;  // nothing to delete

  bool listed = false;
  for (int attempt = 0; attempt < kOpenAttempts && !listed; ++attempt) {
    names = platform::RegEnumSubkeys(kHive, listKey);
    listed = !LastCallFailed();
  }
  if (!listed) {
    names.clear();
    ShowError(owner, L"Can't query registry key!!");
  }
  return true;
}

}  // namespace

std::wstring FileListKey(int group) { return GroupKey(L"FileList", group); }
std::wstring GroupSettingKey(int group) { return GroupKey(L"GroupSetting", group); }

void ReadRegistryGlobals(LauncherConfig& config) {
  if (ProbeKey(kRegistryRoot) != KeyState::Present) return;
  if (std::optional<Values> values = ReadValues(kRegistryRoot)) ApplyValues(*values, kGlobalFields, config);
}

void WriteRegistryGlobals(const LauncherConfig& config) {
  platform::RegSetValues(kHive, kRegistryRoot, ValuesOf(kGlobalFields, config));
}

}  // namespace today

void ReadRegistryConfig(LauncherConfig& config) {
  for (int g = 0; g < LauncherConfig::kGroupCount; ++g) {
    LauncherGroup& group = config.Groups[g];
    group.Items.clear();
    // A hive that cannot be read ends the whole read: this group and the later ones
    // keep what they have.
    if (!today::ReadItems(today::FileListKey(g), group)) return;

    const std::wstring settingKey = today::GroupSettingKey(g);
    today::KeyState state = today::ProbeKey(settingKey);
    if (state == today::KeyState::Unreadable) return;
    if (state == today::KeyState::Missing) continue;
    std::optional<today::Values> values = today::ReadValues(settingKey);
    if (!values) return;
    today::ApplyValues(*values, today::kGroupFields, group);
  }
}

void DeleteRegistryLists(today::MessageSink& owner) {
  // Everything goes in one replace of the hive: a list key takes its item subkeys with it.
  // The global values under Software\Ombrel stay.
  struct List {
    std::wstring key;
    std::vector<std::wstring> names;
  };
  std::vector<List> lists;
  std::vector<std::wstring> keys;
  for (int g = 0; g < LauncherConfig::kGroupCount; ++g) {
    List list{today::FileListKey(g), {}};
    if (!today::ListToDelete(owner, list.key, list.names)) continue;
    keys.push_back(list.key);
    lists.push_back(std::move(list));
  }
  for (int g = 0; g < LauncherConfig::kGroupCount; ++g) {
    const std::wstring settingKey = today::GroupSettingKey(g);
    if (today::ProbeKey(settingKey) == today::KeyState::Present) keys.push_back(settingKey);
  }
  if (keys.empty() || platform::RegDeleteTrees(today::kHive, keys)) return;
  // The items that could not be removed, reported per list as a failed step of removing
  // them from the last one down.
  for (const List& list : lists)
    if (!list.names.empty())
      today::ShowError(owner, L"Can't enum registry key, " + list.key + L" , " + list.names.back() + L" , " +
                                  std::to_wstring(list.names.size()));
}

void WriteRegistryLists(const LauncherConfig& config) {
  // One replace of the hive for the whole configuration. The global values go with the
  // lists, so that a configuration saved here keeps them.
  std::vector<platform::RegistryKeyValues> keys;
  keys.push_back({today::kRegistryRoot, today::ValuesOf(today::kGlobalFields, config)});
  for (int g = 0; g < LauncherConfig::kGroupCount; ++g) {
    const LauncherGroup& group = config.Groups[g];
    const std::wstring listKey = today::FileListKey(g);
    for (size_t i = 0; i < group.Items.size(); ++i) {
      const LauncherItem& item = group.Items[i];
      platform::RegistryKeyValues key{listKey + L"\\" + item.Name,
                                      today::ValuesOf(today::kItemFileFields, item)};
      // The position is the sort key, so the order survives even when the Index
      // fields were never renumbered (a list read from the file holds zeros).
      platform::RegistryValue index;
      index.type = platform::RegistryValue::Type::Dword;
      index.dword = static_cast<uint32_t>(i);
      key.values.emplace_back(today::kItemIndexValue, index);
      keys.push_back(std::move(key));
    }
    keys.push_back({today::GroupSettingKey(g), today::ValuesOf(today::kGroupFields, group)});
  }
  platform::RegSetKeys(today::kHive, keys);
}
