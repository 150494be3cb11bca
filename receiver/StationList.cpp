/*
 * Clamps an out-of-range index to the first or last record, so CopyOut returns 0, writing nothing,
 * only for an empty list or null destination.
 */
#include "receiver/StationList.h"

const StationRecord* StationList::Get(int index) const {
  if (records_.empty()) return nullptr;
  if (index < 0) return &records_.front();
  if (static_cast<size_t>(index) >= records_.size()) return &records_.back();
  return &records_[static_cast<size_t>(index)];
}

int StationList::CopyOut(int index, StationRecord* out) const {
  const StationRecord* record = Get(index);
  if (record == nullptr || out == nullptr) return 0;
  *out = *record;
  return 1;
}
