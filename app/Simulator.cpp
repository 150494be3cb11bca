/*
 * Runs the simulated receiver as a child program and takes the device path from the first line the
 * child prints. One table ties each kind to its command-line mode and its display words, so the
 * lookups in both directions agree. DevicePath is meaningful only after Start has returned true.
 */
#include "app/Simulator.h"

namespace app {

namespace {
struct KindNames {
  SimulatorKind kind;
  const char* mode;
  const char* description;
};
constexpr KindNames kKinds[] = {
    {SimulatorKind::Board, "board", "board"},
    {SimulatorKind::Sirf, "sirf", "SiRF"},
    {SimulatorKind::Nmea, "nmea", "NMEA 0183"},
};
}  // namespace

const char* SimulatorModeName(SimulatorKind kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return k.mode;
  return "board";
}

const char* SimulatorDescription(SimulatorKind kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return k.description;
  return "board";
}

std::optional<SimulatorKind> SimulatorKindNamed(std::string_view name) {
  for (const auto& k : kKinds)
    if (name == k.mode) return k.kind;
  // The match is exact and case-sensitive: "sirf" is found, "SiRF" is not.
  return std::nullopt;
}

std::vector<std::string> SimulatorCandidates(const std::string& programFolder) {
  return {programFolder + "/ombrel-sim", programFolder + "/../sim/ombrel-sim"};
}

bool Simulator::Start(const SimulatorRequest& request, std::string& error) {
  // With no executable candidate the bare name is used, which leaves the search to PATH.
  program_ = FirstExecutable(SimulatorCandidates(ProgramFolder())).value_or("ombrel-sim");
  std::vector<std::string> arguments = {SimulatorModeName(request.kind)};
  if (!request.logFile.empty()) arguments.insert(arguments.end(), {"--log", request.logFile});
  arguments.insert(arguments.end(), request.extraArguments.begin(), request.extraArguments.end());
  if (!child_.Start(program_, arguments, error)) return false;
  const auto line = child_.ReadFirstLine(std::chrono::seconds(10), error);
  // A device path is absolute, so any other first line counts as a failed start.
  if (!line || line->empty() || (*line)[0] != '/') {
    if (line) error = "unexpected first line \"" + *line + "\"";
    error = program_ + " " + SimulatorModeName(request.kind) + ": " + error;
    // The child was already started, so it is ended before the failure is returned.
    child_.Stop();
    return false;
  }
  devicePath_ = *line;
  return true;
}

}  // namespace app
