#pragma once
// The per-user folders of the XDG base directory rules, and small file helpers the
// platform services share.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

std::filesystem::path ConfigHome();   // $XDG_CONFIG_HOME or ~/.config
std::filesystem::path DataHome();     // $XDG_DATA_HOME or ~/.local/share
std::filesystem::path RuntimeHome();  // $XDG_RUNTIME_DIR or /tmp

// Creates the folder and its missing parents (new ones mode 0700). False on failure.
bool MakePrivateFolders(const std::filesystem::path& folder);

// Writes a file atomically: a temporary file beside it, flushed, renamed over it,
// and the folder flushed. A new file gets mode; an existing one keeps its mode.
bool ReplaceFileAtomically(const std::filesystem::path& file, const std::string& contents, int mode,
                           std::string* error);

// The whole file; nullopt with errno set when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

}  // namespace platform
