#pragma once
// The settings of the configuration as tables: their order in the file, their registry
// value names and the first file version that holds them. The file reader and writer
// and the registry reader and writer all walk these tables.
#include <array>
#include <string>

#include "today/LauncherConfig.h"

namespace today {

template <class Record>
struct SettingField {
  const wchar_t* name;  // the registry value name, or the setting's own name when it has none
  bool inRegistry;      // false: kept only in the file
  int Record::*number;  // exactly one of number and text is set
  std::wstring Record::*text;
  int sinceVersion;  // files older than this do not hold the setting
};

// The eighteen global settings in the order of their file lines.
extern const std::array<SettingField<LauncherConfig>, 18> kGlobalFields;
// A group block without its item count: the name, the nineteen values that follow it.
extern const std::array<SettingField<LauncherGroup>, 20> kGroupFields;
// The five lines of an item block. The name has no registry value: it names the subkey.
extern const std::array<SettingField<LauncherItem>, 5> kItemFileFields;

// The item's sort key, held only in the registry.
inline constexpr const wchar_t* kItemIndexValue = L"Index";

}  // namespace today
