/*
 * Recognises the GNSS service among the running processes and builds the path to start it from,
 * both based on the same executable name.
 */
#include "app/GnssServiceProgram.h"

#include <cwctype>

namespace app {
namespace {

bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}

}  // namespace

bool IsGnssServiceRunning(const std::vector<std::wstring>& processNames) {
  for (const std::wstring& name : processNames) {
    // Process names may come with a folder: "\Windows\LUMISECT.EXE" is compared as "LUMISECT.EXE",
    // without regard to case.
    const size_t slash = name.find_last_of(L'\\');
    const std::wstring executable = slash == std::wstring::npos ? name : name.substr(slash + 1);
    if (EqualNoCase(executable, kGnssServiceExecutable)) return true;
  }
  return false;
}

std::wstring GnssServicePath(const std::wstring& programFilesFolder) {
  std::wstring path = programFilesFolder;
  if (path.empty() || path.back() != L'\\') path += L'\\';
  return path + L"GNSS Lumisect\\" + kGnssServiceExecutable;
}

}  // namespace app
