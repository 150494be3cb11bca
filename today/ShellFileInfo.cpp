#include "today/ShellFileInfo.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "gfx/ImageFiles.h"
#include "platform/DeviceFileSystem.h"
#include "platform/Text.h"

namespace today {

namespace {

// Owns one GObject reference.
template <class T>
struct GRef {
  T* p = nullptr;
  ~GRef() {
    if (p) g_object_unref(p);
  }
};

struct QueriedType {
  std::string contentType;
  std::vector<std::string> iconNames;
};

QueriedType QueryType(const std::wstring& devicePath) {
  QueriedType result;
  const auto host = platform::ToHostPath(devicePath);
  if (!host) return result;
  GRef<GFile> file{g_file_new_for_path(host->c_str())};
  GRef<GFileInfo> info{
      g_file_query_info(file.p, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE "," G_FILE_ATTRIBUTE_STANDARD_ICON,
                        G_FILE_QUERY_INFO_NONE, nullptr, nullptr)};
  GIcon* icon = nullptr;
  GRef<GIcon> guessedIcon;
  if (info.p && g_file_info_get_content_type(info.p)) {
    result.contentType = g_file_info_get_content_type(info.p);
    icon = g_file_info_get_icon(info.p);
  } else {  // a name without a file: the type its name suggests
    gchar* guessed = g_content_type_guess(host->filename().c_str(), nullptr, 0, nullptr);
    if (guessed) {
      result.contentType = guessed;
      g_free(guessed);
    }
  }
  if (!icon && !result.contentType.empty()) {
    guessedIcon.p = g_content_type_get_icon(result.contentType.c_str());
    icon = guessedIcon.p;
  }
  if (icon && G_IS_THEMED_ICON(icon))
    for (const gchar* const* name = g_themed_icon_get_names(G_THEMED_ICON(icon)); name && *name; ++name)
      result.iconNames.push_back(*name);
  return result;
}

std::vector<std::filesystem::path> IconFolders() {
  std::vector<std::filesystem::path> folders;
  if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home)
    folders.push_back(std::filesystem::path(home) / "icons");
  else if (const char* h = std::getenv("HOME"); h && *h)
    folders.push_back(std::filesystem::path(h) / ".local/share/icons");
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::stringstream list(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
  for (std::string dir; std::getline(list, dir, ':');)
    if (!dir.empty()) folders.push_back(std::filesystem::path(dir) / "icons");
  return folders;
}

// "16x16" -> 16; 0 for folders that are no fixed size ("scalable").
int FolderSize(const std::string& name) {
  size_t x = name.find('x');
  if (x == std::string::npos || x == 0) return 0;
  return std::atoi(name.c_str());
}

// The size folders of a theme, nearest to `size` first, larger before smaller.
std::vector<std::filesystem::path> SizeFolders(const std::filesystem::path& theme, int size) {
  std::vector<std::pair<int, std::filesystem::path>> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(theme, error)) {
    int s = FolderSize(entry.path().filename().string());
    if (s > 0) found.emplace_back(s, entry.path());
  }
  auto rank = [size](int s) { return s >= size ? s - size : 2 * (size - s) + 1; };
  std::sort(found.begin(), found.end(),
            [&](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
  std::vector<std::filesystem::path> folders;
  for (auto& f : found) folders.push_back(std::move(f.second));
  return folders;
}

std::optional<std::string> SearchThemes(const std::vector<std::string>& names, int size);

std::optional<gfx::Icon> DecodeIconPng(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return gfx::DecodePngIcon(bytes.data(), bytes.size());
}

}  // namespace

std::wstring ShellTypeName(const std::wstring& devicePath) {
  QueriedType type = QueryType(devicePath);
  if (type.contentType.empty()) return L"";
  gchar* description = g_content_type_get_description(type.contentType.c_str());
  std::wstring text = platform::Utf8ToWide(description ? description : type.contentType.c_str());
  g_free(description);
  return text;
}

std::vector<std::string> ShellIconNames(const std::wstring& devicePath) {
  return QueryType(devicePath).iconNames;
}

namespace {

// The file of the first of `names` found in the icon themes, nearest to `size` pixels.
std::optional<std::string> ThemeIconFile(const std::vector<std::string>& names, int size) {
  // The themes do not change while the library runs; a browser asks for the same few
  // types over and over.
  static std::map<std::string, std::optional<std::string>> cache;
  std::string key = std::to_string(size);
  for (const std::string& name : names) key += "/" + name;
  if (auto known = cache.find(key); known != cache.end()) return known->second;
  return cache[key] = SearchThemes(names, size);
}

std::optional<std::string> SearchThemes(const std::vector<std::string>& names, int size) {
  static const char* const kThemes[] = {"Adwaita", "hicolor"};
  const std::vector<std::filesystem::path> roots = IconFolders();
  for (const std::string& name : names) {
    if (name.empty() || name.find('/') != std::string::npos) continue;
    for (const char* theme : kThemes)
      for (const auto& root : roots)
        for (const auto& sizeFolder : SizeFolders(root / theme, size)) {
          std::error_code error;
          for (const auto& category : std::filesystem::directory_iterator(sizeFolder, error)) {
            std::filesystem::path file = category.path() / (name + ".png");
            if (std::filesystem::is_regular_file(file, error)) return file.string();
          }
        }
  }
  return std::nullopt;
}

}  // namespace

std::optional<gfx::Icon> ShellIcon(const std::wstring& devicePath, int size) {
  std::optional<std::string> file = ThemeIconFile(ShellIconNames(devicePath), size);
  if (!file) return std::nullopt;
  std::optional<gfx::Icon> icon = DecodeIconPng(*file);
  if (!icon) return std::nullopt;
  if (icon->Width() != size || icon->Height() != size) return icon->Scaled(size, size);
  return icon;
}

SystemImageList::SystemImageList() { list_.Create(16, 16, ILC_COLOR32 | ILC_MASK, 8, 8); }

int SystemImageList::IndexFor(const std::wstring& devicePath) {
  std::optional<std::string> file = ThemeIconFile(ShellIconNames(devicePath), 16);
  if (!file) return -1;
  if (auto known = byIconFile_.find(*file); known != byIconFile_.end()) return known->second;
  std::optional<gfx::Icon> icon = DecodeIconPng(*file);
  int index = icon ? list_.Add(icon->Width() == 16 ? *icon : icon->Scaled(16, 16)) : -1;
  byIconFile_[*file] = index;
  return index;
}

}  // namespace today
