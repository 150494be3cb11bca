// ombrel-decode: replays a capture of the receiver line through the receiver's own
// reader and decoders and prints one JSON line per published record.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/BoardCaptureDecoder.h"
#include "tools/CaptureInput.h"
#include "tools/NmeaCaptureDecoder.h"
#include "tools/ReplyJson.h"
#include "tools/SirfCaptureDecoder.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitUnreadable = 2;
constexpr int kExitOutputFailed = 1;

struct Options {
  std::string path = "-";
  bool raw = false;
  std::string receiver = "board";  // board, sirf or nmea
};

void PrintHelp() {
  std::printf(
      "Usage: ombrel-decode [--raw] [--receiver board|sirf|nmea] [--sirf] [FILE|-]\n"
      "\n"
      "Feeds a capture of the board receiver's line (NMEA 0183 and QVR replies) through the\n"
      "receiver's sentence reader and decoders, and prints one JSON object per line each\n"
      "time a record is published. FILE \"-\" or no FILE reads standard input. Leading\n"
      "lines that begin with \"#\" are skipped. A LF without CR is read as CR LF, as the\n"
      "receiver line sends it; --raw feeds the bytes unchanged.\n"
      "--receiver sirf (or --sirf) replays a capture of the basic GPS chip's line (SiRF\n"
      "binary frames and NMEA) through the SiRF receiver's reader and decoders instead; its\n"
      "bytes play unchanged. --receiver nmea replays a plain NMEA 0183 receiver's line (any\n"
      "talker, up to NMEA 4.11) through that receiver's reader: an epoch ends when the time\n"
      "of day changes or the receiver's cycle completes, with no epoch-complete sentence.\n"
      "\n"
      "Records (the value of \"record\"):\n"
      "  position     at each epoch-complete sentence ($PQVRR,VEC): latitude, longitude,\n"
      "               ellipsoidHeight, vectorX, vectorY, vectorZ, altitude, gpsWeek,\n"
      "               timeOfWeek, satellitesUsed, pdop, hdop, course, speed, glonassUsed,\n"
      "               fixMode, correctionAge, horizontalError, verticalError, utc\n"
      "  satellites   at the last GSV of a set: count, satellites [{id, elevation,\n"
      "               azimuth, snr, used}]\n");
  for (const tools::ReplyKindHelp& kind : tools::ReplyKinds())
    std::printf("  %-16s %.*s\n", std::string(kind.kind).c_str(), static_cast<int>(kind.fields.size()),
                kind.fields.data());
  std::printf("Records with --sirf:\n%s", tools::kSirfRecordHelp);
  std::printf(
      "PINs and passwords print as \"***\" when set.\n"
      "\n"
      "Exit status: 0 at the end of the input, 2 when the input cannot be read, 1 when the\n"
      "output cannot be written.\n");
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  bool havePath = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      return 0;
    }
    if (arg == "--raw") {
      options.raw = true;
    } else if (arg == "--sirf") {
      options.receiver = "sirf";
    } else if (arg == "--receiver" || arg.rfind("--receiver=", 0) == 0) {
      std::string kind;
      if (arg == "--receiver") {
        if (i + 1 >= argc) {
          std::fprintf(stderr, "ombrel-decode: --receiver needs board, sirf or nmea (see --help)\n");
          return kExitUsage;
        }
        kind = argv[++i];
      } else {
        kind = arg.substr(sizeof("--receiver=") - 1);
      }
      if (kind != "board" && kind != "sirf" && kind != "nmea") {
        std::fprintf(stderr, "ombrel-decode: unknown receiver %s: board, sirf or nmea (see --help)\n",
                     kind.c_str());
        return kExitUsage;
      }
      options.receiver = kind;
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      std::fprintf(stderr, "ombrel-decode: unknown option %s (see --help)\n", arg.c_str());
      return kExitUsage;
    } else if (!havePath) {
      options.path = arg;
      havePath = true;
    } else {
      std::fprintf(stderr, "ombrel-decode: one input only (see --help)\n");
      return kExitUsage;
    }
  }

  std::string error;
  auto port = tools::OpenCapture(options.path, &error);
  if (!port) {
    std::fprintf(stderr, "ombrel-decode: cannot read %s: %s\n", options.path.c_str(), error.c_str());
    return kExitUnreadable;
  }
  if (!options.raw && options.receiver != "sirf") port->RestoreCrBeforeLf();
  const tools::DecodeCounts counts = options.receiver == "sirf"   ? tools::DecodeSirfCapture(*port, stdout)
                                     : options.receiver == "nmea" ? tools::DecodeNmeaCapture(*port, stdout)
                                                                  : tools::DecodeBoardCapture(*port, stdout);
  if (port->InputFailed()) {
    std::fprintf(stderr, "ombrel-decode: cannot read %s: %s\n", options.path.c_str(),
                 port->ErrorText().c_str());
    return kExitUnreadable;
  }
  if (counts.outputFailed) {
    std::fprintf(stderr, "ombrel-decode: cannot write the output: %s\n", std::strerror(errno));
    return kExitOutputFailed;
  }
  return 0;
}
