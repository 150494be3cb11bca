#pragma once
// The body of GET /api/state: the snapshot's JSON form (web/SnapshotJson.h) with the wait
// the program reports in the user's words (web/WaitTexts.h) and the time the whole action
// has taken, so that the page can show "Reading the GNSS settings / Waiting for the
// receiver: 3 s of at most 10 s / 12 s in all":
//
//   { ...snapshot..., "waitVersion": 4,
//     "wait": null | {"operation": "QueryGnssConfig", "title": "Reading the GNSS settings",
//                     "waitingFor": "Waiting for the receiver", "fixedLength": false,
//                     "limitMs": 10000, "waitedMs": 3012},
//     "action": null | {"elapsedMs": 12040},   // while busy
//     "ended": null | {"status": 0, "how": "turnedOff", "message": "GNSS was turned off ..."} }
#include <cstdint>
#include <string>

#include "ui/Snapshot.h"
#include "web/ProgramEnd.h"
#include "web/WaitStatus.h"

namespace web {

// `wait` is the program's wait status (active or not); `nowMs` the loop clock, used for a
// wait that the loop itself notes in the snapshot's busy state.
// `ended` is set once the program has ended (Server::AnnounceEnd).
std::string StateJsonText(const ui::Snapshot& snapshot, const WaitStatus::View& wait, uint64_t waitVersion,
                          uint64_t nowMs, const ProgramEnd* ended = nullptr);

}  // namespace web
