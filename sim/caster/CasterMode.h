#pragma once
#include <span>
#include <string>

namespace sim::caster {
// `ombrel-sim caster --port N --sourcetable FILE [--mount NAME[:USER:PASS]]...`
int RunCasterMode(std::span<const std::string> args);
}  // namespace sim::caster
