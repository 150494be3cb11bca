#pragma once
// The simulated receiver of `ombrel --simulate`: `ombrel-sim board`, `ombrel-sim sirf` or
// `ombrel-sim nmea` (a plain NMEA 0183 receiver) on a pseudo-terminal, as a child that
// ends with the program.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ChildProgram.h"

namespace app {

enum class SimulatorKind { Board, Sirf, Nmea };

struct SimulatorRequest {
  SimulatorKind kind = SimulatorKind::Board;
  std::string logFile;                      // --log FILE of the simulator; empty: none
  std::vector<std::string> extraArguments;  // passed on as they are
};

class Simulator {
 public:
  // Finds ombrel-sim, starts it and reads the device path of its pseudo-terminal.
  bool Start(const SimulatorRequest& request, std::string& error);
  const std::string& DevicePath() const { return devicePath_; }
  const std::string& Program() const { return program_; }
  void Stop() { child_.Stop(); }

 private:
  ChildProgram child_;
  std::string devicePath_;
  std::string program_;
};

const char* SimulatorModeName(SimulatorKind kind);  // "board", "sirf", "nmea"
// The kind a --simulate value names; nothing for an unknown one.
std::optional<SimulatorKind> SimulatorKindNamed(std::string_view name);
// How the start line names the simulated receiver: "board", "SiRF", "NMEA 0183".
const char* SimulatorDescription(SimulatorKind kind);
// Where ombrel-sim is looked for: beside the program, in the build tree's sim folder,
// then on PATH.
std::vector<std::string> SimulatorCandidates(const std::string& programFolder);

}  // namespace app
