#pragma once
// Replays a capture of a plain NMEA 0183 receiver's line through that receiver kind's own
// reader state (framer, decoders, epoch builder), the code its reader thread runs, and
// prints a JSON line for each published position and satellite set.
#include <cstdio>

#include "receiver/ReplayPort.h"
#include "tools/BoardCaptureDecoder.h"

namespace tools {

// Reads until the port's input ends; JSON lines go to out. counts.sentences counts the
// sentences framed, counts.rejected those the decoders refused.
DecodeCounts DecodeNmeaCapture(receiver::ReplayPort& port, std::FILE* out);

}  // namespace tools
