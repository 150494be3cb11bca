#pragma once
#include <string>

namespace setuplauncher {
// A modal message window with an error icon and an OK button on the X display; returns
// when it is closed (OK, Return, Escape or the window manager's close). False, at
// once, when there is no display.
bool ShowX11ErrorBox(const std::string& text, const std::string& caption,
                     const std::string& displayName = "");
}  // namespace setuplauncher
