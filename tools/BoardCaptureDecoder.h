#pragma once
// Replays a capture of the board receiver's line (NMEA + QVR) through the receiver's own
// sentence reader and dispatcher, and prints a JSON line each time a record is published.
#include <cstdio>

#include "receiver/ReplayPort.h"

namespace tools {

struct DecodeCounts {
  unsigned long sentences = 0;  // framed
  unsigned long rejected = 0;   // failed their checksum
  unsigned long lines = 0;      // JSON lines printed
  bool outputFailed = false;
};

// Reads until the port's input ends; JSON lines go to out.
DecodeCounts DecodeBoardCapture(receiver::ReplayPort& port, std::FILE* out);

}  // namespace tools
