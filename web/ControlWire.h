#pragma once
// The wire form of each window kind's state: one row per kind of ui::WindowKind, the JSON
// object a snapshot window carries as "state" (fields in ui/README.md). A new kind adds
// its row in ControlWire.cpp.
#include <nlohmann/json.hpp>

#include "ui/Snapshot.h"

namespace web {
nlohmann::json KindStateToJson(ui::WindowKind kind, const ui::KindState& state);
}  // namespace web
