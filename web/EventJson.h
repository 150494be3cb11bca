#pragma once
// The JSON form of a front-end event (layout in ui/README.md) and its checks. A malformed
// event, an unknown window or an event for a window that is not on top gives an error with
// the reason; nothing is changed.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

#include "ui/Event.h"
#include "ui/Snapshot.h"

namespace web {

struct EventError {
  std::string reason;
};

// Only the shape: types, required fields, known names. No window lookup.
std::variant<ui::Event, EventError> EventFromJson(const nlohmann::json& json);
std::variant<ui::Event, EventError> ParseEventJson(std::string_view text);
// Whether no array or object in `text` lies deeper than `maxDepth`, counted without
// parsing (brackets inside strings do not count).
bool JsonNestingWithin(std::string_view text, int maxDepth);
constexpr int kMaxEventNesting = 8;

// Shape, then ui::CheckEvent against the snapshot.
std::variant<ui::Event, EventError> ParseEventJson(std::string_view text, const ui::Snapshot& snapshot);

nlohmann::json EventToJson(const ui::Event& event);

}  // namespace web
