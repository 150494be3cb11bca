#include "platform/RegistryDocument.h"

#include <algorithm>

namespace platform {
namespace {

wchar_t Fold(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// path lies below parent: "parent\..." and returns what follows the backslash.
std::optional<std::wstring_view> Below(std::wstring_view path, std::wstring_view parent) {
  if (path.size() <= parent.size() + 1 || path[parent.size()] != L'\\') return std::nullopt;
  if (!RegistryNamesEqual(path.substr(0, parent.size()), parent)) return std::nullopt;
  return path.substr(parent.size() + 1);
}

RegistryEntry* FindEntry(RegistryKeyRecord& key, std::wstring_view name) {
  for (auto& entry : key.entries)
    if (RegistryNamesEqual(entry.name, name)) return &entry;
  return nullptr;
}

}  // namespace

bool RegistryNamesEqual(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return Fold(x) == Fold(y); });
}

RegistryKeyRecord* RegistryDocument::Find(std::wstring_view path) {
  for (auto& key : keys_)
    if (RegistryNamesEqual(key.path, path)) return &key;
  return nullptr;
}

const RegistryKeyRecord* RegistryDocument::Find(std::wstring_view path) const {
  return const_cast<RegistryDocument*>(this)->Find(path);
}

bool RegistryDocument::Exists(std::wstring_view path) const {
  for (const auto& key : keys_)
    if (RegistryNamesEqual(key.path, path) || Below(key.path, path)) return true;
  return false;
}

RegistryKeyRecord& RegistryDocument::Create(std::wstring_view path) {
  // Parents first, so that the file lists every key the way an export does.
  for (size_t slash = path.find(L'\\'); slash != std::wstring_view::npos; slash = path.find(L'\\', slash + 1))
    if (Find(path.substr(0, slash)) == nullptr) keys_.push_back({std::wstring(path.substr(0, slash)), {}});
  if (auto* key = Find(path)) return *key;
  keys_.push_back({std::wstring(path), {}});
  return keys_.back();
}

bool RegistryDocument::DeleteTree(std::wstring_view path) {
  const std::wstring target(path);  // path may point into a key that is about to go
  const auto before = keys_.size();
  std::erase_if(keys_, [&](const RegistryKeyRecord& key) {
    return RegistryNamesEqual(key.path, target) || Below(key.path, target).has_value();
  });
  return keys_.size() != before;
}

std::vector<std::wstring> RegistryDocument::Subkeys(std::wstring_view path) const {
  std::vector<std::wstring> names;
  for (const auto& key : keys_) {
    const auto rest = Below(key.path, path);
    if (!rest) continue;
    const std::wstring child(rest->substr(0, rest->find(L'\\')));
    if (std::none_of(names.begin(), names.end(), [&](const auto& n) { return RegistryNamesEqual(n, child); }))
      names.push_back(child);
  }
  return names;
}

const RegistryEntry* RegistryDocument::FindValue(std::wstring_view path, std::wstring_view name) const {
  auto* key = const_cast<RegistryDocument*>(this)->Find(path);
  return key ? FindEntry(*key, name) : nullptr;
}

void RegistryDocument::SetValue(std::wstring_view path, const std::wstring& name,
                                const RegistryValue& value) {
  RegistryEntry entry;
  entry.name = name;
  entry.value = value;
  SetEntry(path, std::move(entry));
}

void RegistryDocument::SetEntry(std::wstring_view path, RegistryEntry entry) {
  RegistryKeyRecord& key = Create(path);
  if (auto* existing = FindEntry(key, entry.name)) {
    entry.name = existing->name;  // keep the spelling already in the file
    *existing = std::move(entry);
  } else {
    key.entries.push_back(std::move(entry));
  }
}

bool RegistryDocument::DeleteValue(std::wstring_view path, std::wstring_view name) {
  auto* key = Find(path);
  if (key == nullptr) return false;
  const auto before = key->entries.size();
  std::erase_if(key->entries, [&](const RegistryEntry& e) { return RegistryNamesEqual(e.name, name); });
  return key->entries.size() != before;
}

}  // namespace platform
