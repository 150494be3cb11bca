/*
 * Holds the records in memory between one read at construction and one write at destruction; Save
 * changes only the copy in records_. Both ends go through ParseSavedList and FormatSavedList, with
 * fields_ giving the order and kind of the values. fd_ ties them together: it stays -1 unless
 * open, lock and read all succeed, and the destructor then skips the write.
 */
#include "links/SavedListFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/DeviceFileSystem.h"

namespace links {
namespace {

bool ReadAll(int fd, std::string& out) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out.append(buffer, size_t(n));
  }
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take fewer bytes than asked, so the next round resumes at done.
    done += size_t(n);
  }
  return true;
}

}  // namespace

SavedListFile::SavedListFile(std::wstring deviceFileName, std::vector<FieldSpec> fields, size_t keyField)
    : deviceFileName_(std::move(deviceFileName)), fields_(std::move(fields)), keyField_(keyField) {
  const auto path = platform::ToHostPath(deviceFileName_);
  if (!path) return;
  std::error_code ignored;
  std::filesystem::create_directories(path->parent_path(), ignored);
  const int fd = ::open(path->c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  std::string bytes;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !ReadAll(fd, bytes)) {
    ::close(fd);
    return;
  }
  records_ = ParseSavedList(bytes, fields_);
  fd_ = fd;
}

SavedListFile::~SavedListFile() {
  if (fd_ < 0) return;
  Write();
  ::close(fd_);  // releases the lock
}

SavedListFile::SaveOutcome SavedListFile::Save(const SavedRecord& record) {
  if (record.size() != fields_.size() || record[keyField_].empty()) return {SaveResult::kNoKey};
  SavedRecord fitted(record.size());
  for (size_t f = 0; f < fields_.size(); ++f) {
    // Secrets may hold separators, since FormatSavedList writes them in protected form.
    if (fields_[f].kind != FieldKind::Secret && BreaksListShape(record[f]))
      return {SaveResult::kUnsavableValue, f};
    fitted[f] = FitToField(record[f], fields_[f]);
  }
  for (SavedRecord& existing : records_) {
    // Stored keys are already cut, so the fitted key is compared: with width 36, a 40-byte ASCII
    // key is kept as 35 bytes and still matches when saved again.
    if (existing[keyField_] == fitted[keyField_]) {
      existing = fitted;
      return {};
    }
  }
  // Tested after the search, so a full list still accepts updates to existing keys.
  if (records_.size() >= kSavedListAddLimit) return {SaveResult::kFull};
  records_.push_back(std::move(fitted));
  return {};
}

bool SavedListFile::Write() const {
  const auto bytes = FormatSavedList(records_, fields_);
  const auto path = platform::ToHostPath(deviceFileName_);
  if (!bytes || !path) return false;
  std::filesystem::path temporary = *path;
  temporary += ".new";
  const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) return false;
  const bool written = WriteAll(out, *bytes) && ::fsync(out) == 0;
  // close comes first in the condition so that it runs even when writing failed.
  if (::close(out) != 0 || !written || ::rename(temporary.c_str(), path->c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace links
