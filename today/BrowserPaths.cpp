/*
 * Takes device paths apart into folder names and builds them again. Parts resolves the dots while
 * it splits, and FromParts puts a "\" before each name; NormalizeFolder is that round trip, and
 * joining a name or choosing a crumb ends in it. ParentFolder cuts the text as it stands, so it
 * needs a folder that is already normalised.
 */
#include "today/BrowserPaths.h"

namespace today {

namespace {

std::vector<std::wstring> Parts(const std::wstring& path) {
  std::vector<std::wstring> parts;
  std::wstring part;
  auto take = [&] {
    if (part == L"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != L".") {
      parts.push_back(part);
    }
    part.clear();
  };
  for (wchar_t c : path) {
    if (c == L'\\' || c == L'/')
      take();
    else
      part += c;
  }
  // No separator follows the last part, so without this call "\Windows" would give no parts.
  take();
  return parts;
}

std::wstring FromParts(const std::vector<std::wstring>& parts, size_t count) {
  std::wstring folder;
  for (size_t i = 0; i < count && i < parts.size(); ++i) folder += L"\\" + parts[i];
  return folder;
}

}  // namespace

std::wstring NormalizeFolder(const std::wstring& path) {
  std::vector<std::wstring> parts = Parts(path);
  return FromParts(parts, parts.size());
}

std::wstring ParentFolder(const std::wstring& folder) {
  size_t cut = folder.rfind(L'\\');
  if (cut == std::wstring::npos || cut == 0) return L"";
  return folder.substr(0, cut);
}

std::wstring JoinDevicePath(const std::wstring& folder, const std::wstring& name) {
  return NormalizeFolder(folder + L"\\" + name);
}

std::vector<std::wstring> FolderCrumbs(const std::wstring& folder) {
  std::vector<std::wstring> crumbs = {L"\\"};
  for (std::wstring& part : Parts(folder)) crumbs.push_back(std::move(part));
  return crumbs;
}

std::wstring FolderFromCrumbs(const std::vector<std::wstring>& crumbs, int chosen) {
  if (chosen <= 0 || crumbs.size() < 2) return L"";
  std::vector<std::wstring> parts(crumbs.begin() + 1, crumbs.end());
  // The root crumb is left out of parts, so the index works as a count: 2 takes the second and
  // third crumbs.
  return NormalizeFolder(FromParts(parts, size_t(chosen)));
}

}  // namespace today
