#pragma once
// What the pages of the network sheet share: the port rule, the saved keys offered in a
// drop-down, and the text of a control.
#include <optional>
#include <string>
#include <vector>

#include "ui/AfxWin.h"

namespace links {

// The port text read as a decimal number when it is one in 0..65535; otherwise 0 (and
// with port 0 no connection is made).
int PortFromText(const std::wstring& text);
// The text of a port field: the number, or empty for 0 (no port), so that the field's
// hint shows instead.
std::wstring PortText(int port);

// Adds each non-empty key (UTF-8) unless the drop-down already holds an item beginning
// with it (without regard to case).
void OfferSavedKeys(CComboBox& list, const std::vector<std::string>& keys);

// The item chosen in a drop-down that has just closed, as UTF-8; empty without one.
std::string ChosenItem(const CComboBox& list);

// The key field of every saved entry, in list order.
template <class Entry>
std::vector<std::string> KeysOf(const std::vector<Entry>& entries, std::string Entry::*key) {
  std::vector<std::string> keys;
  for (const Entry& entry : entries) keys.push_back(entry.*key);
  return keys;
}

// The first saved entry whose key equals `chosen` exactly; none for an empty choice.
template <class Entry>
std::optional<Entry> SavedEntryOf(const std::vector<Entry>& entries, std::string Entry::*key,
                                  const std::string& chosen) {
  if (chosen.empty()) return std::nullopt;
  for (const Entry& entry : entries)
    if (entry.*key == chosen) return entry;
  return std::nullopt;
}

}  // namespace links
