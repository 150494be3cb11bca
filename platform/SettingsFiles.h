#pragma once
// Reading and replacing the files that hold settings (hives, resource libraries): only
// regular files of a bounded size are read, and a file is replaced as a whole, beside
// the file a symbolic link names, leaving no temporary file behind for long.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The whole of a regular file of at most maxBytes bytes. nullopt when it cannot be used:
// errno is ENOENT when it does not exist; otherwise `reason` says why ("not a regular
// file (a FIFO)", "larger than 67108864 bytes", or the system's error). A FIFO or a
// device is never opened for reading, so it can neither block nor flood the caller.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, size_t maxBytes,
                                           std::string* reason);

// The file a path finally names after following symbolic links (the path itself when it
// is none, or when the links go round or too deep).
std::filesystem::path FollowLinks(const std::filesystem::path& file);

// Writes a file atomically: a temporary file beside it, flushed, renamed over it, and
// the folder flushed. A symbolic link stays: the file it names is replaced, beside that
// file. A new file gets mode; an existing one keeps its mode.
bool ReplaceFileAtomically(const std::filesystem::path& file, const std::string& contents, int mode,
                           std::string* error);

// Removes the temporary files ReplaceFileAtomically left beside `file` when a writer was
// killed before its rename. Only for a caller that holds the lock every writer of the
// file takes, so that no other replace is under way; only regular files of this user
// named as those temporaries are removed. How many it removed.
int RemoveStaleTemporaries(const std::filesystem::path& file);

}  // namespace platform
