#pragma once
// Whether an event can be applied to the user interface as a snapshot shows it. Used by
// front-ends before they post (so that a bad event is answered at once with its reason)
// and by the loop when it takes the event (the picture may have moved on meanwhile).
#include <optional>
#include <string>

#include "ui/Event.h"
#include "ui/Snapshot.h"

namespace ui {
// nullopt when the event fits; otherwise why not ("unknown window 12", ...).
std::optional<std::string> CheckEvent(const Snapshot& snapshot, const Event& event);
}  // namespace ui
