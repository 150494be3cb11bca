/*
 * Builds the program's version strings once, on first use, and finds a file version by composing
 * the lookup key from each language and code page.
 */
#include "app/VersionResource.h"

#include <cwchar>

#include "platform/Text.h"

namespace app {

const VersionResource& ProgramVersionResource() {
  static const VersionResource resource{
      {{0x0409, 0x04B0}},
      {{L"\\StringFileInfo\\040904b0\\FileVersion", platform::Utf8ToWide(OMBREL_VERSION)},
       {L"\\StringFileInfo\\040904b0\\ProductName", L"GNSS Ombrel"}}};
  return resource;
}

std::wstring FileVersion(const VersionResource& resource) {
  std::wstring version;
  for (const auto& [language, codePage] : resource.translations) {
    wchar_t key[64];
    // The pair 0x0409, 0x04B0 becomes "040904b0"; the hex digits are lower case because the map
    // compares keys exactly.
    std::swprintf(key, 64, L"\\StringFileInfo\\%04x%04x\\%ls", unsigned(language), unsigned(codePage),
                  L"FileVersion");
    if (const auto it = resource.strings.find(key); it != resource.strings.end()) version = it->second;
  }
  return version;
}

}  // namespace app
