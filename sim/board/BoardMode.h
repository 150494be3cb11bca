#pragma once
#include <span>
#include <string>

namespace sim::board {
// `ombrel-sim board [options]`: args are the words after "board".
int RunBoardMode(std::span<const std::string> args);
}  // namespace sim::board
