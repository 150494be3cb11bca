#pragma once
// Builds the immutable picture of the live tree. Loop thread only.
#include <memory>

#include "ui/Snapshot.h"

namespace ui {
// The window stack with every window's state; the caller fills revision, busy and events.
std::shared_ptr<Snapshot> BuildSnapshot();
}  // namespace ui
