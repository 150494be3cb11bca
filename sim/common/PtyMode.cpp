/*
 * Turns command-line options into a trajectory and a wrong-rate choice, and brings up the
 * simulated serial line. The option callbacks only store what they read in the caller's objects;
 * ResolvePlacement judges the combination after parsing, so the order of the options doesn't
 * matter. Open builds the log and the terminal before the line, which keeps references to both.
 */
#include "sim/common/PtyMode.h"

#include <iostream>

namespace sim {

// The callbacks hold a reference to placement, so it has to stay alive until parsing is over.
void AddPlacementOptions(OptionParser& parser, Placement& placement) {
  parser.Add({"position", "LAT,LON,HEIGHT", "where the antenna stands (degrees, metres above the ellipsoid)",
              [&placement](const std::string& v, std::string* error) {
                GeoPoint point;
                // Parsing into a local leaves an earlier position untouched when the text is
                // refused.
                if (!ParseGeoPoint(v, &point, error)) return false;
                placement.position = point;
                return true;
              }});
  parser.Add({"track", "FILE", "moves along FILE: one LAT,LON,HEIGHT line per second",
              [&placement](const std::string& v, std::string*) {
                placement.trackPath = v;
                return true;
              }});
}

std::optional<int> ResolvePlacement(const Placement& placement, std::string_view program,
                                    Trajectory* trajectory) {
  if (placement.trackPath.empty()) {
    if (placement.position) *trajectory = Trajectory::Fixed(*placement.position);
    // No status means carry on; a caller's default trajectory survives when neither option was
    // given.
    return std::nullopt;
  }
  if (placement.position) {
    std::cerr << program << ": --position and --track exclude each other\n";
    return platform::kExitUsage;
  }
  std::string error;
  if (!Trajectory::LoadTrack(placement.trackPath, trajectory, &error)) {
    std::cerr << program << ": --track: " << error << "\n";
    return platform::kExitUsage;
  }
  return std::nullopt;
}

void AddWrongRateOption(OptionParser& parser, WrongRateOutput& wrongRate) {
  parser.Add({"wrong-rate", "noise|silence", "what the program hears at a wrong rate (default noise)",
              [&wrongRate](const std::string& v, std::string* error) {
                if (v != "noise" && v != "silence") {
                  *error = "noise or silence";
                  return false;
                }
                wrongRate = v == "noise" ? WrongRateOutput::kNoise : WrongRateOutput::kSilence;
                return true;
              }});
}

PtyMode::PtyMode() { loop_.StopOnSignalsAndInputClose(); }

bool PtyMode::Open(std::string_view program, const LineOptions& options, uint32_t baud,
                   WrongRateOutput wrongRate, TrafficLog::Redactor redactor) {
  std::string error;
  if (!options.logPath.empty() && !log_.Open(options.logPath, &error)) {
    std::cerr << program << ": " << error << "\n";
    return false;
  }
  if (redactor) log_.SetRedactor(std::move(redactor));
  if (!pty_.OpenLinked(options.linkPath, &error)) {
    std::cerr << program << ": " << error << "\n";
    return false;
  }
  // endl flushes, so a program reading this output through a pipe gets the path at once.
  std::cout << pty_.SlavePath() << std::endl;
  serial_.emplace(pty_, baud, log_, options.seed);
  serial_->SetWrongRateOutput(wrongRate);
  // loop_ is declared before serial_ and so outlives it, which lets the line's destructor cancel
  // its timer there.
  serial_->PaceNoise(loop_);
  return true;
}

}  // namespace sim
