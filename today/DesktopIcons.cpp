/*
 * Finds the icon the desktop shows for a file and returns it as a square bitmap of the asked size.
 * GIO first names the icon, from the .desktop file or else from the file's content type. A file
 * icon gives its path directly, while a themed icon gives a list of names that is searched theme
 * by theme through the base folders. The PNG found is then decoded and scaled if needed. Themes
 * are read from disk again on each lookup, and a failure at any stage ends in nullopt.
 */
#include "today/DesktopIcons.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "gfx/ImageFiles.h"
#include "today/IconResourceReader.h"

namespace today {
namespace {

namespace fs = std::filesystem;

// Each GObjectPtr owns one reference and drops it at the end of its scope. A pointer that GLib
// only lends must therefore get g_object_ref before it is put in one.
template <typename T>
struct GObjectDeleter {
  void operator()(T* p) const {
    if (p) g_object_unref(p);
  }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

// The order is the precedence: user folders come before system ones, and FindInTheme keeps the
// earlier folder when two sizes are equally near. A set XDG_DATA_HOME replaces ~/.local/share
// rather than adding to it.
std::vector<fs::path> IconBaseFolders() {
  std::vector<fs::path> folders;
  const char* home = std::getenv("HOME");
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && *dataHome)
    folders.push_back(fs::path(dataHome) / "icons");
  else if (home && *home)
    folders.push_back(fs::path(home) / ".local/share/icons");
  if (home && *home) folders.push_back(fs::path(home) / ".icons");
  const char* dataDirs = std::getenv("XDG_DATA_DIRS");
  std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
  size_t start = 0;
  // Empty parts are skipped: "/a::/b" yields "/a" (0 to 2), nothing at 3, then "/b" (4 to 6), and
  // start becomes 7, which ends the loop.
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    if (end > start) folders.push_back(fs::path(dirs.substr(start, end - start)) / "icons");
    start = end + 1;
  }
  return folders;
}

struct ThemeFolder {
  fs::path path;  // the size folder inside the theme
  int size;
};

// The size folders of a theme (from every base folder that has it) and what it inherits.
void ReadTheme(const std::string& theme, const std::vector<fs::path>& bases,
               std::vector<ThemeFolder>& folders, std::vector<std::string>& inherits) {
  for (const fs::path& base : bases) {
    const fs::path root = base / theme;
    std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> index(g_key_file_new(), g_key_file_free);
    // Icon theme index files separate their lists with commas, not GLib's semicolons.
    g_key_file_set_list_separator(index.get(), ',');
    // A base folder without a readable index.theme for this theme adds neither folders nor
    // parents.
    if (!g_key_file_load_from_file(index.get(), (root / "index.theme").c_str(), G_KEY_FILE_NONE, nullptr))
      continue;
    gsize count = 0;
    gchar** directories =
        g_key_file_get_string_list(index.get(), "Icon Theme", "Directories", &count, nullptr);
    for (gsize i = 0; directories && i < count; ++i) {
      GError* error = nullptr;
      const int size = g_key_file_get_integer(index.get(), directories[i], "Size", &error);
      // A listed directory with no usable Size cannot be ranked by distance, so it is left out.
      if (error) {
        g_error_free(error);
        continue;
      }
      error = nullptr;
      int scale = g_key_file_get_integer(index.get(), directories[i], "Scale", &error);
      if (error) g_error_free(error), scale = 1;
      // A missing Scale counts as 1. Folders of other scales are left out because their Size is
      // not the pixel size of their images.
      if (scale == 1 && size > 0) folders.push_back({root / directories[i], size});
    }
    g_strfreev(directories);
    gchar* parents = g_key_file_get_string(index.get(), "Icon Theme", "Inherits", nullptr);
    if (parents) {
      gchar** list = g_strsplit(parents, ",", -1);
      for (gchar** p = list; *p; ++p)
        if (**p) inherits.push_back(*p);
      g_strfreev(list);
      g_free(parents);
    }
  }
}

// Picks the folder whose size differs least from the wanted one. For 32, a 24 folder (distance 8)
// beats a 48 folder (distance 16). The strict comparison keeps the first of equals, and an exact
// match stops the search.
std::optional<fs::path> FindInTheme(const std::vector<ThemeFolder>& folders, const std::string& name,
                                    int size) {
  std::optional<fs::path> nearest;
  int nearestDistance = 1 << 30;
  std::error_code error;
  for (const ThemeFolder& folder : folders) {
    const fs::path file = folder.path / (name + ".png");
    if (!fs::is_regular_file(file, error)) continue;
    const int distance = std::abs(folder.size - size);
    if (distance < nearestDistance) nearest = file, nearestDistance = distance;
    if (distance == 0) break;
  }
  return nearest;
}

// An icon that is not themed gives an empty list, for which FindThemeIcon finds nothing.
std::vector<std::string> IconNames(GIcon* icon) {
  std::vector<std::string> names;
  if (G_IS_THEMED_ICON(icon))
    for (const gchar* const* n = g_themed_icon_get_names(G_THEMED_ICON(icon)); n && *n; ++n)
      names.push_back(*n);
  return names;
}

std::optional<gfx::Icon> IconFromPng(const fs::path& file, int size) {
  auto bytes = ReadIconSourceFile(file);
  if (!bytes) return std::nullopt;
  auto icon = gfx::DecodePngIcon(bytes->data(), bytes->size());
  if (!icon || icon->Empty()) return std::nullopt;
  if (icon->Width() == size && icon->Height() == size) return icon;
  return icon->Scaled(size, size);
}

}  // namespace

std::optional<fs::path> FindThemeIcon(const std::vector<std::string>& names, int size) {
  const std::vector<fs::path> bases = IconBaseFolders();
  std::vector<std::string> themes;
  const char* chosen = std::getenv("OMBREL_ICON_THEME");
  themes.push_back(chosen && *chosen ? chosen : "Adwaita");
  // The list grows while it is walked, so parents are searched breadth first. The duplicate check
  // stops themes that inherit each other from looping, and at most 16 themes are read.
  for (size_t t = 0; t < themes.size() && t < 16; ++t) {
    std::vector<ThemeFolder> folders;
    std::vector<std::string> inherits;
    ReadTheme(themes[t], bases, folders, inherits);
    // The theme outranks the name: a general name in this theme wins over a more specific one in a
    // parent. Within a theme, an earlier name wins even when only a later one has the exact size.
    for (const std::string& name : names)
      if (auto file = FindInTheme(folders, name, size)) return file;
    for (const std::string& parent : inherits)
      if (std::find(themes.begin(), themes.end(), parent) == themes.end()) themes.push_back(parent);
    // hicolor joins only once the last theme in the list has added no new parent, so it comes
    // after everything inherited.
    if (t + 1 == themes.size() && std::find(themes.begin(), themes.end(), "hicolor") == themes.end())
      themes.push_back("hicolor");
  }
  std::error_code error;
  for (const std::string& name : names) {
    const fs::path pixmap = fs::path("/usr/share/pixmaps") / (name + ".png");
    if (fs::is_regular_file(pixmap, error)) return pixmap;
  }
  return std::nullopt;
}

std::optional<fs::path> FindThemeIcon(const std::string& name, int size) {
  return FindThemeIcon(std::vector<std::string>{name}, size);
}

std::optional<gfx::Icon> DesktopIconForFile(const fs::path& file, int size) {
  GObjectPtr<GIcon> icon;
  std::optional<fs::path> iconFile;
  if (file.extension() == ".desktop") {
    GObjectPtr<GDesktopAppInfo> app(g_desktop_app_info_new_from_filename(file.c_str()));
    if (app) {
      // The icon is lent by the app info, which is released at the end of this block, so it needs
      // its own reference.
      if (GIcon* appIcon = g_app_info_get_icon(G_APP_INFO(app.get())))
        icon.reset(G_ICON(g_object_ref(appIcon)));
    }
  }
  // This also serves a .desktop file that could not be loaded or names no icon.
  if (!icon) {
    GObjectPtr<GFile> gfile(g_file_new_for_path(file.c_str()));
    GObjectPtr<GFileInfo> info(g_file_query_info(gfile.get(), G_FILE_ATTRIBUTE_STANDARD_ICON,
                                                 G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    if (info)
      if (GIcon* fileIcon = g_file_info_get_icon(info.get())) icon.reset(G_ICON(g_object_ref(fileIcon)));
  }
  if (!icon) return std::nullopt;
  if (G_IS_FILE_ICON(icon.get())) {
    // The path is null for an icon file that has no local path; iconFile then stays empty and the
    // result is nullopt.
    if (gchar* path = g_file_get_path(g_file_icon_get_file(G_FILE_ICON(icon.get())))) {
      iconFile = fs::path(path);
      g_free(path);
    }
  } else {
    iconFile = FindThemeIcon(IconNames(icon.get()), size);
  }
  if (!iconFile) return std::nullopt;
  return IconFromPng(*iconFile, size);
}

}  // namespace today
