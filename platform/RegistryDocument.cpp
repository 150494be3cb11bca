/*
 * Keeps one hive as a list of key records in file order, with hash maps beside it that turn folded
 * names into positions. One map leads from a path to its slot in the list, and a second list, kept
 * parallel to the keys, holds one map of value names per key. Adding appends to a list and its map
 * together, while deleting shifts positions and so rebuilds the map concerned. Pointers and
 * references handed out point into these lists and hold only until keys or values are added or
 * removed.
 */
#include "platform/RegistryDocument.h"

#include <algorithm>

namespace platform {
namespace {

// Only A to Z are folded, whatever the locale: accented capitals stay distinct from their small
// letters.
wchar_t Fold(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// path lies below parent: "parent\..." and returns what follows the backslash.
std::optional<std::wstring_view> Below(std::wstring_view path, std::wstring_view parent) {
  // At least one character must follow the backslash, and this size test also keeps the index in
  // range. Below "A", the path "A\B" passes, while "AB\C" fails because its second character is no
  // backslash.
  if (path.size() <= parent.size() + 1 || path[parent.size()] != L'\\') return std::nullopt;
  if (!RegistryNamesEqual(path.substr(0, parent.size()), parent)) return std::nullopt;
  return path.substr(parent.size() + 1);
}

std::wstring Folded(std::wstring_view name) {
  std::wstring folded(name);
  for (wchar_t& c : folded) c = Fold(c);
  return folded;
}

}  // namespace

bool RegistryNamesEqual(std::wstring_view a, std::wstring_view b) {
  // Sizes are compared first because std::equal would otherwise read past the end of a shorter b.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return Fold(x) == Fold(y); });
}

RegistryKeyRecord* RegistryDocument::Find(std::wstring_view path) {
  auto it = keyIndex_.find(Folded(path));
  return it == keyIndex_.end() ? nullptr : &keys_[it->second];
}

RegistryEntry* RegistryDocument::FindEntry(size_t key, std::wstring_view name) {
  auto it = entryIndex_[key].find(Folded(name));
  return it == entryIndex_[key].end() ? nullptr : &keys_[key].entries[it->second];
}

// Needed after an erase, since every later entry of the key has moved down by one.
void RegistryDocument::IndexEntries(size_t key) {
  auto& index = entryIndex_[key];
  index.clear();
  const auto& entries = keys_[key].entries;
  for (size_t i = 0; i < entries.size(); ++i) index.emplace(Folded(entries[i].name), i);
}

void RegistryDocument::IndexKeys() {
  keyIndex_.clear();
  for (size_t i = 0; i < keys_.size(); ++i) keyIndex_.emplace(Folded(keys_[i].path), i);
}

const RegistryKeyRecord* RegistryDocument::Find(std::wstring_view path) const {
  // The cast is sound because the other overload only looks up and changes nothing.
  return const_cast<RegistryDocument*>(this)->Find(path);
}

bool RegistryDocument::Exists(std::wstring_view path) const {
  for (const auto& key : keys_)
    if (RegistryNamesEqual(key.path, path) || Below(key.path, path)) return true;
  return false;
}

RegistryKeyRecord& RegistryDocument::Create(std::wstring_view path) {
  // Parents first, so that the file lists every key the way an export does.
  auto add = [this](std::wstring_view keyPath) -> RegistryKeyRecord& {
    // keys_.size() is the slot the record takes if the path is new; for a known path emplace
    // leaves the map alone and returns the old slot.
    auto [it, added] = keyIndex_.emplace(Folded(keyPath), keys_.size());
    if (added) {
      keys_.push_back({std::wstring(keyPath), {}});
      entryIndex_.emplace_back();
    }
    return keys_[it->second];
  };
  // For "A\B\C" the loop adds "A" and "A\B", then the last call adds the full path, so the
  // returned reference is taken after the list has stopped growing.
  for (size_t slash = path.find(L'\\'); slash != std::wstring_view::npos; slash = path.find(L'\\', slash + 1))
    add(path.substr(0, slash));
  return add(path);
}

bool RegistryDocument::DeleteTree(std::wstring_view path) {
  const std::wstring target(path);  // path may point into a key that is about to go
  const auto before = keys_.size();
  std::vector<RegistryKeyRecord> kept;
  std::vector<std::unordered_map<std::wstring, size_t>> keptIndexes;
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (RegistryNamesEqual(keys_[i].path, target) || Below(keys_[i].path, target).has_value()) continue;
    kept.push_back(std::move(keys_[i]));
    // The value maps move along with their keys: positions inside a key do not change, so only the
    // key index is rebuilt.
    keptIndexes.push_back(std::move(entryIndex_[i]));
  }
  keys_ = std::move(kept);
  entryIndex_ = std::move(keptIndexes);
  IndexKeys();
  return keys_.size() != before;
}

std::vector<std::wstring> RegistryDocument::Subkeys(std::wstring_view path) const {
  std::vector<std::wstring> names;
  for (const auto& key : keys_) {
    const auto rest = Below(key.path, path);
    if (!rest) continue;
    // Below "Software", the key "Software\A\B" leaves "A\B" and so the child "A". Deeper keys
    // repeat that child, hence the check before adding it.
    const std::wstring child(rest->substr(0, rest->find(L'\\')));
    if (std::none_of(names.begin(), names.end(), [&](const auto& n) { return RegistryNamesEqual(n, child); }))
      names.push_back(child);
  }
  return names;
}

const RegistryEntry* RegistryDocument::FindValue(std::wstring_view path, std::wstring_view name) const {
  auto* self = const_cast<RegistryDocument*>(this);
  auto* key = self->Find(path);
  return key ? self->FindEntry(size_t(key - keys_.data()), name) : nullptr;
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
  // Create comes first because it may grow the list; the slot is worked out from the record it
  // returned.
  const size_t index = size_t(&key - keys_.data());
  auto [it, added] = entryIndex_[index].emplace(Folded(entry.name), key.entries.size());
  if (added) {
    key.entries.push_back(std::move(entry));
  } else {
    RegistryEntry& existing = key.entries[it->second];
    entry.name = existing.name;  // keep the spelling already in the file
    existing = std::move(entry);
  }
}

bool RegistryDocument::DeleteValue(std::wstring_view path, std::wstring_view name) {
  auto* key = Find(path);
  if (key == nullptr) return false;
  const size_t index = size_t(key - keys_.data());
  auto it = entryIndex_[index].find(Folded(name));
  if (it == entryIndex_[index].end()) return false;
  // The position is read from the map before IndexEntries clears that map.
  key->entries.erase(key->entries.begin() + static_cast<ptrdiff_t>(it->second));
  IndexEntries(index);
  return true;
}

}  // namespace platform
