#pragma once
// The program's version resource: the language and code-page pairs it lists under
// "\VarFileInfo\Translation" and its string values by "\StringFileInfo\llllcccc\Name".
// The program's own comes from the version set in the build.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct VersionResource {
  std::vector<std::pair<uint16_t, uint16_t>> translations;  // language, code page
  std::map<std::wstring, std::wstring> strings;             // "\StringFileInfo\040904b0\FileVersion" -> value
};

// The program's own resource (never the resource library's).
const VersionResource& ProgramVersionResource();
// "FileVersion" of the last listed translation that has one; empty when none has.
std::wstring FileVersion(const VersionResource& resource);

}  // namespace app
