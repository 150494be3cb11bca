#pragma once
// Names of raw data files: "<volume>\GPS Raw Data\<site><yymmdd><nn>.grw".
#include <functional>
#include <optional>
#include <string>

namespace sirf {

constexpr int kRawStorageCard = 1;  // any other storage value means the internal memory
constexpr int kMaxRawSequence = 9999;

// "\Storage Card\GPS Raw Data\" for storage 1, else "\My Documents\GPS Raw Data\".
std::wstring RawDataFolder(int storage);
std::wstring RawDataVolume(int storage);  // "\Storage Card" or "\My Documents"

// The last four characters of the device identity (all of it when shorter), "XXXX"
// when it is empty. The identity is outside text: path separators and ".." in it are
// replaced by "_" so that the name cannot leave its folder.
std::wstring RawFileSite(const std::wstring& identity);

// Folder, site and the two-digit year - 2000, month and day.
std::wstring RawFileBaseName(const std::wstring& folder, const std::wstring& site, int year, int month,
                             int day);

// Base name, the sequence number as "%02d" (three or four digits from 100 on), ".grw".
std::wstring RawFilePath(const std::wstring& baseName, int sequence);

// The first path for n = 0 to 9999 that does not exist; nullopt when all exist.
std::optional<std::wstring> FirstFreeRawFilePath(const std::wstring& baseName,
                                                 const std::function<bool(const std::wstring&)>& exists);

}  // namespace sirf
