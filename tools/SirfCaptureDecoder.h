#pragma once
// Replays a capture of the basic GPS chip's line (SiRF binary, NMEA) through the SiRF
// receiver's own reader state, the code the reader thread runs, and prints a JSON line
// for each published record and each decoded answer.
#include <cstdio>

#include "receiver/ReplayPort.h"
#include "tools/BoardCaptureDecoder.h"

namespace tools {

// Reads until the port's input ends; JSON lines go to out. counts.sentences counts the
// frames and sentences read, counts.rejected the frames dropped.
DecodeCounts DecodeSirfCapture(receiver::ReplayPort& port, std::FILE* out);

// Help lines of the records only the SiRF replay prints.
extern const char kSirfRecordHelp[];

}  // namespace tools
