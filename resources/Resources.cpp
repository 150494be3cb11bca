/*
 * Answers lookups of strings and dialog templates by number. A loaded library is asked first, then
 * for dialogs the templates registered at run time, and last the built-in tables, which are
 * indexed by number on first use. Registered templates are shared state behind registeredMutex.
 */
#include "resources/Resources.h"

#include <map>
#include <memory>
#include <mutex>

#include "resources/LibraryStore.h"

namespace resources {

namespace {

const std::map<int, const wchar_t*>& StringIndex() {
  static const std::map<int, const wchar_t*> index = [] {
    std::map<int, const wchar_t*> m;
    // emplace keeps the first entry when a number occurs twice.
    for (const StringEntry& e : BuiltInStrings()) m.emplace(e.id, e.text);
    return m;
  }();
  return index;
}

const std::map<int, const DialogTemplate*>& DialogIndex() {
  static const std::map<int, const DialogTemplate*> index = [] {
    std::map<int, const DialogTemplate*> m;
    // Stores addresses into the vector that BuiltInDialogs() returns, so that vector must stay
    // unchanged.
    for (const DialogTemplate& d : BuiltInDialogs()) m.emplace(d.id, &d);
    return m;
  }();
  return index;
}

// Guards both Registered() and RegisteredStore().
std::mutex registeredMutex;
std::map<int, const DialogTemplate*>& Registered() {
  static std::map<int, const DialogTemplate*> registered;
  return registered;
}
// Every template ever registered, so that a replaced one handed out earlier stays valid.
std::vector<std::unique_ptr<DialogTemplate>>& RegisteredStore() {
  static std::vector<std::unique_ptr<DialogTemplate>> store;
  return store;
}

}  // namespace

void RegisterDialog(const DialogTemplate& dialog) {
  std::lock_guard lock(registeredMutex);
  RegisteredStore().push_back(std::make_unique<DialogTemplate>(dialog));
  Registered()[dialog.id] = RegisteredStore().back().get();
}

std::wstring String(int id) {
  if (const Library* library = CurrentLibrary()) {
    auto it = library->strings.find(id);
    if (it != library->strings.end()) return it->second;
  }
  auto it = StringIndex().find(id);
  return it == StringIndex().end() ? std::wstring() : std::wstring(it->second);
}

bool HasString(int id) {
  if (const Library* library = CurrentLibrary(); library && library->strings.count(id)) return true;
  return StringIndex().count(id) != 0;
}

// Makes one pass over the format, so a "%1" inside an argument is not expanded. A number without
// an argument disappears, "%%" becomes "%", and a "%" before anything else or at the end stays as
// it is.
std::wstring FormatText(const std::wstring& format, std::initializer_list<std::wstring> args) {
  std::vector<std::wstring> values(args);
  std::wstring out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == L'%' && i + 1 < format.size()) {
      wchar_t next = format[i + 1];
      if (next >= L'1' && next <= L'9') {
        size_t n = size_t(next - L'1');
        if (n < values.size()) out += values[n];
        ++i;
        continue;
      }
      if (next == L'%') {
        out += L'%';
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

std::wstring FormatString(int id, std::initializer_list<std::wstring> args) {
  return FormatText(String(id), args);
}

const DialogTemplate* Dialog(int id) {
  if (const Library* library = CurrentLibrary()) {
    auto it = library->dialogs.find(id);
    if (it != library->dialogs.end()) return &it->second;
  }
  {
    // Held only for the search; the pointer outlives the lock because the store frees nothing.
    std::lock_guard lock(registeredMutex);
    auto it = Registered().find(id);
    if (it != Registered().end()) return it->second;
  }
  auto it = DialogIndex().find(id);
  return it == DialogIndex().end() ? nullptr : it->second;
}

}  // namespace resources
