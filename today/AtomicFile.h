#pragma once
#include <filesystem>
#include <string_view>

namespace today {
// Writes the bytes to a new file in the target's folder, flushes it and renames it
// over the target, so that a crash or a full disk leaves either the old file or the
// new one. False when any step fails; the target is then untouched.
bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes);
}  // namespace today
