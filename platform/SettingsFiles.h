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

// The advisory lock every writer of a settings file holds while it replaces the file. It
// lives in a file of its own beside it (the file's name + ".lock"), as the file itself is
// replaced by each write. The constructor waits until the lock is held or cannot be had.
class WriterLock {
 public:
  explicit WriterLock(const std::filesystem::path& file);
  ~WriterLock();
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  const std::string& Error() const { return error_; }  // why it is not held

 private:
  int fd_ = -1;
  std::string error_;
};

// For the holder of the file's writer lock: removes what writers killed before their
// rename left beside the file, then replaces it atomically (ReplaceFileAtomically).
bool ReplaceLockedFile(const WriterLock& lock, const std::filesystem::path& file, const std::string& contents,
                       int mode, std::string* error);

}  // namespace platform
