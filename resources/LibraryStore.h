#pragma once
// The loaded resource library, shared by the lookups and the loader.
#include <map>
#include <string>

#include "resources/DialogTemplate.h"

namespace resources {

struct Library {
  std::map<int, std::wstring> strings;
  std::map<int, DialogTemplate> dialogs;
};

// nullptr when no library is loaded. A library stays in memory until the process ends,
// so that a template taken from it never dangles after FreeResourceLibrary.
const Library* CurrentLibrary();
void SetCurrentLibrary(const Library* library);

}  // namespace resources
