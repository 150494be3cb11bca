#pragma once
// The per-user folders of the XDG base directory rules.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

std::filesystem::path ConfigHome();   // $XDG_CONFIG_HOME or ~/.config
std::filesystem::path DataHome();     // $XDG_DATA_HOME or ~/.local/share
std::filesystem::path RuntimeHome();  // $XDG_RUNTIME_DIR or /tmp

// Creates the folder and its missing parents (new ones mode 0700). False on failure.
bool MakePrivateFolders(const std::filesystem::path& folder);

}  // namespace platform
