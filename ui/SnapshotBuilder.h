#pragma once
// Builds the immutable picture of the live tree. Loop thread only.
#include <cstdint>
#include <memory>

#include "ui/Snapshot.h"

class CImageList;

namespace ui {
// The window stack with every window's state; the caller fills revision, busy and events.
std::shared_ptr<Snapshot> BuildSnapshot();
// The id an image list has in snapshots (0: none), for a list view's state; while a
// snapshot is built, it also publishes the list's pictures with it.
uint32_t SnapshotImageListId(const CImageList* list);
}  // namespace ui
