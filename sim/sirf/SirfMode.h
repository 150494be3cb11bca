#pragma once
// ombrel-sim sirf: a SiRF GPS chip on a pseudo-terminal.
#include <span>
#include <string>

namespace sim::sirf {
int RunSirfMode(std::span<const std::string> args);
}  // namespace sim::sirf
