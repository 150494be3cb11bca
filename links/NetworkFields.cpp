/*
 * Turns the text of the network pages' controls into values and back: ports are trimmed and
 * range-checked, and saved keys stay UTF-8 while the controls hold wide text.
 */
#include "links/NetworkFields.h"

#include <cwctype>

#include "platform/Text.h"

namespace links {

int PortFromText(const std::wstring& text) {
  size_t first = 0, last = text.size();
  while (first < last && std::iswspace(text[first])) ++first;
  while (last > first && std::iswspace(text[last - 1])) --last;
  // The limit of five characters keeps the sum small: " 2101 " gives 2101, "99999" is read in full
  // and then becomes 0 as out of range, and "002101" is refused here.
  if (first == last || last - first > 5) return 0;
  int port = 0;
  for (size_t i = first; i < last; ++i) {
    if (text[i] < L'0' || text[i] > L'9') return 0;
    port = port * 10 + (text[i] - L'0');
  }
  return port <= 65535 ? port : 0;
}

std::wstring PortText(int port) { return port == 0 ? std::wstring() : std::to_wstring(port); }

void OfferSavedKeys(CComboBox& list, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    if (key.empty()) continue;
    const std::wstring text = platform::Utf8ToWide(key);
    if (list.FindString(-1, text.c_str()) < 0) list.AddString(text);
  }
}

std::string ChosenItem(const CComboBox& list) {
  const int selected = list.GetCurSel();
  return selected < 0 ? std::string() : platform::WideToUtf8(list.GetLBText(selected));
}

}  // namespace links
