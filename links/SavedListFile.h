#pragma once
// One saved connection list bound to its file in the root of the device file system.
// Construction opens the file (creating it empty when missing), takes an exclusive
// advisory lock on it for the list's life and reads it; destruction writes the list
// back by writing a temporary file beside it, flushing it and renaming it over the old
// one, so a crash or a full disk never loses the saved entries. When the file could not
// be opened, locked (another program holds it) or read, the list starts empty and the
// file is left untouched.
#include <string>
#include <vector>

#include "links/SavedListFormat.h"

namespace links {

class SavedListFile {
 public:
  // `keyField` is the field records are found by (exact, case-sensitive).
  SavedListFile(std::wstring deviceFileName, std::vector<FieldSpec> fields, size_t keyField);
  ~SavedListFile();
  SavedListFile(const SavedListFile&) = delete;
  SavedListFile& operator=(const SavedListFile&) = delete;

  const std::vector<SavedRecord>& Records() const { return records_; }

  // The first record with the same key takes every field of `record` and keeps its
  // place; otherwise the record is appended while fewer than 99 are stored. Nothing
  // happens for an empty key, or when a clear value holds ";", CR or LF (the file could
  // not keep it): then false. Over-long values are cut to their field.
  bool AddOrUpdate(const SavedRecord& record) { return Save(record).result == SaveResult::kSaved; }

  // The same, saying why nothing was stored, so that the page can tell the user.
  enum class SaveResult { kSaved, kNoKey, kUnsavableValue, kFull };
  struct SaveOutcome {
    SaveResult result = SaveResult::kSaved;
    size_t field = 0;  // kUnsavableValue: the first field that holds ";", CR or LF
  };
  SaveOutcome Save(const SavedRecord& record);

  // The file could be opened, locked and read: the list will be written back.
  bool Bound() const { return fd_ >= 0; }

 private:
  bool Write() const;

  std::wstring deviceFileName_;
  std::vector<FieldSpec> fields_;
  size_t keyField_;
  std::vector<SavedRecord> records_;
  int fd_ = -1;
};

}  // namespace links
