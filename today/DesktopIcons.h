#pragma once
// The desktop's icon of a file or folder: a .desktop file's Icon=, else the icon of its
// content type (GIO's shared MIME database), looked up as PNG in the installed
// freedesktop icon themes ($XDG_DATA_HOME/icons, $XDG_DATA_DIRS/icons, ~/.icons,
// /usr/share/pixmaps). The theme is $OMBREL_ICON_THEME, else Adwaita, then what it
// inherits, then hicolor.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Icon.h"

namespace today {

std::optional<gfx::Icon> DesktopIconForFile(const std::filesystem::path& file, int size);

// The PNG file of icon `name` at `size` pixels in the themes: a directory of exactly that
// size first, else the nearest one; nullopt when no theme has the icon as PNG.
std::optional<std::filesystem::path> FindThemeIcon(const std::string& name, int size);
// Each name in turn, as GIO lists them (most specific first).
std::optional<std::filesystem::path> FindThemeIcon(const std::vector<std::string>& names, int size);

}  // namespace today
