#pragma once
// The body of GET /api/state: the snapshot's JSON form (ui/SnapshotJson.h) with the wait
// the program reports, so that the page can show "Waiting for the receiver: 37 s of at
// most 120 s":
//
//   { ...snapshot..., "waitVersion": 4,
//     "wait": null | {"operation": "LoadSourceTable", "limitMs": 120000, "waitedMs": 37012} }
#include <cstdint>
#include <string>

#include "ui/Snapshot.h"
#include "web/WaitStatus.h"

namespace web {

// `wait` is the program's wait status (active or not); `nowMs` the loop clock, used for a
// wait that the loop itself notes in the snapshot's busy state.
std::string StateJsonText(const ui::Snapshot& snapshot, const WaitStatus::View& wait, uint64_t waitVersion,
                          uint64_t nowMs);

}  // namespace web
