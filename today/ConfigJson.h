#pragma once
// The configuration as JSON, for `ombrel-today --print-config` and for tools:
// {"settings": {<name>: value, ...}, "groups": [{"index": 0, <name>: value, ...,
//  "items": [{"Name", "FileName", "CommandLine", "IconPath", "IconResource", "Index"}]}]}
// Setting names are the registry value names, or the setting's own name where it has
// none (MenuBarMargin, TabLineWrapAround, TapEmptyAdvances, ImportPath).
#include <string>

#include "today/LauncherConfig.h"

namespace today {
std::string LauncherConfigToJson(const LauncherConfig& config);  // indented, UTF-8
}
