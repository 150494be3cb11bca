#pragma once
// What the receiver modes on a pseudo-terminal (board, nmea) share: the antenna's place
// from --position or --track, --wrong-rate, and the start of their run: stop on signals,
// the traffic log, the pseudo-terminal with its path printed as the first line, and the
// serial line on it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/PseudoTerminal.h"
#include "sim/common/EventLoop.h"
#include "sim/common/Geo.h"
#include "sim/common/Options.h"
#include "sim/common/SerialLine.h"
#include "sim/common/TrafficLog.h"

namespace sim {

struct Placement {
  std::optional<GeoPoint> position;  // --position LAT,LON,HEIGHT
  std::string trackPath;             // --track FILE
};
void AddPlacementOptions(OptionParser& parser, Placement& placement);
// Sets `trajectory` from the options (left as it is when neither is given). The exit
// status after printing why to stderr when they exclude each other or the track is bad.
std::optional<int> ResolvePlacement(const Placement& placement, std::string_view program,
                                    Trajectory* trajectory);

void AddWrongRateOption(OptionParser& parser, WrongRateOutput& wrongRate);

class PtyMode {
 public:
  // Signals and the end of a piped standard input stop Loop() from here on, so that a
  // stop during start-up still removes the link.
  PtyMode();
  PtyMode(const PtyMode&) = delete;
  PtyMode& operator=(const PtyMode&) = delete;

  // Opens the log (--log), the pseudo-terminal (linked at --link) and the serial line at
  // `baud`, and prints the slave path. False after printing why to stderr.
  bool Open(std::string_view program, const LineOptions& options, uint32_t baud, WrongRateOutput wrongRate,
            TrafficLog::Redactor redactor = {});

  EventLoop& Loop() { return loop_; }
  TrafficLog& Log() { return log_; }
  SerialLine& Serial() { return *serial_; }
  const std::string& SlavePath() const { return pty_.SlavePath(); }

 private:
  EventLoop loop_;
  TrafficLog log_;
  platform::PseudoTerminal pty_;
  std::optional<SerialLine> serial_;
};

}  // namespace sim
