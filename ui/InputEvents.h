#pragma once
// Applies a front-end event to the live tree, as the real control would react to the
// user: state changes first, then the notifications the parent receives. Loop thread only.
#include <optional>
#include <string>

#include "ui/Event.h"

namespace ui {
// nullopt when applied; the reason when the event no longer fits the tree.
std::optional<std::string> ApplyEvent(const Event& event);
}  // namespace ui
