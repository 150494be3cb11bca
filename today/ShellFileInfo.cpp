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
#include "today/DesktopIcons.h"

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

// The desktop's MIME folders are fixed before the first content-type call. GLib 2.74 reads
// them lazily in two places, and when a type's description is read before a MIME type is
// resolved the second reading drops the first list without freeing it.
void SettleMimeFolders() {
  static const bool settled = (g_content_type_get_mime_dirs(), true);
  (void)settled;
}

QueriedType QueryType(const std::wstring& devicePath) {
  SettleMimeFolders();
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

std::optional<gfx::Icon> DecodeIconPng(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return gfx::DecodePngIcon(bytes.data(), bytes.size());
}

}  // namespace

std::wstring ShellTypeName(const std::wstring& devicePath) {
  QueriedType type = QueryType(devicePath);  // settles the MIME folders first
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
// The themes do not change while the library runs, and a browser asks for the same few
// types over and over.
std::optional<std::string> ThemeIconFile(const std::vector<std::string>& names, int size) {
  static std::map<std::string, std::optional<std::string>> cache;
  std::string key = std::to_string(size);
  for (const std::string& name : names) key += "/" + name;
  if (auto known = cache.find(key); known != cache.end()) return known->second;
  std::optional<std::filesystem::path> file = FindThemeIcon(names, size);
  return cache[key] = file ? std::optional<std::string>(file->string()) : std::nullopt;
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
