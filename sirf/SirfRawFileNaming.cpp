/*
 * Builds the names of raw data files from storage choice, device identity, date and sequence
 * number. The pieces are joined in a fixed order: folder, site and date form the base name, to
 * which RawFilePath adds the number. The file system is touched only through the caller's exists
 * function.
 */
#include "sirf/SirfRawFileNaming.h"

#include <cwchar>

namespace sirf {

std::wstring RawDataVolume(int storage) {
  return storage == kRawStorageCard ? L"\\Storage Card" : L"\\My Documents";
}

std::wstring RawDataFolder(int storage) { return RawDataVolume(storage) + L"\\GPS Raw Data\\"; }

std::wstring RawFileSite(const std::wstring& identity) {
  if (identity.empty()) return L"XXXX";
  // Cut first, then replaced one for one, so the site keeps its length of at most four characters.
  std::wstring site = identity.size() > 4 ? identity.substr(identity.size() - 4) : identity;
  for (auto& c : site)
    if (c == L'\\' || c == L'/' || c == L':' || c == L'\0') c = L'_';
  // Each pass turns two dots into underscores, so the search must end: "...." becomes "____",
  // while a single dot stays.
  for (size_t at = site.find(L".."); at != std::wstring::npos; at = site.find(L".."))
    site.replace(at, 2, L"__");
  return site;
}

std::wstring RawFileBaseName(const std::wstring& folder, const std::wstring& site, int year, int month,
                             int day) {
  wchar_t date[32];
  std::swprintf(date, 32, L"%02d%02d%02d", year - 2000, month, day);
  return folder + site + date;
}

std::wstring RawFilePath(const std::wstring& baseName, int sequence) {
  wchar_t number[16];
  std::swprintf(number, 16, L"%02d", sequence);
  return baseName + number + L".grw";
}

std::optional<std::wstring> FirstFreeRawFilePath(const std::wstring& baseName,
                                                 const std::function<bool(const std::wstring&)>& exists) {
  // Starts at 0 on every call, so a gap left by a deleted file is used again. Nothing is created
  // here; the path stays free until the caller makes the file.
  for (int n = 0; n <= kMaxRawSequence; ++n) {
    std::wstring path = RawFilePath(baseName, n);
    if (!exists(path)) return path;
  }
  return std::nullopt;
}

}  // namespace sirf
