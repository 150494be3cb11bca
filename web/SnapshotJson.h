#pragma once
// The JSON form of a snapshot, as front-ends receive it (layout in ui/README.md).
// Surfaces appear by revision and size only; their pixels are fetched separately.
#include <nlohmann/json.hpp>
#include <string>

#include "ui/Snapshot.h"

namespace web {
nlohmann::json SnapshotToJson(const ui::Snapshot& snapshot);
nlohmann::json WindowToJson(const ui::WindowState& window);
std::string SnapshotToJsonText(const ui::Snapshot& snapshot);  // compact, UTF-8
}  // namespace web
